/*
 * Looks up the item's description by its character when the hover message arrives and writes it to
 * the description label of the menu set as root.
 */
#include "menus/EquipItemButton.h"

#include "platform/scene/FieldTable.h"
#include "state/ItemDB.h"
#include "menus/MenuSupport.h"
#include "menus/Pause_Equip.h"

namespace halvik {

void EquipItemButton::Fields(FieldTable<EquipItemButton>& t) {
  t.Add("itemID", &EquipItemButton::itemID);  // item character, default "0"
  t.Add("label", &EquipItemButton::label);    // Label
}

bool EquipItemButton::HandleMessage(std::string_view name, const MessageArg& arg) {
  static const MessageTable<EquipItemButton> table{
      {"OnHover", &EquipItemButton::OnHover},
  };
  return table.Call(*this, name, arg) || Component::HandleMessage(name, arg);
}

void EquipItemButton::OnHover() {
  // SetRoot must have run first; until then a hover changes nothing.
  if (root) menus::SetText(root->description.get(), ItemDB::instance.GetItemDesc(itemID));
}

}  // namespace halvik
