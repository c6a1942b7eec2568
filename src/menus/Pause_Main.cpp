/*
 * Saves the game, resumes it or goes back to the title from the pause menu's first panel. Opening
 * the panel decides from CameraMovement::isWorldMap whether Save can be pressed, and SaveGame
 * relies on that flag on the button. The outcome of a save goes to ShowSaved, which shows it on
 * the button's label for a while.
 */
#include "menus/Pause_Main.h"

#include "events/WaitForSecondsNoTimeScale.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/scene/Engine.h"
#include "platform/scene/FieldTable.h"
#include "platform/scene/SceneManager.h"
#include "player/CameraMovement.h"
#include "state/GameDataHolder.h"
#include "state/SaveError.h"
#include "menus/MenuSupport.h"

namespace halvik {

void Pause_Main::Fields(FieldTable<Pause_Main>& t) {
  t.Add("root", &Pause_Main::root);              // PauseMenu
  t.Add("saveButton", &Pause_Main::saveButton);  // Button with a child Label
  t.Add("saveHint", &Pause_Main::saveHint);      // Label, default none
}

bool Pause_Main::HandleMessage(std::string_view name, const MessageArg& arg) {
  static const MessageTable<Pause_Main> table{
      {"SaveGame", &Pause_Main::SaveGame},
      {"ReturnToGame", &Pause_Main::ReturnToGame},
      {"QuitGame", &Pause_Main::QuitGame},
  };
  return table.Call(*this, name, arg) || Component::HandleMessage(name, arg);
}

void Pause_Main::OnEnable() {
  // A greyed Save says why, so the player knows where to go.
  menus::SetText(saveHint.get(), CameraMovement::isWorldMap ? "" : SAVE_HINT_TEXT);
  if (!saveButton) return;
  saveButton->interactable = CameraMovement::isWorldMap;
  menus::SetText(menus::LabelOf(&saveButton->entity()), SAVE_TEXT);
}

void Pause_Main::SaveGame() {
  // A press that reaches a button that cannot be pressed saves nothing.
  if (saveButton && !saveButton->interactable) return;
  Hero& hero = GameDataHolder::instance.GetCurrentHero();
  // Stores where the player stands before the file is written; with no Player entity the hero
  // keeps its earlier position.
  if (Entity* player = Engine::FindWithTag("Player")) {
    const Vec3 p = player->transform().position();
    hero.currentPosition = {p.x, p.y};
  }
  bool saved = true;
  try {
    GameDataHolder::SaveFile(GameDataHolder::fileID);
  } catch (const SaveError& e) {
    Log::Error(e.what());
    saved = false;
  }
  StartRoutine(ShowSaved(saved));
}

Routine Pause_Main::ShowSaved(bool saved) {
  Label* label = saveButton ? menus::LabelOf(&saveButton->entity()) : nullptr;
  menus::SetText(label, saved ? SAVED_TEXT : SAVE_FAILED_TEXT);
  // Waits in unscaled time, because at the menu's 1/360 speed a scaled second would last six
  // minutes.
  co_await WaitForSecondsNoTimeScale(SAVED_SECONDS);
  // Looked up again, as the button may have gone during the wait.
  label = saveButton ? menus::LabelOf(&saveButton->entity()) : nullptr;
  menus::SetText(label, SAVE_TEXT);
}

void Pause_Main::ReturnToGame() {
  if (root) root->Close();
  // Close resets the time scale too; this covers a panel whose root is not set.
  Time::timeScale = 1;
}

void Pause_Main::QuitGame() { SceneManager::LoadScene("Title"); }

}  // namespace halvik
