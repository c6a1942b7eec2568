#pragma once
// The pause menu's stats screen: one hero's level, power, experience, upgrades, points and
// gold. It opens on the hero who plays; from "%story" 3 on, two buttons switch between them.
//
// Data fields:
//   "nessaButton", "corwinButton"  {"entity": path} buttons bound to ShowStats(0), ShowStats(1)
//   "level", "xp", "strText", "hpUpgrades", "mpUpgrades", "hp", "mp", "gold"
//                                  {"entity": path} Labels
//   "heroName"                     {"entity": path} Label with the hero's name; optional
//
// Button bindings: "ShowStats" (int: 0 Nessa, 1 Corwin).
#include "platform/scene/Component.h"
#include "platform/scene/FieldTypes.h"
#include "platform/ui/Label.h"

namespace halvik {

class Pause_Stats : public Component {
 public:
  static constexpr int BUTTONS_FROM_STORY = 3;  // "%story" at which both heroes can be shown

  Ref<Entity> nessaButton;
  Ref<Entity> corwinButton;
  Ref<Label> level;
  Ref<Label> xp;
  Ref<Label> strText;
  Ref<Label> hpUpgrades;
  Ref<Label> mpUpgrades;
  Ref<Label> hp;
  Ref<Label> mp;
  Ref<Label> gold;
  Ref<Label> heroName;

  static void Fields(FieldTable<Pause_Stats>& t);
  bool HandleMessage(std::string_view name, const MessageArg& arg) override;
  void OnEnable() override;

  void ShowStats(int heroID);
};

}  // namespace halvik
