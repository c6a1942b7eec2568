/*
 * Runs a purchase in two steps: BuyItem stores the picked line in SelectedID and shows the confirm
 * buttons, then ConfirmBuy checks gold and room before it changes the hero. ItemsInShop must be
 * filled before the panel is enabled, since OnEnable draws the lines from it. The outcome replaces
 * the line's text until a routine redraws the lines.
 */
#include "menus/ShopMenu.h"

#include "events/WaitForSecondsNoTimeScale.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/input/OnScreenControls.h"
#include "platform/render/Camera.h"
#include "platform/scene/FieldTable.h"
#include "state/GameDataHolder.h"
#include "state/ItemDB.h"
#include "menus/MenuSupport.h"

#include <fmt/format.h>

namespace halvik {

void ShopMenu::Fields(FieldTable<ShopMenu>& t) {
  t.Add("buttonRoots", &ShopMenu::buttonRoots);            // entities: line buttons
  t.Add("confirmBuyButton", &ShopMenu::confirmBuyButton);  // entity
  t.Add("cancelBuyButton", &ShopMenu::cancelBuyButton);    // entity
  t.Add("itemLabels", &ShopMenu::itemLabels);              // Labels, one per line
  t.Add("itemDescription", &ShopMenu::itemDescription);    // Label
  t.Add("boughtItemSnd", &ShopMenu::boughtItemSnd);        // sound path; none: silent
}

bool ShopMenu::HandleMessage(std::string_view name, const MessageArg& arg) {
  static const MessageTable<ShopMenu> table{
      {"Close", &ShopMenu::Close},
      {"BuyItem", &ShopMenu::BuyItem},
      {"ConfirmBuy", &ShopMenu::ConfirmBuy},
      {"CancelBuy", &ShopMenu::CancelBuy},
      {"RefreshItems", &ShopMenu::RefreshItems},
  };
  return table.Call(*this, name, arg) || Component::HandleMessage(name, arg);
}

void ShopMenu::OnEnable() {
  Active = true;
  // The hero holds still while the shop is open; on a phone the joystick and buttons would
  // only cover its Buy, Cancel and Close.
  controlsWereHidden_ = OnScreenControls::IsHidden();
  OnScreenControls::SetHidden(true);
  openedAt_ = Time::frameCount;
  RefreshItems();
}

void ShopMenu::OnDisable() {
  SetConfirmShown(false);
  menus::SetText(itemDescription.get(), "");
  Active = false;
  // Restores the state found on opening instead of showing the controls outright, so they stay
  // hidden if they were hidden before.
  OnScreenControls::SetHidden(controlsWereHidden_);
}

void ShopMenu::Update() {
  // A Cancel press on the opening frame is ignored, so it cannot close the shop at once.
  if (!Input::GetButtonDown("Cancel") || Time::frameCount == openedAt_) return;
  if (confirmBuyButton && confirmBuyButton->activeSelf())
    CancelBuy();
  else
    Close();
}

void ShopMenu::SetConfirmShown(bool shown) {
  if (confirmBuyButton) confirmBuyButton->SetActive(shown);
  if (cancelBuyButton) cancelBuyButton->SetActive(shown);
}

std::string ShopMenu::LineText(const ItemToBuy& ware) {
  return fmt::format("{} x {}: ${}", ItemDB::instance.GetItemName(ware.itemID), ware.itemCount, ware.price);
}

void ShopMenu::RefreshItems() {
  for (size_t i = 0; i < buttonRoots.size(); ++i) {
    Entity* line = buttonRoots[i].get();
    if (!line) continue;
    if (i < ItemsInShop.size()) {
      line->SetActive(true);
      if (i < itemLabels.size()) menus::SetText(itemLabels[i].get(), LineText(ItemsInShop[i]));
    } else {
      line->SetActive(false);
    }
  }
}

void ShopMenu::BuyItem(int id) {
  if (id < 0 || id >= int(ItemsInShop.size())) {
    Log::Errorf("ShopMenu.BuyItem({}): the shop shows {} wares", id, ItemsInShop.size());
    return;
  }
  SelectedID = id;
  const ItemToBuy& ware = ItemsInShop[size_t(id)];
  menus::SetText(itemDescription.get(),
                 fmt::format("<color=yellow>{} x{} ({} g)</color>\n{}", ItemDB::instance.GetItemName(ware.itemID),
                             ware.itemCount, ware.price, ItemDB::instance.GetItemDesc(ware.itemID)));
  SetConfirmShown(true);
  menus::Select(confirmBuyButton.get());
}

// The slot AddItem would use: the one holding the item, else the first free one.
bool ShopMenu::HasRoomFor(char16_t id) {
  for (const Item& slot : GameDataHolder::instance.GetCurrentHero().items)
    if (slot.id == id || slot.IsFree()) return true;
  return false;
}

// Both checks come before the first change, so a refusal leaves gold and items as they were. The
// confirm buttons stay up, so pressing again buys the same ware once more.
void ShopMenu::ConfirmBuy() {
  if (SelectedID < 0 || SelectedID >= int(ItemsInShop.size())) return;
  const ItemToBuy ware = ItemsInShop[size_t(SelectedID)];
  Hero& hero = GameDataHolder::instance.GetCurrentHero();
  std::string message;
  // The price is for the whole line, whatever its count: 3 potions at 10 cost 10. Having exactly
  // 10 gold is enough and leaves 0.
  if (hero.gold < ware.price) {
    message = NO_GOLD;
  } else if (!HasRoomFor(ware.itemID)) {
    // Taking the gold for items that cannot be kept would lose it.
    message = NO_ROOM;
    Log::Infof("Shop: no free inventory slot for {}; the gold is kept", ItemDB::instance.GetItemName(ware.itemID));
  } else {
    hero.gold -= ware.price;
    GameDataHolder::instance.AddItem(ware.itemID, ware.itemCount);
    AudioSource::PlayClipAtMainCamera(boughtItemSnd);
    message = BOUGHT;
  }
  if (SelectedID < int(itemLabels.size())) menus::SetText(itemLabels[size_t(SelectedID)].get(), message);
  // A second purchase restarts the notice instead of having the first one cut it short.
  StopRoutine(refresh_);
  refresh_ = StartRoutine(RefreshDaItem());
}

Routine ShopMenu::RefreshDaItem() {
  // Waits in real time, so the message also goes away while the time scale is 0.
  co_await WaitForSecondsNoTimeScale(MESSAGE_SECONDS);
  RefreshItems();
}

void ShopMenu::CancelBuy() {
  // The focus returns to the picked line before the confirm button that held it is hidden.
  if (SelectedID >= 0 && SelectedID < int(buttonRoots.size())) menus::Select(buttonRoots[size_t(SelectedID)].get());
  SetConfirmShown(false);
  menus::SetText(itemDescription.get(), "");
}

// Switching the entity off leads to OnDisable, which clears Active and brings back the controls,
// so nothing else is undone here.
void ShopMenu::Close() { entity().SetActive(false); }

}  // namespace halvik
