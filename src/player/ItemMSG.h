#pragma once
// Handed to a hand-item entity with the message "InitItem" when a hand is used.
#include "platform/scene/Entity.h"
#include "platform/scene/Object.h"

namespace halvik {

struct ItemMSG {
  Ref<Entity> player;       // the player entity that used the item
  bool facingLeft = false;  // the hero sprite's flip flag: true acts towards +x
  int handID = 0;           // 0 left hand ("Fire1"), 1 right hand ("Fire2")

  ItemMSG() = default;
  ItemMSG(Entity* p, bool f, int i) : player(p), facingLeft(f), handID(i) {}
};

}  // namespace halvik
