// PlayerMovement, hands: the pools of the held items, and a use of either hand (magic cost,
// a consumable's count, the swing or shot from the hand's pool).
#include "player/PlayerMovement.h"

#include "platform/core/Log.h"
#include "platform/core/Resources.h"
#include "platform/input/Input.h"
#include "player/GameObjectPool.h"
#include "player/ItemMSG.h"
#include "player/PlayerHealth.h"
#include "state/GameDataHolder.h"
#include "state/ItemDB.h"
#include "state/PlayFlags.h"

namespace halvik {

std::string PlayerMovement::ItemTemplatePath(const std::string& itemStr) {
  // Item characters are ASCII letters and digits; anything else counts as lower case.
  const char c = itemStr.empty() ? '0' : itemStr[0];
  const bool upper = itemStr.size() == 1 && c >= 'A' && c <= 'Z';
  return (upper ? "Items/Item" : "LowerItems/Item") + itemStr;
}

std::string PlayerMovement::GetItemStr(int handID) {
  Hero& hero = GameDataHolder::instance.GetCurrentHero();
  selectedItemID = -1;
  if (handID < 0 || handID > 1) return "0";
  const int slot = hero.handItems[size_t(handID)];
  if (slot < 0 || slot >= Hero::ITEM_SLOTS) return "0";
  selectedItemID = slot;
  return ItemIdText(hero.items[size_t(slot)].id);
}

void PlayerMovement::InitPoolForWeapons() {
  encounterSteps = 0;
  lastPos = {0, 0};
  const std::string l = GetItemStr(0);
  const std::string r = GetItemStr(1);
  Log::Info("Item IDS: " + l + "," + r);
  auto pool = [](const std::string& key, const std::string& path, int size) {
    if (!Resources::Find("prefabs/" + path + ".json")) {
      Log::Error("No hand-item template \"" + path + "\" for the pool " + key + ".");
      return;
    }
    GameObjectPool::InitPoolItem(key, PrefabRef{path}, size);
  };
  pool("Item" + l, ItemTemplatePath(l), 10);
  pool("Item" + r, ItemTemplatePath(r), 10);
  pool("Item0", "LowerItems/Item0", 10);
  // Enemies, pick-ups and the hero show death effects and numbers in the 0.1 s after an area
  // change too, before this runs again: kept pools are made at once when asked for first.
  GameObjectPool::InitKeptPool("Ded", deadPrefab, 10, *this);
  if (damageTextPrefab) GameObjectPool::InitKeptPool("DMG", damageTextPrefab, 20, *this);
  if (clankPrefab) GameObjectPool::InitKeptPool("Clank", clankPrefab, 10, *this);
}

void PlayerMovement::Attacks() {
  if (attackHeldDown > 0) return;
  if (Input::GetAxisRaw("Fire1") != 0) AttackID(0);
  if (Input::GetAxisRaw("Fire2") != 0) AttackID(1);
}

void PlayerMovement::AttackID(int handID) {
  if (flags::noWeapons) return;
  attackHeldDown = ATTACK_WAIT;
  if (Animator* a = Anim()) a->SetTrigger(handID == 0 ? "Attack1" : "Attack2");

  std::string s = GetItemStr(handID);
  Hero& hero = GameDataHolder::instance.GetCurrentHero();
  const char16_t c = selectedItemID >= 0 ? hero.items[size_t(selectedItemID)].id : Item::EMPTY;

  const int cost = ItemDB::instance.GetItemMP(c);
  if (cost > 0) {
    if (hero.minMP < cost) {
      // Said, so a script (or an engineer reading the log) knows the press did nothing.
      Log::Infof("Not enough MP for {}: {} of {}", ItemDB::instance.GetItemName(c), hero.minMP, cost);
      return;
    }
    if (auto* health = GetComponent<PlayerHealth>())
      health->OffsetMagic(-cost);
    else
      hero.minMP -= cost;
  }

  if (!ItemDB::instance.GetItemReusable(c) && selectedItemID >= 0) {
    const int slotIndex = selectedItemID;
    Item slot = hero.items[size_t(slotIndex)];
    if (slot.count == 0) {
      // Used up: this press acts as the empty hand.
      s = "0";
      InitPoolForWeapons();
      hero.handItems[size_t(handID)] = Hero::NO_ITEM;
      slot.id = Item::EMPTY;
    }
    slot.count -= 1;
    hero.items[size_t(slotIndex)] = slot;
  }

  // The pool table is emptied on every area change and the hands' pools come back 0.1 s later;
  // a use in between (or after a chapter handed the play to a hero holding other items) makes
  // them now, so the press is not lost and a consumable is not spent on nothing.
  if (!GameObjectPool::HasPool("Item" + s)) InitPoolForWeapons();
  Entity* copy = GameObjectPool::GetInstance("Item" + s, transform().position(), Quat(1, 0, 0, 0));
  if (!copy) return;
  SpriteRenderer* r = Rend();
  copy->SendMessage("InitItem", ItemMSG(&entity(), r ? r->flipX : false, handID));
}

}  // namespace halvik
