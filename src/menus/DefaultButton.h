#pragma once
// Gives its button the UI selection a tenth of a real second after the entity becomes active,
// so a keyboard or pad can work a menu at once, also while the game is paused. The default
// button that became active last wins.
#include "platform/scene/Component.h"
#include "platform/scene/FieldTypes.h"

namespace halvik {

class DefaultButton : public Component {
 public:
  static constexpr float SELECT_DELAY = 0.1f;  // real seconds

  void OnEnable() override;
  Routine MoveItOrLoseIt();
};

}  // namespace halvik
