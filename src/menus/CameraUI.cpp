/*
 * Copies the hero's figures, the health and magic fractions and the key count from shared game
 * state into the bars and labels on each Update, keeping no copy of its own. The area panel is
 * driven by worldMapText: while it holds text the panel can show, and a running event or GoToArea
 * empties it. Button messages arrive through HandleMessage and lead to the shop panel or to
 * TeleportRegion.
 */
#include "menus/CameraUI.h"

#include "events/DialogueHandler.h"
#include "platform/core/Time.h"
#include "platform/render/Camera.h"
#include "platform/scene/Engine.h"
#include "platform/scene/FieldTable.h"
#include "player/PlayerHealth.h"
#include "state/GameDataHolder.h"
#include "menus/MenuSupport.h"
#include "menus/ShopMenu.h"
#include "world/SceneVars.h"
#include "world/TeleportRegion.h"

#include <fmt/format.h>

namespace halvik {

// The quoted names are the keys that data files use, so renaming one here means changing the data
// with it.
void CameraUI::Fields(FieldTable<CameraUI>& t) {
  t.Add("healthBarOverlay", &CameraUI::healthBarOverlay);  // Image, filled
  t.Add("magicBarOverlay", &CameraUI::magicBarOverlay);    // Image, filled
  t.Add("xpBarOverlay", &CameraUI::xpBarOverlay);          // Image, filled
  t.Add("healthBarAnim", &CameraUI::healthBarAnim);        // Animator with bool "Low"; optional
  t.Add("worldMapArea", &CameraUI::worldMapArea);          // entity: area-name panel
  t.Add("worldMapButton", &CameraUI::worldMapButton);      // entity: its button
  t.Add("shopPanel", &CameraUI::shopPanel);                // entity: the shop menu
  t.Add("keyPanel", &CameraUI::keyPanel);                  // entity: the key counter
  t.Add("healthText", &CameraUI::healthText);              // Label
  t.Add("magicText", &CameraUI::magicText);                // Label
  t.Add("xpText", &CameraUI::xpText);                      // Label
  t.Add("goldText", &CameraUI::goldText);                  // Label
  t.Add("worldMapAreaText", &CameraUI::worldMapAreaText);  // Label
  t.Add("keyText", &CameraUI::keyText);                    // Label
  t.Add("worldMapText", &CameraUI::worldMapText);          // string, default ""
}

bool CameraUI::HandleMessage(std::string_view name, const MessageArg& arg) {
  static const MessageTable<CameraUI> table{
      {"GoToArea", &CameraUI::GoToArea},
      {"ShowShop", &CameraUI::ShowShop},
  };
  return table.Call(*this, name, arg) || Component::HandleMessage(name, arg);
}

CameraUI* CameraUI::Find() {
  // The main camera's entity is tried first; the scene is searched only when there is no camera or
  // it carries no HUD.
  if (Camera* cam = Camera::main())
    if (CameraUI* hud = cam->GetComponent<CameraUI>()) return hud;
  return Engine::FindObjectOfType<CameraUI>();
}

void CameraUI::Update() {
  // The comparison includes the limit itself, so a health fraction of exactly 0.25 already counts
  // as low.
  if (healthBarAnim) healthBarAnim->SetBool("Low", PlayerHealth::healthPerc <= LOW_HEALTH);

  const Hero& hero = GameDataHolder::instance.GetCurrentHero();
  if (healthBarOverlay) healthBarOverlay->fillAmount = PlayerHealth::healthPerc;
  if (magicBarOverlay) magicBarOverlay->fillAmount = PlayerHealth::magicPerc;
  // XP is treated as a percentage of the bar: 45 gives a fill of 0.45.
  if (xpBarOverlay) xpBarOverlay->fillAmount = float(hero.XP) / 100.0f;

  menus::SetText(xpText.get(), std::to_string(hero.XP));
  menus::SetText(healthText.get(), std::to_string(PlayerHealth::minHealth));
  menus::SetText(magicText.get(), std::to_string(PlayerHealth::minMagic));
  menus::SetText(goldText.get(), menus::Pad(hero.gold, 7));

  // A keyVarID of -1 hides the counter; with any other value it shows, even at zero keys.
  if (SceneVars::keyVarID == -1) {
    if (keyPanel) keyPanel->SetActive(false);
  } else {
    if (keyPanel) keyPanel->SetActive(true);
    menus::SetText(keyText.get(), std::to_string(SceneVars::keyCount));
  }

  UpdateAreaPanel();
}

void CameraUI::UpdateAreaPanel() {
  if (worldMapText.empty()) {
    if (worldMapArea) worldMapArea->SetActive(false);
    return;
  }
  // An event drops the area name for good rather than just hiding it, so the panel stays away
  // afterwards until worldMapText is set again.
  if (DialogueHandler::IS_RUNNING) {
    if (worldMapArea) worldMapArea->SetActive(false);
    worldMapText.clear();
  } else if (worldMapArea) {
    worldMapArea->SetActive(true);
  }
  // The button is hidden only for a locked entrance with no key in hand; one key is enough to
  // bring it back.
  if (worldMapButton)
    worldMapButton->SetActive(worldMapText != TeleportRegion::LOCKED_TEXT || SceneVars::keyCount > 0);
  menus::SetText(worldMapAreaText.get(), worldMapText);
  // Not while a menu has the game slowed: the menu keeps the selection.
  if (Time::timeScale > 0.1f && worldMapButton && worldMapButton->activeInHierarchy())
    menus::Select(worldMapButton.get());
}

void CameraUI::ShowShop() {
  if (!shopPanel) {
    Log::Error("CameraUI.ShowShop: the HUD has no shop panel");
    return;
  }
  if (shopPanel->activeSelf()) {
    // Already open (another shopkeeper within its own delay): show the new wares.
    if (auto* shop = shopPanel->GetComponent<ShopMenu>()) shop->RefreshItems();
    return;
  }
  shopPanel->SetActive(true);
}

// The name must be passed on before it is cleared; the next Update then finds it empty and hides
// the panel.
void CameraUI::GoToArea() {
  TeleportRegion::GoToArea(worldMapText);
  worldMapText.clear();
}

}  // namespace halvik
