/*
 * Opens the shop when an entity tagged Player enters the trigger and closes it when that entity
 * leaves. The wares are copied into the static ShopMenu::ItemsInShop before the HUD is called,
 * because ShopMenu draws its lines from that list when enabled.
 */
#include "menus/ShopKeep.h"

#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/physics/Collider2D.h"
#include "menus/CameraUI.h"
#include "menus/ShopMenu.h"
#include "platform/scene/Engine.h"
#include "platform/scene/FieldTable.h"

namespace halvik {

void ShopKeep::Fields(FieldTable<ShopKeep>& t) {
  t.Add("itemsToBuy", &ShopKeep::itemsToBuy);  // wares
  t.Add("itemTimer", &ShopKeep::itemTimer);    // seconds, default 0
}

void ShopKeep::Update() {
  if (itemTimer > 0) itemTimer -= Time::deltaTime;
}

void ShopKeep::OnTriggerEnter2D(Collider2D& other) {
  if (itemTimer > 0 || other.entity().tag != "Player") return;
  // Counts from the opening, not the closing: a hero who leaves after 5 seconds waits 10 more.
  itemTimer = ITEM_DELAY;
  // This keeper is cleared too, so its own flag must be set afterwards.
  for (ShopKeep* keeper : Engine::FindObjectsOfType<ShopKeep>()) keeper->opened_ = false;
  opened_ = true;
  ShopMenu::ItemsInShop = itemsToBuy;
  Log::Infof("Shop opened with {} wares", itemsToBuy.size());
  if (CameraUI* hud = CameraUI::Find()) hud->ShowShop();
  else Log::Error("ShopKeep: no HUD in the scene to open the shop");
}

void ShopKeep::OnTriggerExit2D(Collider2D& other) {
  if (!opened_ || other.entity().tag != "Player") return;
  opened_ = false;
  CameraUI* hud = CameraUI::Find();
  if (!ShopMenu::Active || !hud || !hud->shopPanel) return;
  Log::Info("Shop closed: the hero walked away");
  if (auto* shop = hud->shopPanel->GetComponent<ShopMenu>()) shop->Close();
}

}  // namespace halvik
