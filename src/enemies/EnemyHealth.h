#pragma once
// Hit points of an enemy. Takes the message "Damage": the amount times the multiplier of the
// hit's element, in percent (integer arithmetic), minus the defence. A hit that takes points
// knocks the body back (dir x 25 as an impulse), flashes the sprite red for 0.1 s and shows
// the loss over the enemy from the pool "DMG"; a hit that takes none takes a spark with its
// clank from the pool "Clank" instead. Sends "OnDeath" to its entity once the points are at 0
// or below, checked after every hit. Back to full on every activation.
//
// Data fields:
//   "multipliers"  [int, ...], 25 entries of 100 by default: percent per ELEMENT (Weapon 0 ...
//                  Nil 8; at least 9 entries), 0 immune, 200 double
//   "maxHealth"    int, default 10
//   "defense"      int, default 0: taken off every hit after the multiplier
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/Component.h"
#include "platform/scene/FieldTypes.h"
#include "player/DamageMessage.h"

#include <vector>

namespace halvik {

class EnemyHealth : public Component {
 public:
  std::vector<int> multipliers = std::vector<int>(25, 100);
  int maxHealth = 10;
  int defense = 0;

  static void Fields(FieldTable<EnemyHealth>& t);

  // A hit that lands but does no harm: a spark and a clank from the pool "Clank" over `hit`,
  // so the player knows to try something else.
  static void Clank(Entity& hit, DamageMessage::ELEMENT element);
  void Damage(const DamageMessage& msg);
  int MinHealth() const { return minHealth; }

  void OnEnable() override;
  bool HandleMessage(std::string_view name, const MessageArg& arg) override;

 private:
  Routine Flash();
  Ref<Rigidbody2D> rigid;
  Ref<SpriteRenderer> rend;
  int minHealth = 0;
};

}  // namespace halvik
