/*
 * Gives the player an item once per treasure. The trigger handler sets the flag at `treasureID` in
 * the record's chests, and Start reads the same flag to switch the entity off, so treasures that
 * share an index open together.
 */
#include "world/TreasurePickup.h"

#include "platform/core/Log.h"
#include "platform/physics/Collider2D.h"
#include "platform/scene/FieldTable.h"
#include "state/GameDataHolder.h"
#include "state/ItemDB.h"
#include "world/PickupSupport.h"

#include <fmt/format.h>

namespace halvik {

void TreasurePickup::Fields(FieldTable<TreasurePickup>& t) {
  t.Add("treasureID", &TreasurePickup::treasureID);    // int 0..99, default 0
  t.Add("itemCount", &TreasurePickup::itemCount);      // int, default 1
  t.Add("itemID", &TreasurePickup::itemID);            // item character, default "f" (Quake)
  t.Add("getKeySound", &TreasurePickup::getKeySound);  // sound path, default none
}

void TreasurePickup::Start() {
  if (GameData::GetFlag(GameDataHolder::instance.chests, treasureID)) entity().SetActive(false);
}

void TreasurePickup::OnTriggerEnter2D(Collider2D& other) {
  // Reaching the end of this handler switches the entity off, so the activeSelf test keeps a
  // further contact from giving the item again.
  if (other.entity().tag != "Player" || !entity().activeSelf()) return;
  GameData& record = GameDataHolder::instance;
  PlayAtMainCamera(getKeySound, transform().position());
  GameData::SetFlag(record.chests, treasureID, true);
  ShowFloatingText(transform().position() - Vec3(2, 0, 0),
                   fmt::format("<color=white>+{} {}", itemCount, ItemDB::instance.GetItemName(itemID)));
  record.AddItem(itemID, itemCount);
  Log::Infof("Treasure {} opened", treasureID);
  entity().SetActive(false);
}

}  // namespace halvik
