/*
 * Puts an inventory slot in one of the hero's hands and keeps the labels in step with it. Opening
 * the panel refreshes the hand labels and the list, which is built first if only the placed entry
 * exists. StartEquip then notes the hand in selectedHandID and shows the list, and either
 * EquipItem stores the choice for that hand or CloseList leaves it as it was. Hands hold slot
 * numbers, not item ids, so each label looks its item up in hero.items.
 */
#include "menus/Pause_Equip.h"

#include "platform/core/Log.h"
#include "platform/scene/Engine.h"
#include "platform/scene/EntityCopy.h"
#include "platform/scene/FieldTable.h"
#include "state/GameDataHolder.h"
#include "state/ItemDB.h"
#include "menus/EquipItemButton.h"
#include "menus/MenuSupport.h"

#include <fmt/format.h>

namespace halvik {

void Pause_Equip::Fields(FieldTable<Pause_Equip>& t) {
  t.Add("buttonTemplete", &Pause_Equip::buttonTemplete);      // entity: first list entry
  t.Add("equipmentContent", &Pause_Equip::equipmentContent);  // entity: scroll content
  t.Add("equipmentHolder", &Pause_Equip::equipmentHolder);    // entity: the list panel
  t.Add("leftHandButton", &Pause_Equip::leftHandButton);      // Button
  t.Add("rightHandButton", &Pause_Equip::rightHandButton);    // Button
  t.Add("description", &Pause_Equip::description);            // Label
  t.Add("selectedHandID", &Pause_Equip::selectedHandID);      // int, default 0
}

bool Pause_Equip::HandleMessage(std::string_view name, const MessageArg& arg) {
  static const MessageTable<Pause_Equip> table{
      {"StartEquip", &Pause_Equip::StartEquip},
      {"EquipItem", &Pause_Equip::EquipItem},
      {"UpdatePool", &Pause_Equip::UpdatePool},
  };
  return table.Call(*this, name, arg) || Component::HandleMessage(name, arg);
}

// A slot outside the inventory, such as -1 for an empty hand, gets the name of Item::EMPTY and
// never reaches the array, where the cast to size_t would make -1 a huge index.
std::string Pause_Equip::SlotText(int slot) {
  const Hero& hero = GameDataHolder::instance.GetCurrentHero();
  if (slot < 0 || slot >= Hero::ITEM_SLOTS) return ItemDB::instance.GetItemName(Item::EMPTY);
  const Item& item = hero.items[size_t(slot)];
  std::string text = ItemDB::instance.GetItemName(item.id);
  if (!ItemDB::instance.GetItemReusable(item.id)) text += fmt::format(" x{}", item.count);
  return text;
}

void Pause_Equip::SetHandsInteractable(bool on) {
  if (leftHandButton) leftHandButton->interactable = on;
  if (rightHandButton) rightHandButton->interactable = on;
}

void Pause_Equip::OnEnable() {
  UpdateHandText();
  SetHandsInteractable(true);
  // One child means only the placed entry is there. The copies raise the count, so later openings
  // skip the build and add no second set of listeners.
  if (equipmentContent && equipmentContent->children().size() == 1) BuildList();
  UpdateItemText();
  if (equipmentHolder) equipmentHolder->SetActive(false);
}

void Pause_Equip::BuildList() {
  Entity* templ = buttonTemplete.get();
  Button* first = templ ? templ->GetComponent<Button>() : nullptr;
  if (!first) {
    Log::Error("Pause_Equip: the template entry has no Button");
    return;
  }
  itemList.assign(LIST_SIZE, nullptr);
  itemList[0] = first;
  first->onClick.AddListener([this] { EquipItem(-1); });
  // The first entry is set up only here, as UpdateItemText starts at index 1.
  if (auto* entry = templ->GetComponent<EquipItemButton>()) {
    entry->root = this;
    entry->itemID = Item::EMPTY;
    menus::SetText(entry->label.get(), "---");
  }
  for (int i = 1; i < LIST_SIZE; ++i) {
    Button* button = CopyEntity(*templ, templ->parent())->GetComponent<Button>();
    itemList[size_t(i)] = button;
    // Each listener captures its own slot by value: entry 1 equips slot 0, entry 98 equips slot
    // 97.
    button->onClick.AddListener([this, slot = i - 1] { EquipItem(slot); });
  }
}

void Pause_Equip::UpdateItemText() {
  const Hero& hero = GameDataHolder::instance.GetCurrentHero();
  // hero.items is read without a range check, so the inventory needs at least LIST_SIZE - 1 slots.
  for (int i = 1; i < int(itemList.size()); ++i) {
    Button* button = itemList[size_t(i)].get();
    if (!button) continue;
    Entity& e = button->entity();
    const Item& slot = hero.items[size_t(i - 1)];
    // Shown first because the slot may have been free at the last opening and filled since; a free
    // one is hidden below.
    e.SetActive(true);
    auto* entry = e.GetComponent<EquipItemButton>();
    if (entry) {
      entry->itemID = slot.id;
      entry->root = this;
    }
    if (slot.IsFree()) {
      e.SetActive(false);
      continue;
    }
    if (entry) menus::SetText(entry->label.get(), SlotText(i - 1));
  }
}

void Pause_Equip::UpdateHandText() {
  const Hero& hero = GameDataHolder::instance.GetCurrentHero();
  const int left = hero.handItems[Hero::LEFT_HAND];
  const int right = hero.handItems[Hero::RIGHT_HAND];
  // Both numbers are inventory slots, with -1 for an empty hand.
  Log::Infof("Item IDS: {},{}", left, right);
  if (leftHandButton) menus::SetText(menus::LabelOf(&leftHandButton->entity()), "Left Hand\n(" + SlotText(left) + ")");
  if (rightHandButton)
    menus::SetText(menus::LabelOf(&rightHandButton->entity()), "Right Hand\n(" + SlotText(right) + ")");
}

void Pause_Equip::StartEquip(int handID) {
  selectedHandID = handID;
  SetHandsInteractable(false);
  if (equipmentHolder) equipmentHolder->SetActive(true);
  if (!itemList.empty() && itemList[0]) menus::Select(&itemList[0]->entity());
}

// PauseMenu::Back relies on the result: true ends its step here, false sends it to the main panel.
bool Pause_Equip::CloseList() {
  if (!equipmentHolder || !equipmentHolder->activeSelf()) return false;
  SetHandsInteractable(true);
  equipmentHolder->SetActive(false);
  Button* hand = selectedHandID == 1 ? rightHandButton.get() : leftHandButton.get();
  if (hand) menus::Select(&hand->entity());
  return true;
}

void Pause_Equip::EquipItem(int itemID) {
  if (itemID < Hero::NO_ITEM || itemID >= Hero::ITEM_SLOTS) {
    Log::Errorf("Pause_Equip.EquipItem({}): no such inventory slot", itemID);
    return;
  }
  SetHandsInteractable(true);
  if (equipmentHolder) equipmentHolder->SetActive(false);
  Hero& hero = GameDataHolder::instance.GetCurrentHero();
  const int hand = selectedHandID == 1 ? Hero::RIGHT_HAND : Hero::LEFT_HAND;
  // Choosing entry 3 arrives as itemID 2: the hand stores 2, and the description comes from
  // hero.items[2].id.
  hero.handItems[size_t(hand)] = itemID;
  Button* changed = hand == Hero::RIGHT_HAND ? rightHandButton.get() : leftHandButton.get();
  if (changed) menus::Select(&changed->entity());
  const char16_t id = itemID == Hero::NO_ITEM ? Item::EMPTY : hero.items[size_t(itemID)].id;
  menus::SetText(description.get(), ItemDB::instance.GetItemDesc(id));
  UpdateHandText();
}

// The pools are rebuilt when the panel goes away, once for however many choices were made in it.
void Pause_Equip::OnDisable() { UpdatePool(); }

void Pause_Equip::UpdatePool() {
  if (Entity* player = Engine::FindWithTag("Player")) {
    Log::Info("Init pool");
    player->SendMessage("InitPoolForWeapons");
  }
}

}  // namespace halvik
