#pragma once
// One entry of the equipment list: the item it shows and its label. Hovering or selecting it
// shows the item's description (bind the button's "onHover" to "OnHover").
//
// Data fields:
//   "itemID"  item character, default "0"
//   "label"   {"entity": path} the entry's Label
#include "platform/scene/Component.h"
#include "platform/scene/FieldTypes.h"
#include "platform/ui/Label.h"

namespace halvik {

class Pause_Equip;

class EquipItemButton : public Component {
 public:
  char16_t itemID = u'0';
  Ref<Label> label;
  Ref<Pause_Equip> root;

  static void Fields(FieldTable<EquipItemButton>& t);
  bool HandleMessage(std::string_view name, const MessageArg& arg) override;

  void OnHover();
  void SetRoot(Pause_Equip* r) { root = r; }
};

}  // namespace halvik
