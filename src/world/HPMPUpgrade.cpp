/*
 * Remembers in one character of the record's healthMagicUpgrades whether this pick-up was taken.
 * Start hides the entity if that character is already FLAG_DONE; otherwise a touch by an entity
 * tagged "Player" sets it, raises the current hero's count and switches the entity off. Both
 * accessors check upgradeID against the string's real length, so a bad index logs a warning
 * instead of reaching outside it.
 */
#include "world/HPMPUpgrade.h"

#include "platform/core/Log.h"
#include "platform/physics/Collider2D.h"
#include "platform/scene/FieldTable.h"
#include "state/GameDataHolder.h"
#include "world/PickupSupport.h"

namespace halvik {

void HPMPUpgrade::Fields(FieldTable<HPMPUpgrade>& t) {
  t.Add("upgradeID", &HPMPUpgrade::upgradeID);        // int 0..99, default 0
  t.Add("upgradeHP", &HPMPUpgrade::upgradeHP);        // bool, default true
  t.Add("upgradeSound", &HPMPUpgrade::upgradeSound);  // sound path, default none
}

char HPMPUpgrade::GetUpgradeChar() const {
  const std::string& flags = GameDataHolder::instance.healthMagicUpgrades;
  if (upgradeID < 0 || upgradeID >= int(flags.size())) {
    Log::Warningf("HPMPUpgrade \"{}\": upgradeID {} is outside the record's string", entity().name, upgradeID);
    return GameData::FLAG_NOT_DONE;
  }
  return flags[size_t(upgradeID)];
}

void HPMPUpgrade::SetUpgradeChar(char c) {
  std::string flags = GameDataHolder::instance.healthMagicUpgrades;
  if (upgradeID < 0 || upgradeID >= int(flags.size())) {
    Log::Warningf("HPMPUpgrade \"{}\": upgradeID {} is outside the record's string; not changed", entity().name, upgradeID);
    return;
  }
  flags[size_t(upgradeID)] = c;
  GameDataHolder::instance.healthMagicUpgrades = flags;
}

void HPMPUpgrade::Start() {
  if (GetUpgradeChar() == GameData::FLAG_DONE) entity().SetActive(false);
}

void HPMPUpgrade::OnTriggerEnter2D(Collider2D& other) {
  // The activeSelf test keeps a touch that arrives after the switch-off from counting the upgrade
  // twice.
  if (other.entity().tag != "Player" || !entity().activeSelf()) return;
  PlayAtMainCamera(upgradeSound, transform().position());
  SetUpgradeChar(GameData::FLAG_DONE);
  Hero& hero = GameDataHolder::instance.GetCurrentHero();
  if (upgradeHP) {
    ShowFloatingText(transform().position(), "<color=red>HP upgrade");
    // The count goes up first because the maximum is computed from it; the other way round the
    // refill would stop at the old maximum.
    hero.hpUpgrades += 1;
    hero.minHP = GameData::GetMaxHP(hero.hpUpgrades);
  } else {
    ShowFloatingText(transform().position(), "<color=blue>MP upgrade");
    hero.mpUpgrades += 1;
    hero.minMP = GameData::GetMaxMP(hero.mpUpgrades);
  }
  Log::Infof("{} upgrade {} taken", upgradeHP ? "HP" : "MP", upgradeID);
  entity().SetActive(false);
}

}  // namespace halvik
