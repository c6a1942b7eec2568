/*
 * Turns "Damage" messages into lost points, feedback and finally "OnDeath", which Enemy answers on
 * the same entity. Each hit is weighed by element and defence first; the result decides between
 * knockback, flash and number on one side and a clank on the other. The death check comes last,
 * after either outcome.
 */
#include "enemies/EnemyHealth.h"

#include "platform/core/Log.h"
#include "platform/scene/FieldTable.h"
#include "player/GameObjectPool.h"

#include <string>

namespace halvik {

void EnemyHealth::Fields(FieldTable<EnemyHealth>& t) {
  t.Add("multipliers", &EnemyHealth::multipliers);  // [int] percent per element, 25 x 100
  t.Add("maxHealth", &EnemyHealth::maxHealth);      // int, default 10
  t.Add("defense", &EnemyHealth::defense);          // int, default 0
}

bool EnemyHealth::HandleMessage(std::string_view name, const MessageArg& arg) {
  static const MessageTable<EnemyHealth> table{
      {"Damage", &EnemyHealth::Damage},
  };
  return table.Call(*this, name, arg) || Component::HandleMessage(name, arg);
}

// Despite its name, minHealth holds the points left now.
void EnemyHealth::OnEnable() { minHealth = maxHealth; }

void EnemyHealth::Damage(const DamageMessage& msg) {
  const auto element = msg.ElementID;
  Log::Info(fmt::format("Damaging {}.  Initial info: {},{}", entity().name, msg.Amount, EnumName(element)));
  const int index = int(element);
  if (index < 0 || index >= int(multipliers.size())) {
    // A template without an entry for this element: the hit cannot be weighed, so it is
    // refused rather than read past the table.
    Log::Error(fmt::format("{}: EnemyHealth has no multiplier for element {}", entity().name, index));
    return;
  }
  // Multiplying before dividing keeps small hits alive: 7 at 50 percent is 350 / 100 = 3, less a
  // defence of 1 makes 2. The fraction is dropped, so 1 at 50 percent is 0 and clanks.
  const int result = msg.Amount * multipliers[size_t(index)] / 100 - defense;
  if (!rigid) rigid = GetComponent<Rigidbody2D>();
  if (result > 0) {
    Log::Info(fmt::format("Damaging {} for {} HP", entity().name, result));
    if (rigid) rigid->AddForce({msg.dir * 25.0f, 0}, ForceMode2D::Impulse);
    StartRoutine(Flash());
    if (Entity* text = GameObjectPool::GetInstance("DMG", transform().position(), Vec3(0)))
      text->SendMessage("ShowText", std::string("<color=red>-") + std::to_string(result) + " HP");
    const bool wasAlive = minHealth > 0;
    minHealth -= result;
    if (wasAlive && minHealth <= 0) Log::Info(fmt::format("{} defeated", entity().name));
  } else if (msg.Amount > 0) {
    Clank(entity(), element);
  }
  if (minHealth <= 0) entity().SendMessage("OnDeath");
}

void EnemyHealth::Clank(Entity& hit, DamageMessage::ELEMENT element) {
  Log::Info(fmt::format("Clank: {} takes no harm from {}", hit.name, EnumName(element)));
  if (GameObjectPool::HasPool("Clank")) GameObjectPool::GetInstance("Clank", hit.transform().position() + Vec3(0, 0.5f, 0));
}

// Ends on white, not on the colour found before, so a tint set elsewhere does not survive a hit.
// Every harmful hit starts its own flash, and an earlier one may end the red of a later one early.
Routine EnemyHealth::Flash() {
  if (!rend) rend = GetComponent<SpriteRenderer>();
  if (rend) rend->color = Color::Red();
  co_await WaitForSeconds(0.1f);
  if (rend) rend->color = Color::White();
}

}  // namespace halvik
