/*
 * Finds an actor by name and passes one value to its animator, chosen by animType. A missing actor
 * or animator costs only a warning, and the event goes on.
 */
#include "events/DialogueAnimation.h"

#include "events/Actor.h"
#include "platform/anim/Animator.h"
#include "platform/core/Log.h"

namespace halvik {

Routine DialogueAnimation::Run() {
  co_await DialogueItem::Run();
  Actor* actor = Actor::Find(actorName);
  Animator* animator = actor ? actor->GetComponent<Animator>() : nullptr;
  if (!actor) {
    Log::Warning("<color=red>Could not load actor name " + actorName + ".</color>");
  } else if (!animator) {
    Log::Warning("<color=red>Actor " + actor->ToString() + " does not have animator.</color>");
  } else {
    // Only the value field that matches the type is read; a trigger carries no value.
    switch (animType) {
      case ANIM_TYPE::BOOL: animator->SetBool(varNameToSet, boolValue); break;
      case ANIM_TYPE::FLOAT: animator->SetFloat(varNameToSet, floatValue); break;
      case ANIM_TYPE::INT: animator->SetInteger(varNameToSet, intValue); break;
      case ANIM_TYPE::TRIGGER: animator->SetTrigger(varNameToSet); break;
    }
  }
  // Reached on the failure paths too, because the runner's next hold would otherwise wait for this
  // command without end.
  completed = true;
}

void DialogueAnimation::DrawEditor(EditorGui& gui) {
  gui.Label("Actor name");
  actorName = gui.TextField(actorName);
  gui.Label("Animator variable");
  varNameToSet = gui.TextField(varNameToSet);
  animType = EnumPopup(gui, "animType", animType);
  // Shows just the value field that Run will use; values typed for other types are kept.
  switch (animType) {
    case ANIM_TYPE::BOOL: boolValue = gui.Toggle(boolValue, "Value: "); break;
    case ANIM_TYPE::FLOAT: floatValue = FloatField(gui, "Value: ", floatValue); break;
    case ANIM_TYPE::INT: intValue = IntField(gui, "Value: ", intValue); break;
    case ANIM_TYPE::TRIGGER: break;
  }
}

}  // namespace halvik
