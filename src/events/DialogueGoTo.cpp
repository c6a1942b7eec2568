/*
 * Stores the target in the runner's gotoL; the runner makes the jump itself after the hold.
 */
#include "events/DialogueGoTo.h"

#include "events/DialogueHandler.h"

namespace halvik {

Routine DialogueGoTo::Run() {
  co_await DialogueItem::Run();
  if (handle) handle->gotoL = lineToGoTo;
  completed = true;
}

void DialogueGoTo::DrawEditor(EditorGui& gui) { lineToGoTo = IntField(gui, "Line to go to: ", lineToGoTo); }

}  // namespace halvik
