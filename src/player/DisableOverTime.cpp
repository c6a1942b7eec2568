/*
 * Activation starts a coroutine that suspends for the wait and deactivates the entity when it
 * resumes.
 */
#include "player/DisableOverTime.h"

#include "platform/anim/Animator.h"
#include "platform/scene/FieldTable.h"

namespace halvik {

void DisableOverTime::Fields(FieldTable<DisableOverTime>& t) {
  t.Add("lifeTime", &DisableOverTime::lifeTime);                        // seconds, default 1
  t.Add("animTriggerOnEnable", &DisableOverTime::animTriggerOnEnable);  // trigger name, default ""
}

void DisableOverTime::OnEnable() {
  // The trigger is optional: without a name or an Animator the timer still runs.
  if (!animTriggerOnEnable.empty())
    if (auto* anim = GetComponent<Animator>()) anim->SetTrigger(animTriggerOnEnable);
  StartRoutine(DisableMe());
}

Routine DisableOverTime::DisableMe() {
  co_await WaitForSeconds(lifeTime);
  entity().SetActive(false);
}

}  // namespace halvik
