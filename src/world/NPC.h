#pragma once
// A character (or any object) that starts an event when the player walks into it, then
// stays silent for `timeBeforeNextDialogue` seconds of play; the silence does not run down
// while any event plays.
//
// Data fields:
//   "dialogue"                event file ("events/Sage"): for either hero
//   "nessaDialogue"           event file: used instead when the hero is Nessa
//   "corwinDialogue"          event file: used instead when the hero is Corwin
//   "timeBeforeNextDialogue"  seconds, default 15
//   "timer"                   seconds of silence left, default 0
#include "events/TextAsset.h"
#include "platform/scene/Component.h"
#include "platform/scene/FieldTypes.h"

namespace halvik {

class NPC : public Component {
 public:
  // Characters stay quiet this long after the persistent root was made (play began).
  static constexpr float START_DELAY = 2.0f;

  static void Fields(FieldTable<NPC>& t);

  TextAsset dialogue;
  TextAsset nessaDialogue;
  TextAsset corwinDialogue;
  float timeBeforeNextDialogue = 15;
  float timer = 0;

  // The file for the hero who plays now; null when the character has none for them.
  const TextAsset* DialogueFor(bool corwin) const;

  void Update() override;
  void OnTriggerEnter2D(Collider2D& other) override;
};

}  // namespace halvik
