#pragma once
// A potion: restores the hero's hit points and/or magic points at once. A use that restores
// nothing (hit points and magic already full) gives the item back and switches the entity
// off; otherwise the entity stays on for its effect, and its template must switch it off
// (DisableOverTime), or its pool runs out.
//
// Data fields:
//   "healHP"  int hit points restored, default 0 (none)
//   "healMP"  int magic points restored, default 0 (none)
#include "platform/scene/Component.h"
#include "platform/scene/FieldTypes.h"
#include "player/ItemMSG.h"

namespace halvik {

class HealBehavior : public Component {
 public:
  int healHP = 0;
  int healMP = 0;

  static void Fields(FieldTable<HealBehavior>& t);

  void InitItem(const ItemMSG& msg);
  bool HandleMessage(std::string_view name, const MessageArg& arg) override;
};

}  // namespace halvik
