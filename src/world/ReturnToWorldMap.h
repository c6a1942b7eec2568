#pragma once
// The way from an area (a battle area above all) back to the world map, always with a fade:
// to its own `position`, or with `useSavePos` to where the hero stood on the world map
// before the battle.
//
// Data fields:
//   "position"    [x, y, z], default origin: the world-map position to return to
//   "useSavePos"  bool, default false: return to savePos instead
//
// Keep the class-wide fields inline in this header: the player library writes them without
// linking the world library.
#include "state/PlayFlags.h"
#include "platform/core/ResetHooks.h"
#include "platform/scene/Component.h"
#include "platform/scene/FieldTypes.h"

namespace halvik {

class ReturnToWorldMap : public Component {
 public:
  static constexpr const char* WORLD_MAP_SCENE = "WorldMap";

  static void Fields(FieldTable<ReturnToWorldMap>& t);

  Vec3 position{0, 0, 0};
  // The hero's world-map position at the last encounter (x, y of the body, z 0).
  static inline Vec3& savePos = flags::savePos;
  bool useSavePos = false;

  void OnTriggerEnter2D(Collider2D& other) override;
};

inline const bool kReturnToWorldMapResetRegistered = RegisterReset([] { ReturnToWorldMap::savePos = Vec3(0); });

}  // namespace halvik
