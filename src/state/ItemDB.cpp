/*
 * Holds a fixed item catalogue and answers lookups by identifier. The constructor fills the list,
 * GetItem walks it, and the field getters go through Lookup, which falls back to a shared
 * placeholder entry. Identifiers already warned about are kept in one set, which a reset hook
 * empties so that they can be reported again.
 */
#include "state/ItemDB.h"

#include "platform/core/Log.h"
#include "platform/core/ResetHooks.h"
#include "state/Item.h"

#include <set>

namespace halvik {

const ItemDB ItemDB::instance;

namespace {
const ItemDB::Dat& Unknown() {
  // Static because the name and description getters return references into the entry, which must
  // outlive the call.
  static const ItemDB::Dat dat(true, "???", "Unknown item", 0);
  return dat;
}
std::set<char16_t>& Warned() {
  static std::set<char16_t> warned;
  return warned;
}
const bool registered = RegisterReset([] { Warned().clear(); });
}  // namespace

ItemDB::ItemDB() {
  auto add = [this](char16_t id, bool reusable, const char* name, const char* desc, int mp) {
    // Duplicates are not checked here, and GetItem would find just the first of two equal
    // identifiers.
    datam.emplace_back(id, Dat(reusable, name, desc, mp));
  };
  // The free-slot identifier needs an entry too: the save reader looks up each slot's code and
  // would otherwise report free slots as unknown items.
  add(u'0', true, "---", "Empty hand", 0);
  add(u'A', true, "Royal Sword", "A sword owned by the royal guard", 0);
  add(u'B', true, "Morning Star", "Attacks in an arc- good for lower enemies.", 0);
  add(u'C', true, "Boomarang", "Used by the warrior who likes to keep distance.", 0);
  add(u'D', true, "Dragon Claw", "A massive weapon for warriors who like to keep distance.", 0);
  add(u'1', false, "Health Potion", "Restores 200 HP", 0);
  add(u'2', false, "Magic Potion", "Restores 30 MP", 0);
  add(u'3', false, "Hi-Health Potion", "Restores 1000 HP", 0);
  add(u'4', false, "Hi-Magic Potion", "Restores 120 MP", 0);
  add(u'5', false, "Throwing Knife", "Throw a knife at an enemy", 0);
  add(u'6', false, "Ninja Star", "Throw a shiruken at an enemy.", 0);
  add(u'7', false, "Throwing Axe", "The ultimate throwing weapon.", 0);
  add(u'8', false, "Elixer", "Restores all HP and MP.", 0);
  add(u'a', true, "Water Ball", "(2 MP) Create a wave of water and launch it forward.", 2);
  add(u'b', true, "Fireball", "(2 MP) Create a fireball and launch it forward..", 2);
  add(u'c', true, "Water Burst", "(5 MP) Throw a water ball in all directions.", 5);
  add(u'd', true, "Fire Burst", "(5 MP) Throw fireball in all directions.", 5);
  add(u'e', true, "Wind Blast", "(5 MP) Shoot whirlwinds around you.", 5);
  add(u'f', true, "Quake", "(5 MP) Create a pulse of energy around you.", 5);
}

const ItemDB::Dat* ItemDB::GetItem(char16_t id) const {
  // The returned pointer aims into datam, which stays valid because the list does not change after
  // construction.
  for (const auto& [key, dat] : datam)
    if (key == id) return &dat;
  return nullptr;
}

const ItemDB::Dat& ItemDB::Lookup(char16_t id) const {
  if (const Dat* dat = GetItem(id)) return *dat;
  // insert reports true just the first time an id goes in, which limits the warning to once
  // between resets.
  if (Warned().insert(id).second)
    Log::Warning(fmt::format("Item {} (code {}) is not in the item catalogue", ItemIdText(id), int(id)));
  return Unknown();
}

const std::string& ItemDB::GetItemName(char16_t id) const { return Lookup(id).nameOfItem; }
const std::string& ItemDB::GetItemDesc(char16_t id) const { return Lookup(id).description; }
bool ItemDB::GetItemReusable(char16_t id) const { return Lookup(id).reusable; }
int ItemDB::GetItemMP(char16_t id) const { return Lookup(id).requiredMP; }

std::vector<char16_t> ItemDB::GetAllItemIds() const {
  std::vector<char16_t> ids;
  for (const auto& entry : datam) ids.push_back(entry.first);
  return ids;
}

}  // namespace halvik
