#pragma once
// The title scene's menu: shows one of its panels (0 the save slots, 1 the credits, 2 the
// delete confirmation, 3 the Options screen). Its start ends the last play-through: the time scale goes back
// to 1 and the persistent root (player, camera, HUD, menus) is destroyed. While it is there the
// on-screen joystick and buttons are hidden: every choice here is a tap on its button, and
// the controls would cover some of them.
//
// Data fields:
//   "fileMenuButton", "creditsMenuButton"  {"entity": path} the buttons that take the focus
//                                          when the slot list, the credits are shown
//   "fileMenu", "creditsMenu", "confirmDelete"  {"entity": path} the three panels
//   "optionsMenu"                          {"entity": path} the Options screen (MenuOptions)
//
// Button bindings: "SetPanelID" (int), "Quit".
#include "platform/scene/Component.h"
#include "platform/scene/FieldTypes.h"

namespace halvik {

class TitleMenu : public Component {
 public:
  Ref<Entity> fileMenuButton;
  Ref<Entity> creditsMenuButton;
  Ref<Entity> fileMenu;
  Ref<Entity> creditsMenu;
  Ref<Entity> confirmDelete;
  Ref<Entity> optionsMenu;

  static void Fields(FieldTable<TitleMenu>& t);
  bool HandleMessage(std::string_view name, const MessageArg& arg) override;
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;
  // "Cancel" goes back from the credits and from the delete question to the slots.
  void Update() override;

  void SetPanelID(int id);
  void Quit();

 private:
  bool controlsWereHidden_ = false;
};

}  // namespace halvik
