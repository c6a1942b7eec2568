#include "player/HealBehavior.h"

#include "platform/scene/Engine.h"
#include "platform/scene/FieldTable.h"
#include "player/DamageMessage.h"
#include "player/GameObjectPool.h"
#include "player/PlayerHealth.h"
#include "state/GameDataHolder.h"

#include <string>

namespace halvik {

void HealBehavior::Fields(FieldTable<HealBehavior>& t) {
  t.Add("healHP", &HealBehavior::healHP);  // int hit points, default 0
  t.Add("healMP", &HealBehavior::healMP);  // int magic points, default 0
}

bool HealBehavior::HandleMessage(std::string_view name, const MessageArg& arg) {
  static const MessageTable<HealBehavior> table{
      {"InitItem", &HealBehavior::InitItem},
  };
  return table.Call(*this, name, arg) || Component::HandleMessage(name, arg);
}

void HealBehavior::InitItem(const ItemMSG& msg) {
  PlayerHealth* health = Engine::FindObjectOfType<PlayerHealth>();
  if (!health) return;

  // The slot still names the item after the use took one.
  GameData& record = GameDataHolder::instance;
  Hero& hero = record.GetCurrentHero();
  char16_t item = Item::EMPTY;
  if (msg.handID >= 0 && msg.handID < 2) {
    const int slot = hero.handItems[size_t(msg.handID)];
    if (slot >= 0 && slot < Hero::ITEM_SLOTS) item = hero.items[size_t(slot)].id;
  }

  const Vec3 at = transform().position();
  auto show = [&](const std::string& text) {
    if (Entity* label = GameObjectPool::GetInstance("DMG", at)) label->SendMessage("ShowText", text);
  };

  bool applied = false;
  bool refused = false;
  if (healHP != 0) {
    health->Damage(DamageMessage(-healHP, DamageMessage::ELEMENT::Weapon, 0));
    if (PlayerHealth::DamageError) {
      refused = true;
    } else {
      applied = true;
      show("<color=blue> +" + std::to_string(healHP) + " HP");
    }
  }
  if (healMP != 0) {
    if (health->OffsetMagic(healMP)) {
      applied = true;
      show("<color=green> +" + std::to_string(healMP) + " MP");
    } else {
      refused = true;
    }
  }

  // One use takes one item: it comes back only when nothing at all was restored, and then
  // once, however many of its parts were refused.
  if (refused && !applied) {
    if (item != Item::EMPTY) record.AddItem(item, 1);
    entity().SetActive(false);
  }
}

}  // namespace halvik
