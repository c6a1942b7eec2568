#pragma once
// The shop. For now only the class-wide flag that says it is open: the hero holds still and
// the pause input is ignored meanwhile.
//
// Keep the class-wide fields inline in this header: the player library reads them without
// linking the ui library.
#include "platform/core/ResetHooks.h"
#include "platform/scene/Component.h"

namespace halvik {

class ShopMenu : public Component {
 public:
  static inline bool Active = false;
};

inline const bool kShopMenuResetRegistered = RegisterReset([] { ShopMenu::Active = false; });

}  // namespace halvik
