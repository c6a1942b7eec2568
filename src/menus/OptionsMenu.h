#pragma once
// The Options screen, one prefab ("MenuOptions") shared by the title and the pause menu: the
// settings panel (0) and the controls panel (1). "Back", or "Cancel", leaves the controls for
// the settings and the settings for the menu that opened them: the parent entity's menu is
// sent "SetPanelID" 0. While it is open the on-screen controls are hidden, so that no cell or
// button lies under them out of a finger's reach.
//
// Data fields:
//   "mainPanel", "controlsPanel"  {"entity": path} the two panels
//
// Button bindings: "SetPanelID" (int), "Back".
#include "platform/scene/Component.h"
#include "platform/scene/FieldTypes.h"

namespace halvik {

class OptionsMenu : public Component {
 public:
  Ref<Entity> mainPanel;
  Ref<Entity> controlsPanel;

  static void Fields(FieldTable<OptionsMenu>& t);
  bool HandleMessage(std::string_view name, const MessageArg& arg) override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

  void SetPanelID(int id);
  void Back();

 private:
  int panel_ = 0;
  bool controlsWereHidden_ = false;
};

}  // namespace halvik
