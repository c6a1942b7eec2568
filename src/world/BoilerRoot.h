#pragma once
// Marks the persistent root: the one entity, made from a template by the first area, that
// holds the player, the main camera with the HUD and the music, the event runner and the
// menus, and survives every scene load until the title (or DestroyMe) removes it.
#include "platform/scene/Component.h"

namespace halvik {

class BoilerRoot : public Component {
 public:
  // Game time (scaled seconds since start) at which the persistent root was made.
  static float START_TIME;

  // Destroys the persistent root of the scene, if there is one. Also the message "DestroyMe",
  // for a button or an animation event.
  static void DestroyMe();

  void Awake() override;
  bool HandleMessage(std::string_view name, const MessageArg& arg) override;

 private:
  void DestroyMeMessage() { DestroyMe(); }
};

}  // namespace halvik
