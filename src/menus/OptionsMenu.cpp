/*
 * Switches between two panels and overrides the on-screen controls' hidden state for as long as it
 * is active. Opening starts on panel 0, and Back decides by panel_, which SetPanelID keeps in step
 * with the panels, so a button and the Cancel input take the same path.
 */
#include "menus/OptionsMenu.h"

#include "platform/input/Input.h"
#include "platform/input/OnScreenControls.h"
#include "platform/scene/Entity.h"
#include "platform/scene/FieldTable.h"

namespace halvik {

void OptionsMenu::Fields(FieldTable<OptionsMenu>& t) {
  t.Add("mainPanel", &OptionsMenu::mainPanel);          // entity: panel 0, the settings
  t.Add("controlsPanel", &OptionsMenu::controlsPanel);  // entity: panel 1, the bindings
}

bool OptionsMenu::HandleMessage(std::string_view name, const MessageArg& arg) {
  static const MessageTable<OptionsMenu> table{
      {"SetPanelID", &OptionsMenu::SetPanelID},
      {"Back", &OptionsMenu::Back},
  };
  return table.Call(*this, name, arg) || Component::HandleMessage(name, arg);
}

void OptionsMenu::OnEnable() {
  // Read before hiding, so that closing gives back the state found here, hidden or not.
  controlsWereHidden_ = OnScreenControls::IsHidden();
  OnScreenControls::SetHidden(true);
  SetPanelID(0);
}

void OptionsMenu::OnDisable() { OnScreenControls::SetHidden(controlsWereHidden_); }

void OptionsMenu::Update() {
  if (Input::GetButtonDown("Cancel")) Back();
}

void OptionsMenu::SetPanelID(int id) {
  // An id other than 1 counts as 0, so panel_ names one of the two panels whatever is sent.
  panel_ = id == 1 ? 1 : 0;
  if (mainPanel) mainPanel->SetActive(panel_ == 0);
  if (controlsPanel) controlsPanel->SetActive(panel_ == 1);
}

void OptionsMenu::Back() {
  if (panel_ == 1) {
    SetPanelID(0);
    return;
  }
  if (Entity* owner = entity().parent()) owner->SendMessage("SetPanelID", 0, true);
}

}  // namespace halvik
