#include "menus/PauseMenu.h"

#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/scene/Engine.h"
#include "player/PlayerMovement.h"

#include <cmath>

namespace halvik {

void PauseMenu::Fields(FieldTable<PauseMenu>& t) {
  t.Add("firstPause", &PauseMenu::firstPause);              // bool, default true
  t.Add("mainPanel", &PauseMenu::mainPanel);                // entity: panel 0
  t.Add("equipPanel", &PauseMenu::equipPanel);              // entity: panel 1
  t.Add("statsPanel", &PauseMenu::statsPanel);              // entity: panel 2
  t.Add("confirmQuitPanel", &PauseMenu::confirmQuitPanel);  // entity: panel 3
}

bool PauseMenu::HandleMessage(std::string_view name, const MessageArg& arg) {
  static const MessageTable<PauseMenu> table{
      {"SetPanelID", &PauseMenu::SetPanelID},
  };
  return table.Call(*this, name, arg) || Component::HandleMessage(name, arg);
}

void PauseMenu::OnEnable() {
  firstPause = false;  // the press that opened the menu must be released first
  SetPanelID(0);
}

void PauseMenu::Update() {
  const float p = Input::GetAxisRaw("Pause");
  if (std::fabs(p) < 1e-3f) {
    firstPause = true;
    return;
  }
  if (!firstPause) return;
  firstPause = false;
  if (Time::timeScale < 0.5f) Close();
}

void PauseMenu::Close() {
  entity().SetActive(false);
  Time::timeScale = 1;
  // The controller must not read the press that closed the menu as one that opens it.
  if (auto* player = Engine::FindObjectOfType<PlayerMovement>()) player->firstPause = false;
}

void PauseMenu::SetPanelID(int id) {
  if (mainPanel) mainPanel->SetActive(id == 0);
  if (equipPanel) equipPanel->SetActive(id == 1);
  if (statsPanel) statsPanel->SetActive(id == 2);
  if (confirmQuitPanel) confirmQuitPanel->SetActive(id == 3);
}

}  // namespace halvik
