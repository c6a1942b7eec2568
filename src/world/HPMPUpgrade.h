#pragma once
// A permanent upgrade of maximum HP (or MP): touched by the player it raises the current
// hero's upgrade count by one, refills that value to the new maximum, marks itself taken in
// the record's healthMagicUpgrades and goes.
//
// Data fields:
//   "upgradeID"     int 0..99, default 0: index in the record's healthMagicUpgrades
//   "upgradeHP"     bool, default true: HP; false: MP
//   "upgradeSound"  sound path, default none (silent)
#include "platform/audio/AudioClip.h"
#include "platform/scene/Component.h"
#include "platform/scene/FieldTypes.h"

namespace halvik {

class HPMPUpgrade : public Component {
 public:
  static void Fields(FieldTable<HPMPUpgrade>& t);

  int upgradeID = 0;
  bool upgradeHP = true;
  AudioClipPtr upgradeSound;

  // The upgrade's character in healthMagicUpgrades ('0' for an index outside the string).
  char GetUpgradeChar() const;
  void SetUpgradeChar(char c);

  void Start() override;
  void OnTriggerEnter2D(Collider2D& other) override;
};

}  // namespace halvik
