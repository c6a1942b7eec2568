#pragma once
// A treasure: touched by the player it gives `itemCount` of `itemID`, marks itself opened in
// the record's chests and goes. An opened treasure stays away in that save slot.
//
// Data fields:
//   "treasureID"   int 0..99, default 0: index in the record's chests
//   "itemCount"    int, default 1
//   "itemID"       item character (a one-letter string or its code), default "f"
//   "getKeySound"  sound path, default none
#include "platform/audio/AudioClip.h"
#include "platform/scene/Component.h"
#include "platform/scene/FieldTypes.h"

namespace halvik {

class TreasurePickup : public Component {
 public:
  static void Fields(FieldTable<TreasurePickup>& t);

  int treasureID = 0;
  int itemCount = 1;
  char16_t itemID = u'f';
  AudioClipPtr getKeySound;

  void Start() override;
  void OnTriggerEnter2D(Collider2D& other) override;
};

}  // namespace halvik
