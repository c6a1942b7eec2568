/*
 * Activating the entity slows time, locks the pause menu and unfolds the panel from a flat strip.
 * A button's Upgrade message undoes both locks, applies the choice, refills the hero and starts
 * Close, which folds the panel and deactivates it.
 */
#include "player/LevelUpPanel.h"

#include "events/WaitForSecondsNoTimeScale.h"
#include "platform/core/Time.h"
#include "platform/tween/Tween.h"
#include "state/GameDataHolder.h"
#include "state/PlayFlags.h"

namespace halvik {

bool LevelUpPanel::HandleMessage(std::string_view name, const MessageArg& arg) {
  static const MessageTable<LevelUpPanel> table{
      {"Upgrade", &LevelUpPanel::Upgrade},
  };
  return table.Call(*this, name, arg) || Component::HandleMessage(name, arg);
}

void LevelUpPanel::OnEnable() {
  Time::timeScale = PAUSED_TIME_SCALE;
  flags::lockPauseMenu = true;
  transform().localScale = Vec3(1, 0.01f, 1);
  // Runs on real time: at a time scale of 1/360 a one-second tween would take six minutes.
  Tween::ScaleTo(&entity(), Vec3(1, 1, 1), OPEN_SECONDS).IgnoreTimeScale();
}

void LevelUpPanel::Upgrade(int id) {
  Time::timeScale = 1;
  flags::lockPauseMenu = false;
  Hero& hero = GameDataHolder::instance.GetCurrentHero();
  switch (id) {
    case 0: hero.hpUpgrades += 2; break;
    case 1: hero.mpUpgrades += 2; break;
    case 2:
      hero.hpUpgrades += 1;
      hero.mpUpgrades += 1;
      break;
    default: break;  // no upgrade, but still a refill and a close
  }
  // Must follow the switch, since the maxima come from the raised upgrade counts.
  hero.minHP = GameData::GetMaxHP(hero.hpUpgrades);
  hero.minMP = GameData::GetMaxMP(hero.mpUpgrades);
  StartRoutine(Close());
}

Routine LevelUpPanel::Close() {
  Tween::ScaleTo(&entity(), Vec3(1, 0.01f, 1), OPEN_SECONDS).IgnoreTimeScale();
  co_await WaitForSecondsNoTimeScale(OPEN_SECONDS);
  entity().SetActive(false);
}

}  // namespace halvik
