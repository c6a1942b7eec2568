/*
 * Starts an event when the player touches the character, provided the opening delay is over, no
 * event is running and the character's silence has run out. Update counts that silence down
 * between events; the touch handler picks the file for the current hero and hands it to the
 * scene's DialogueHandler.
 */
#include "world/NPC.h"

#include "events/DialogueHandler.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/physics/Collider2D.h"
#include "platform/scene/Engine.h"
#include "platform/scene/FieldTable.h"
#include "state/GameDataHolder.h"
#include "world/BoilerRoot.h"

namespace halvik {

void NPC::Fields(FieldTable<NPC>& t) {
  t.Add("dialogue", &NPC::dialogue);                              // event file, default none
  t.Add("nessaDialogue", &NPC::nessaDialogue);                    // event file, default none
  t.Add("corwinDialogue", &NPC::corwinDialogue);                  // event file, default none
  t.Add("timeBeforeNextDialogue", &NPC::timeBeforeNextDialogue);  // seconds, default 15
  t.Add("timer", &NPC::timer);                                    // seconds, default 0
}

const TextAsset* NPC::DialogueFor(bool corwin) const {
  const TextAsset& own = corwin ? corwinDialogue : nessaDialogue;
  if (own) return &own;
  if (dialogue) return &dialogue;
  return nullptr;
}

void NPC::Update() {
  if (!DialogueHandler::IS_RUNNING && timer > 0) timer -= Time::deltaTime;
}

void NPC::OnTriggerEnter2D(Collider2D& other) {
  // With the root made at 10 s, touches before 12 s are ignored.
  if (Time::time - BoilerRoot::START_TIME < START_DELAY) return;
  if (DialogueHandler::IS_RUNNING || timer > 0 || other.entity().tag != "Player") return;
  const int h = GameDataHolder::instance.currentHero;
  // Heroes 0 and 2 get nessaDialogue, any other index corwinDialogue; either falls back to the
  // shared dialogue when empty.
  const TextAsset* file = DialogueFor(!(h == 0 || h == 2));
  // Nothing to say to this hero: no silence either, so a later hero change finds it ready.
  if (!file) return;
  auto* runner = Engine::FindObjectOfType<DialogueHandler>();
  if (!runner) {
    Log::Errorf("NPC \"{}\": no event runner in the scene", entity().name);
    return;
  }
  // Set before the start, so an event that throws brings the silence too and is not retried at
  // each touch meanwhile.
  timer = timeBeforeNextDialogue;
  Log::Infof("NPC \"{}\" talks: {}", entity().name, file->name);
  try {
    runner->StartEvent(*file);
  } catch (const std::exception& e) {
    Log::Errorf("NPC \"{}\": the event did not start: {}", entity().name, e.what());
  }
}

}  // namespace halvik
