#pragma once
// The exit of an area back to the world map. For now only the class-wide position that a
// world-map encounter stores before it leaves for a battle area.
//
// Keep the class-wide fields inline in this header: the player library writes them without
// linking the world library.
#include "platform/core/ResetHooks.h"
#include "platform/scene/Component.h"

namespace halvik {

class ReturnToWorldMap : public Component {
 public:
  // The hero's world-map position at the last encounter (x, y of the body, z 0).
  static inline Vec3 savePos{0, 0, 0};
};

inline const bool kReturnToWorldMapResetRegistered = RegisterReset([] { ReturnToWorldMap::savePos = Vec3(0); });

}  // namespace halvik
