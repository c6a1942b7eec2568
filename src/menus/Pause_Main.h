#pragma once
// The pause menu's main panel: save (only on the world map), stats, equipment, quit, and back
// to the game. A save shows "Game saved!" on the button for a real second.
//
// Data fields:
//   "root"        {"entity": path} the PauseMenu
//   "saveButton"  {"entity": path} the save Button; its child Label shows "Save"
//   "saveHint"    {"entity": path} a Label that says where saving works while Save is greyed
//
// Button bindings: "SaveGame", "ReturnToGame", "QuitGame".
#include "platform/scene/Component.h"
#include "platform/scene/FieldTypes.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "menus/PauseMenu.h"

namespace halvik {

class Pause_Main : public Component {
 public:
  static constexpr float SAVED_SECONDS = 1.0f;  // real seconds the notice stays
  static constexpr const char* SAVE_TEXT = "Save";
  static constexpr const char* SAVED_TEXT = "Game saved!";
  static constexpr const char* SAVE_FAILED_TEXT = "Save failed!";
  static constexpr const char* SAVE_HINT_TEXT = "Saving works on the world map.";

  Ref<PauseMenu> root;
  Ref<Button> saveButton;
  Ref<Label> saveHint;

  static void Fields(FieldTable<Pause_Main>& t);
  bool HandleMessage(std::string_view name, const MessageArg& arg) override;
  void OnEnable() override;

  void SaveGame();
  Routine ShowSaved(bool saved);
  void ReturnToGame();
  void QuitGame();
};

}  // namespace halvik
