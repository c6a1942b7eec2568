/*
 * Writes one hero's numbers from the shared game record into the panel's labels. Each opening
 * decides whether the two hero buttons are shown and then calls ShowStats for the current hero;
 * the buttons call it again with their own hero's number. The texts are made at that moment, so a
 * later change to the hero shows only after another call.
 */
#include "menus/Pause_Stats.h"

#include "platform/scene/FieldTable.h"
#include "state/GameDataHolder.h"
#include "state/VarsDB.h"
#include "menus/MenuSupport.h"

#include <fmt/format.h>

namespace halvik {

void Pause_Stats::Fields(FieldTable<Pause_Stats>& t) {
  t.Add("nessaButton", &Pause_Stats::nessaButton);    // entity: ShowStats(0)
  t.Add("corwinButton", &Pause_Stats::corwinButton);  // entity: ShowStats(1)
  t.Add("level", &Pause_Stats::level);                // Label
  t.Add("xp", &Pause_Stats::xp);                      // Label
  t.Add("strText", &Pause_Stats::strText);            // Label
  t.Add("hpUpgrades", &Pause_Stats::hpUpgrades);      // Label
  t.Add("mpUpgrades", &Pause_Stats::mpUpgrades);      // Label
  t.Add("hp", &Pause_Stats::hp);                      // Label
  t.Add("mp", &Pause_Stats::mp);                      // Label
  t.Add("gold", &Pause_Stats::gold);                  // Label
  t.Add("heroName", &Pause_Stats::heroName);          // Label; optional
}

bool Pause_Stats::HandleMessage(std::string_view name, const MessageArg& arg) {
  static const MessageTable<Pause_Stats> table{
      {"ShowStats", &Pause_Stats::ShowStats},
  };
  return table.Call(*this, name, arg) || Component::HandleMessage(name, arg);
}

void Pause_Stats::OnEnable() {
  const bool both = VarsDB::instance.GetVarValue("%story") >= BUTTONS_FROM_STORY;
  if (nessaButton) nessaButton->SetActive(both);
  if (corwinButton) corwinButton->SetActive(both);
  const GameData& record = GameDataHolder::instance;
  // Compares addresses, not values, so GetCurrentHero has to return a reference into the record.
  // Given a copy, the test would fail for Corwin and the screen would open on Nessa.
  ShowStats(&record.GetCurrentHero() == &record.corwinStats ? 1 : 0);
}

void Pause_Stats::ShowStats(int heroID) {
  const GameData& record = GameDataHolder::instance;
  // Any number but 1 means Nessa, here and for the name below.
  const Hero& h = heroID == 1 ? record.corwinStats : record.nessaStats;
  auto yellow = [](const std::string& text) { return "<color=yellow>" + text + "</color>"; };
  menus::SetText(heroName.get(), heroID == 1 ? "Corwin" : "Nessa");
  // Levels are stored from 0, so a stored 0 reads as level 1.
  menus::SetText(level.get(), "Level: " + yellow(std::to_string(h.level + 1)));
  menus::SetText(strText.get(), "Power: " + yellow(std::to_string(h.GetDamageMultiplier())));
  menus::SetText(xp.get(), "XP: " + yellow(std::to_string(h.XP) + "/100"));
  menus::SetText(hpUpgrades.get(), "HP Upgrades: " + yellow(std::to_string(h.hpUpgrades)));
  menus::SetText(mpUpgrades.get(), "MP Upgrades: " + yellow(std::to_string(h.mpUpgrades)));
  // The hero holds the points and the number of upgrades; the maximum is worked out from the
  // upgrades each time.
  menus::SetText(hp.get(), "HP: " + yellow(fmt::format("{}/{}", h.minHP, GameData::GetMaxHP(h.hpUpgrades))));
  menus::SetText(mp.get(), "MP: " + yellow(fmt::format("{}/{}", h.minMP, GameData::GetMaxMP(h.mpUpgrades))));
  menus::SetText(gold.get(), "Gold: " + yellow(menus::Pad(h.gold, 7)));
}

}  // namespace halvik
