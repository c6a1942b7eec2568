#pragma once
// A shopkeeper: when the hero walks into its trigger it hands its wares to the shop menu and
// opens it through the HUD, then waits 15 scaled seconds before it opens the shop again. The
// shop is this shopkeeper's only while the hero stands in the trigger: leaving it closes the
// shop it opened (the hero can still walk and jump while the shop is open).
//
// Data fields:
//   "itemsToBuy"  [{"itemID": "1", "itemCount": 1, "price": 10}, ...] the wares
//   "itemTimer"   float, seconds, default 0: time left before it opens the shop again
#include "platform/scene/Component.h"
#include "platform/scene/FieldTypes.h"
#include "menus/ItemToBuy.h"

#include <vector>

namespace halvik {

class ShopKeep : public Component {
 public:
  std::vector<ItemToBuy> itemsToBuy;
  float itemTimer = 0;
  static constexpr float ITEM_DELAY = 15.0f;  // scaled seconds between two openings

  static void Fields(FieldTable<ShopKeep>& t);
  void Update() override;
  void OnTriggerEnter2D(Collider2D& other) override;
  void OnTriggerExit2D(Collider2D& other) override;

 private:
  bool opened_ = false;  // the shop shows this shopkeeper's wares
};

}  // namespace halvik
