#pragma once
// An exit taken as soon as the player touches it: its teleport commands run as one event.
//
// Data fields:
//   "teleportCommand"  list of teleports [{"sceneToMoveTo": ..., "positionToMoveTo": [x, y, z],
//                      "trans": "Instant" | "Fade" | "SwordShield"}, ...]
#include "platform/scene/Component.h"
#include "platform/scene/FieldTypes.h"
#include "world/TeleportData.h"

#include <vector>

namespace halvik {

class TouchInstantTeleport : public Component {
 public:
  static void Fields(FieldTable<TouchInstantTeleport>& t);

  std::vector<TeleportCommand> teleportCommand;

  void OnTriggerEnter2D(Collider2D& other) override;
};

}  // namespace halvik
