#pragma once
// The pause menu: an entity of the persistent root, inactive during play, that the player
// controller activates on "Pause" (slowing the game to 1/360). It shows one of its panels
// (0 main, 1 equipment, 2 stats, 3 quit confirmation, 4 the Options screen), always the main
// one first, and closes on a second press of "Pause" once the first has been released.
// "Cancel" backs out one step: the equipment list, a panel back to the main one, the main
// panel out of the menu.
//
// Data fields:
//   "firstPause"  bool, default true: "Pause" was released since the last press was handled
//   "mainPanel", "equipPanel", "statsPanel", "confirmQuitPanel"  {"entity": path}
//   "optionsPanel"  {"entity": path} the Options screen (MenuOptions)
//
// Button bindings: "SetPanelID" (int).
//
// Keep the class-wide fields inline in this header: the player library reads them without
// linking the ui library.
#include "state/PlayFlags.h"
#include "platform/core/ResetHooks.h"
#include "platform/scene/Component.h"
#include "platform/scene/FieldTypes.h"

namespace halvik {

class PauseMenu : public Component {
 public:
  // While set, the player controller does not open the menu (level-up panel, return to title).
  static inline bool& lockPauseMenu = flags::lockPauseMenu;
  bool firstPause = true;
  Ref<Entity> mainPanel;
  Ref<Entity> equipPanel;
  Ref<Entity> statsPanel;
  Ref<Entity> confirmQuitPanel;
  Ref<Entity> optionsPanel;

  static void Fields(FieldTable<PauseMenu>& t);
  bool HandleMessage(std::string_view name, const MessageArg& arg) override;
  void OnEnable() override;
  void Update() override;

  void SetPanelID(int id);
  // One step back, as "Cancel" does.
  void Back();
  // Closes the menu and lets the game run at full speed again.
  void Close();

 private:
  int openedAt_ = -1;  // the frame the menu opened on: its own press is no "Cancel"
};

inline const bool kPauseMenuResetRegistered = RegisterReset([] { PauseMenu::lockPauseMenu = false; });

}  // namespace halvik
