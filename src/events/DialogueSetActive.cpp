/*
 * Looks up an actor by name and switches its entity on or off, logging a warning if there is none.
 */
#include "events/DialogueSetActive.h"

#include "events/Actor.h"
#include "platform/core/Log.h"

namespace halvik {

Routine DialogueSetActive::Run() {
  co_await DialogueItem::Run();
  if (Actor* actor = Actor::Find(actorName)) actor->entity().SetActive(activeSelf);
  else
    Log::Warning("<color=red>Cannot find actor " + actorName + " to set active (" + (activeSelf ? "True" : "False") +
                 ").</color>");
  // Reached in both cases, so a wrong name does not leave the runner waiting on this command.
  completed = true;
}

void DialogueSetActive::DrawEditor(EditorGui& gui) {
  gui.Label("Actor Name");
  actorName = gui.TextField(actorName);
  activeSelf = gui.Toggle(activeSelf, "Active self");
}

}  // namespace halvik
