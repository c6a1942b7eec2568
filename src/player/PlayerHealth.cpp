/*
 * Hit points and magic live in the current hero's record; this component changes them there and
 * copies them into statics each frame. Hits and heals arrive through Damage, which reports a
 * refusal in DamageError, while OffsetMagic returns its result directly. Update runs the
 * invulnerability timer down and feeds regeneration through OffsetMagic, so the same cap applies
 * to it.
 */
#include "player/PlayerHealth.h"

#include "platform/core/ResetHooks.h"
#include "platform/core/Time.h"
#include "platform/scene/FieldTable.h"
#include "player/GameObjectPool.h"
#include "state/GameDataHolder.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace halvik {

int PlayerHealth::minHealth = 0;
int PlayerHealth::minMagic = 0;
float PlayerHealth::healthPerc = 0;
float PlayerHealth::magicPerc = 0;
bool PlayerHealth::DamageError = false;

namespace {
const bool registered = RegisterReset([] {
  PlayerHealth::minHealth = 0;
  PlayerHealth::minMagic = 0;
  PlayerHealth::healthPerc = 0;
  PlayerHealth::magicPerc = 0;
  PlayerHealth::DamageError = false;
});

// For whole points this is plain equality up to about a million; beyond that, a difference of 1
// can count as equal.
bool Approximately(float a, float b) {
  return std::fabs(a - b) <= std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), 1e-5f);
}

// Points as a fraction in whole percent: 33 of 100 is 0.33, 1 of 108 is 0.
float Percent(int points, int max) {
  if (max == 0) return 0;
  return float(int64_t(points) * 100 / max) / 100.0f;  // 64 bits: points near 2^31 / 100 do not wrap
}
}  // namespace

void PlayerHealth::Fields(FieldTable<PlayerHealth>& t) {
  t.Add("rend", &PlayerHealth::rend);                                  // SpriteRenderer; default own
  t.Add("damageTimer", &PlayerHealth::damageTimer);                    // seconds, default 0
  t.Add("playerMPRestoreTimer", &PlayerHealth::playerMPRestoreTimer);  // seconds, default 0
}

bool PlayerHealth::HandleMessage(std::string_view name, const MessageArg& arg) {
  static const MessageTable<PlayerHealth> table{
      {"Damage", &PlayerHealth::Damage},
  };
  return table.Call(*this, name, arg) || Component::HandleMessage(name, arg);
}

// Looks up the own renderer only while none is set, so one assigned from outside, as
// PlayerMovement does when the shown hero changes, is kept.
SpriteRenderer* PlayerHealth::Renderer() {
  if (!rend) rend = GetComponent<SpriteRenderer>();
  return rend.get();
}

void PlayerHealth::Damage(const DamageMessage& msg) {
  const int amount = msg.Amount;
  // Cleared first, because HealBehavior reads the flag right after its call to decide whether the
  // potion was refused.
  DamageError = false;
  Hero& hero = GameDataHolder::instance.GetCurrentHero();
  const int hp = hero.minHP;
  const int max = GameData::GetMaxHP(hero.hpUpgrades);

  if (amount > 0) {
    if (damageTimer > 0) {
      StartRoutine(FlashRoutine(Color::Red()));
      DamageError = true;
      return;
    }
    damageTimer = DAMAGE_DELAY;
    if (Entity* text = GameObjectPool::GetInstance("DMG", entity().transform().position()))
      text->SendMessage("ShowText", std::string("<color=red>-" + std::to_string(amount) + " HP"));
  }
  // Heals skip the timer check above, so a potion works during invulnerability; only full health
  // refuses it.
  if (amount < 0 && Approximately(float(hp), float(max))) {
    StartRoutine(FlashRoutine(Color::Green()));
    DamageError = true;
    return;
  }
  if (amount <= 0) damageTimer = DAMAGE_DELAY;

  // No lower bound: a hero may end below 0.
  hero.minHP = std::min(max, hp - amount);
  if (hero.minHP <= 0) entity().SendMessage("OnDeath");
}

bool PlayerHealth::OffsetMagic(int amount) {
  Hero& hero = GameDataHolder::instance.GetCurrentHero();
  const int mp = hero.minMP;
  const int max = GameData::GetMaxMP(hero.mpUpgrades);
  if (amount > 0 && Approximately(float(mp), float(max))) return false;
  // A spend must be covered in full: with 10 points, -10 leaves 0 but -12 is refused.
  if (amount < 0 && mp < -amount) return false;
  hero.minMP = std::max(0, std::min(max, mp + amount));
  return true;
}

Routine PlayerHealth::FlashRoutine(Color c) {
  if (SpriteRenderer* r = Renderer()) r->color = c;
  co_await WaitForSeconds(0.1f);
  // Looked up again: the renderer may have gone during the wait.
  if (SpriteRenderer* r = rend.get()) r->color = Color::White();
}

void PlayerHealth::Update() {
  if (damageTimer > 0) damageTimer -= Time::deltaTime;

  Hero& hero = GameDataHolder::instance.GetCurrentHero();
  minHealth = hero.minHP;
  minMagic = hero.minMP;
  // minHP is the hero's current hit points, not a lower limit; the maximum is derived from the
  // upgrades.
  healthPerc = Percent(hero.minHP, GameData::GetMaxHP(hero.hpUpgrades));
  magicPerc = Percent(hero.minMP, GameData::GetMaxMP(hero.mpUpgrades));

  playerMPRestoreTimer += Time::deltaTime;
  if (playerMPRestoreTimer >= SECONDS_PER_MP) {
    // Subtracting the period instead of zeroing keeps the overshoot: 5.02 seconds leaves 0.02 for
    // the next round.
    playerMPRestoreTimer -= SECONDS_PER_MP;
    // Integer division: a maximum of 108 restores 5 points per period, and one below 20 would
    // restore none.
    OffsetMagic(GameData::GetMaxMP(hero.mpUpgrades) / 20);
  }
}

}  // namespace halvik
