#include "world/PlayAnimOnEnable.h"

#include "platform/anim/Animator.h"
#include "platform/scene/FieldTable.h"

namespace halvik {

void PlayAnimOnEnable::Fields(FieldTable<PlayAnimOnEnable>& t) {
  t.Add("trigger", &PlayAnimOnEnable::trigger);              // trigger name, default "Play"
  t.Add("anim", &PlayAnimOnEnable::anim);                    // Animator, default the entity's own
  t.Add("disappearTime", &PlayAnimOnEnable::disappearTime);  // seconds, default 0
}

void PlayAnimOnEnable::OnEnable() {
  if (!anim) anim = GetComponent<Animator>();
  if (Animator* a = anim.get()) a->SetTrigger(trigger);
  // A call left from an earlier activation would switch this one off early.
  CancelInvoke("DisableMe");
  Invoke("DisableMe", disappearTime);
}

void PlayAnimOnEnable::DisableMe() { entity().SetActive(false); }

bool PlayAnimOnEnable::HandleMessage(std::string_view name, const MessageArg& arg) {
  static const MessageTable<PlayAnimOnEnable> table{{"DisableMe", &PlayAnimOnEnable::DisableMe}};
  return table.Call(*this, name, arg) || Component::HandleMessage(name, arg);
}

}  // namespace halvik
