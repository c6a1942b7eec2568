#pragma once
// A key: touched by the player it adds one to the area's key counter, marks itself taken in
// the record's keys and goes. A taken key stays away in that save slot.
//
// Data fields:
//   "keyID"        int 0..99, default 0: index in the record's keys
//   "getKeySound"  sound path, default none
#include "platform/audio/AudioClip.h"
#include "platform/scene/Component.h"
#include "platform/scene/FieldTypes.h"

namespace halvik {

class KeyPickup : public Component {
 public:
  static void Fields(FieldTable<KeyPickup>& t);

  int keyID = 0;
  AudioClipPtr getKeySound;

  void Start() override;
  void OnTriggerEnter2D(Collider2D& other) override;
};

}  // namespace halvik
