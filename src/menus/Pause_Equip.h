#pragma once
// The pause menu's equipment screen: two hand buttons labelled with what each hand holds; a
// press opens a scrolling list of the hero's inventory headed by an empty-hand entry, and a
// choice puts that inventory slot in the hand. The list is built once, from the placed entry
// and copies of it, and refreshed on every opening. Closing the panel has the player
// rebuild its hand-item pools.
//
// Data fields:
//   "buttonTemplete"    {"entity": path} the first list entry, placed in the panel; the others
//                       are copies of it
//   "equipmentContent"  {"entity": path} the scroll view's content holding the entries
//   "equipmentHolder"   {"entity": path} the list panel, shown while a hand is chosen
//   "leftHandButton", "rightHandButton"  {"entity": path} Buttons with a child Label
//   "description"       {"entity": path} Label for the item under the selection
//   "selectedHandID"    int, default 0: the hand being chosen (0 left, 1 right)
//
// Button bindings: "StartEquip" (int hand), "EquipItem" (int slot, -1 for none).
#include "platform/scene/Component.h"
#include "platform/scene/FieldTypes.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"

#include <vector>

namespace halvik {

class Pause_Equip : public Component {
 public:
  static constexpr int LIST_SIZE = 99;  // the empty-hand entry and inventory slots 0 to 97

  Ref<Entity> buttonTemplete;
  std::vector<Ref<Button>> itemList;
  Ref<Entity> equipmentContent;
  Ref<Entity> equipmentHolder;
  Ref<Button> leftHandButton;
  Ref<Button> rightHandButton;
  Ref<Label> description;
  int selectedHandID = 0;

  static void Fields(FieldTable<Pause_Equip>& t);
  bool HandleMessage(std::string_view name, const MessageArg& arg) override;
  void OnEnable() override;
  void OnDisable() override;

  void StartEquip(int handID);
  // "Cancel" in the list: closes it with the hand unchanged, the focus back on that hand's
  // button. False when no list was open.
  bool CloseList();
  void EquipItem(int itemID);
  void UpdatePool();
  void UpdateItemText();
  void UpdateHandText();

  // "Health Potion x3" for a consumable, "Royal Sword" for the rest, "---" for nothing.
  static std::string SlotText(int slot);

 private:
  void BuildList();
  void SetHandsInteractable(bool on);
};

}  // namespace halvik
