#pragma once
// The shop panel of the HUD: lists the wares of the last shopkeeper as "Name x count: $price",
// shows a ware's description with confirm and cancel buttons when one is picked, and on
// confirmation takes the gold and adds the items to the current hero's inventory. A purchase
// the inventory has no room for keeps the gold and says so. While it is open the hero holds
// still and the pause input is ignored (`Active`), and the on-screen controls are hidden.
//
// Data fields:
//   "buttonRoots"       [{"entity": path}, ...] one button per ware line, bound to BuyItem(i)
//   "confirmBuyButton"  {"entity": path} bound to ConfirmBuy
//   "cancelBuyButton"   {"entity": path} bound to CancelBuy
//   "itemLabels"        [{"entity": path}, ...] the lines' Labels, in the order of buttonRoots
//   "itemDescription"   {"entity": path} Label for the picked ware
//   "boughtItemSnd"     sound path; none: silent purchases
//
// Button bindings: "BuyItem" (int line), "ConfirmBuy", "CancelBuy", "Close".
//
// Keep the class-wide fields inline in this header: the player library reads them without
// linking the ui library.
#include "state/PlayFlags.h"
#include "platform/audio/AudioClip.h"
#include "platform/core/ResetHooks.h"
#include "platform/scene/Component.h"
#include "platform/scene/FieldTypes.h"
#include "platform/ui/Label.h"
#include "menus/ItemToBuy.h"

#include <vector>

namespace halvik {

class ShopMenu : public Component {
 public:
  static constexpr float MESSAGE_SECONDS = 2.0f;  // real seconds a purchase message stays
  static constexpr const char* BOUGHT = "Bought one!";
  static constexpr const char* NO_GOLD = "Not enough gold!";
  static constexpr const char* NO_ROOM = "Inventory full!";

  // The wares of the shop being shown.
  static inline std::vector<ItemToBuy> ItemsInShop;
  // The shop menu is open.
  static inline bool& Active = flags::shopActive;
  std::vector<Ref<Entity>> buttonRoots;
  Ref<Entity> confirmBuyButton;
  Ref<Entity> cancelBuyButton;
  std::vector<Ref<Label>> itemLabels;
  Ref<Label> itemDescription;
  AudioClipPtr boughtItemSnd;
  // Index of the picked ware.
  static inline int SelectedID = 0;

  static void Fields(FieldTable<ShopMenu>& t);
  bool HandleMessage(std::string_view name, const MessageArg& arg) override;
  void OnEnable() override;
  void OnDisable() override;
  // "Cancel": a ware's confirmation is cancelled, else the shop closes.
  void Update() override;

  void Close();
  void BuyItem(int id);
  void ConfirmBuy();
  void CancelBuy();
  Routine RefreshDaItem();
  void RefreshItems();

  // The line text of a ware: "Health Potion x 1: $10".
  static std::string LineText(const ItemToBuy& ware);

 private:
  static bool HasRoomFor(char16_t id);
  void SetConfirmShown(bool shown);

  int openedAt_ = -1;  // the frame the shop opened on
  RoutineHandle refresh_;
  bool controlsWereHidden_ = false;
};

inline const bool kShopMenuResetRegistered = RegisterReset([] {
  ShopMenu::ItemsInShop.clear();
  ShopMenu::Active = false;
  ShopMenu::SelectedID = 0;
});

}  // namespace halvik
