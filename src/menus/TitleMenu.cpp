/*
 * Switches between the title's panels and clears what a play-through left behind. SetPanelID is
 * the one place that changes panels: Start, Cancel, the buttons, Title_Files and
 * Title_ConfirmDelete all go through it.
 */
#include "menus/TitleMenu.h"

#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/input/OnScreenControls.h"
#include "platform/scene/Engine.h"
#include "menus/MenuSupport.h"
#include "menus/PauseMenu.h"
#include "platform/scene/FieldTable.h"

namespace halvik {

void TitleMenu::Fields(FieldTable<TitleMenu>& t) {
  t.Add("fileMenuButton", &TitleMenu::fileMenuButton);        // entity: focus of the slot list
  t.Add("creditsMenuButton", &TitleMenu::creditsMenuButton);  // entity: focus of the credits
  t.Add("fileMenu", &TitleMenu::fileMenu);                    // entity: panel 0
  t.Add("creditsMenu", &TitleMenu::creditsMenu);              // entity: panel 1
  t.Add("confirmDelete", &TitleMenu::confirmDelete);          // entity: panel 2
  t.Add("optionsMenu", &TitleMenu::optionsMenu);              // entity: panel 3
}

bool TitleMenu::HandleMessage(std::string_view name, const MessageArg& arg) {
  static const MessageTable<TitleMenu> table{
      {"SetPanelID", &TitleMenu::SetPanelID},
      {"Quit", &TitleMenu::Quit},
  };
  return table.Call(*this, name, arg) || Component::HandleMessage(name, arg);
}

void TitleMenu::Start() {
  Time::timeScale = 1;
  // A death or a quit may have left the lock on; no pause menu is left to lock.
  PauseMenu::lockPauseMenu = false;
  menus::DestroyPersistentRoot();
  // Sets all the panels, so it does not matter which of them the scene file left switched on.
  SetPanelID(0);
}

void TitleMenu::OnEnable() {
  controlsWereHidden_ = OnScreenControls::IsHidden();
  OnScreenControls::SetHidden(true);
}

// Puts back the state saved in OnEnable, which may itself have been hidden.
void TitleMenu::OnDisable() { OnScreenControls::SetHidden(controlsWereHidden_); }

void TitleMenu::Update() {
  if (!Input::GetButtonDown("Cancel")) return;
  // The slot list and the Options panel are not tested, so Cancel does nothing here while one of
  // them is shown.
  if ((creditsMenu && creditsMenu->activeSelf()) || (confirmDelete && confirmDelete->activeSelf())) SetPanelID(0);
}

// An id outside 0 to 3 hides all the panels. The focus moves only for 0 and 1; panels 2 and 3 get
// none from here.
void TitleMenu::SetPanelID(int id) {
  if (fileMenu) fileMenu->SetActive(id == 0);
  if (creditsMenu) creditsMenu->SetActive(id == 1);
  if (confirmDelete) confirmDelete->SetActive(id == 2);
  if (optionsMenu) optionsMenu->SetActive(id == 3);
  if (id == 0) menus::Select(fileMenuButton.get());
  if (id == 1) menus::Select(creditsMenuButton.get());
}

void TitleMenu::Quit() {
  Log::Info("Quit from the title");
  Engine::Quit();
}

}  // namespace halvik
