#include "events/DialogueWait.h"

#include "events/WaitForSecondsNoTimeScale.h"

namespace halvik {

Routine DialogueWait::Run() {
  // No base step: the timer starts with the command, alongside those still running.
  completed = false;
  co_await WaitForSecondsNoTimeScale(delay);
  completed = true;
}

void DialogueWait::DrawEditor(EditorGui& gui) {
  delay = FloatField(gui, "How long to wait?", delay);
  gui.Label("Keep at zero to make this a breakpoint.");
}

}  // namespace halvik
