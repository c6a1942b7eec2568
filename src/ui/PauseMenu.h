#pragma once
// The pause menu. For now only the class-wide lock that the level-up panel and the return to
// the title set so that the menu cannot open.
//
// Keep the class-wide fields inline in this header: the player library reads them without
// linking the ui library.
#include "platform/core/ResetHooks.h"
#include "platform/scene/Component.h"

namespace halvik {

class PauseMenu : public Component {
 public:
  static inline bool lockPauseMenu = false;
};

inline const bool kPauseMenuResetRegistered = RegisterReset([] { PauseMenu::lockPauseMenu = false; });

}  // namespace halvik
