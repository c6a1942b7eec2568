#include "menus/PauseMenu.h"

#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/scene/Engine.h"
#include "platform/scene/FieldTable.h"
#include "player/PlayerMovement.h"
#include "menus/Pause_Equip.h"

#include <cmath>

namespace halvik {

void PauseMenu::Fields(FieldTable<PauseMenu>& t) {
  t.Add("firstPause", &PauseMenu::firstPause);              // bool, default true
  t.Add("mainPanel", &PauseMenu::mainPanel);                // entity: panel 0
  t.Add("equipPanel", &PauseMenu::equipPanel);              // entity: panel 1
  t.Add("statsPanel", &PauseMenu::statsPanel);              // entity: panel 2
  t.Add("confirmQuitPanel", &PauseMenu::confirmQuitPanel);  // entity: panel 3
  t.Add("optionsPanel", &PauseMenu::optionsPanel);          // entity: panel 4, the Options screen
}

bool PauseMenu::HandleMessage(std::string_view name, const MessageArg& arg) {
  static const MessageTable<PauseMenu> table{
      {"SetPanelID", &PauseMenu::SetPanelID},
  };
  return table.Call(*this, name, arg) || Component::HandleMessage(name, arg);
}

void PauseMenu::OnEnable() {
  firstPause = false;  // the press that opened the menu must be released first
  openedAt_ = Time::frameCount;
  SetPanelID(0);
}

void PauseMenu::Update() {
  const float p = Input::GetAxisRaw("Pause");
  const bool pressed = std::fabs(p) >= 1e-3f;
  if (!pressed) firstPause = true;
  if (Input::GetButtonDown("Cancel") && Time::frameCount != openedAt_) {
    // A key that is "Pause" as well (Escape) backs out one step, not out of the whole menu.
    if (pressed) firstPause = false;
    Back();
    return;
  }
  if (!pressed || !firstPause) return;
  firstPause = false;
  if (Time::timeScale < 0.5f) Close();
}

void PauseMenu::Close() {
  entity().SetActive(false);
  Time::timeScale = 1;
  // The controller must not read the press that closed the menu as one that opens it.
  if (auto* player = Engine::FindObjectOfType<PlayerMovement>()) player->firstPause = false;
}

void PauseMenu::Back() {
  if (optionsPanel && optionsPanel->activeSelf()) return;  // the Options screen backs out on its own
  if (equipPanel && equipPanel->activeSelf()) {
    auto* equip = equipPanel->GetComponent<Pause_Equip>();
    if (!equip || !equip->CloseList()) SetPanelID(0);
  } else if ((statsPanel && statsPanel->activeSelf()) || (confirmQuitPanel && confirmQuitPanel->activeSelf())) {
    SetPanelID(0);
  } else {
    Close();
  }
}

void PauseMenu::SetPanelID(int id) {
  if (mainPanel) mainPanel->SetActive(id == 0);
  if (equipPanel) equipPanel->SetActive(id == 1);
  if (statsPanel) statsPanel->SetActive(id == 2);
  if (confirmQuitPanel) confirmQuitPanel->SetActive(id == 3);
  if (optionsPanel) optionsPanel->SetActive(id == 4);
}

}  // namespace halvik
