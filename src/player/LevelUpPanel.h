#pragma once
// The panel that opens on a level-up: it nearly stops the game and locks the pause menu until
// the player picks one of three upgrades (its buttons call Upgrade(0), Upgrade(1), Upgrade(2)).
//   0: +2 hit-point upgrades   1: +2 magic upgrades   2: +1 of each
// The hero is refilled to the new maxima and the panel shrinks away over a real second.
#include "platform/scene/Component.h"
#include "platform/scene/FieldTypes.h"

namespace halvik {

class LevelUpPanel : public Component {
 public:
  static constexpr float PAUSED_TIME_SCALE = 0.0027777778f;  // 1/360
  static constexpr float OPEN_SECONDS = 1.0f;                // real seconds

  void OnEnable() override;
  void Upgrade(int id);
  Routine Close();

  bool HandleMessage(std::string_view name, const MessageArg& arg) override;
};

}  // namespace halvik
