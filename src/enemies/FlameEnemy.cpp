/*
 * Keeps a shared count of the living story flames and starts an event when the last one dies. A
 * flame joins the count at its start, if the story still needs it, and leaves it when disabled;
 * its death hook reads the count in between.
 */
#include "enemies/FlameEnemy.h"

#include "events/DialogueHandler.h"
#include "events/EventFile.h"
#include "platform/core/Log.h"
#include "platform/core/ResetHooks.h"
#include "platform/scene/Engine.h"
#include "platform/scene/FieldTable.h"
#include "state/VarsDB.h"

namespace halvik {

int FlameEnemy::FlameCount = 0;

namespace {
const bool registered = RegisterReset([] { FlameEnemy::FlameCount = 0; });
}

void FlameEnemy::Fields(FieldTable<FlameEnemy>& t) {
  (void)registered;
  t.Inherit<Enemy>();
  t.Add("onStoryComplete", &FlameEnemy::onStoryComplete);  // event file path
}

void FlameEnemy::OnEnemyStart() {
  const int story = VarsDB::instance.GetVarValue("%story");
  Log::Info("Current story: " + std::to_string(story));
  if (story < 2) {
    ++FlameCount;
    counted_ = true;
  } else {
    entity().SetActive(false);
  }
}

// OnDisable also reaches flames that never counted themselves, such as one switched off by the
// story check, so the flag keeps the count from dropping too far.
void FlameEnemy::DisableEnemy() {
  if (!counted_) return;
  --FlameCount;
  counted_ = false;
}

void FlameEnemy::EnemyDeath() {
  // The dying flame is still included: of three flames, the first two deaths see 3 and 2 and stop
  // here, the last sees 1 and goes on.
  if (FlameCount > 1) return;
  auto* runner = Engine::FindObjectOfType<DialogueHandler>();
  if (!runner) {
    Log::Error("FlameEnemy: no event runner in the scene to start " + onStoryComplete.name);
    return;
  }
  try {
    runner->StartEvent(onStoryComplete);
  } catch (const std::exception& e) {
    // A broken event file must not take the fight down with it.
    Log::Error(e.what());
  }
}

}  // namespace halvik
