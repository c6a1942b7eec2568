/*
 * Shows the answers on the runner's buttons, then polls SELECTED_CHOICE until a button has stored
 * a valid index there. The chosen answer's line goes to the runner's gotoL, which the runner
 * follows once this breakpoint completes.
 */
#include "events/DialogueChoice.h"

#include "events/DialogueHandler.h"
#include "events/WaitForSecondsNoTimeScale.h"
#include "platform/core/ResetHooks.h"
#include "platform/core/Time.h"

namespace halvik {

int32_t DialogueChoice::SELECTED_CHOICE = -1;

namespace {
const bool registered = RegisterReset([] { DialogueChoice::SELECTED_CHOICE = -1; });
}

Routine DialogueChoice::Run() {
  co_await DialogueItem::Run();
  Ref<DialogueHandler> runner = handle;
  if (!runner) {
    completed = true;
    co_return;
  }
  // Clears the pick of an earlier choice, which would otherwise answer this one at once.
  SELECTED_CHOICE = -1;
  const float timeScale = Time::timeScale;
  Time::timeScale = CHOICE_TIME_SCALE;
  runner->SetMessageText(DialogueHandler::VariablesToString(promptHeader));
  const int buttons = int(runner->choiceOverlays.size());
  for (int i = 0; i < buttons; ++i) {
    runner->SetChoiceActive(i, true);
    // Spare buttons are hidden: with four buttons and two answers, 0 and 1 get labels while 2 and
    // 3 go off.
    if (i >= int(choices.size())) runner->SetChoiceActive(i, false);
    else runner->SetChoiceLabel(i, choices[size_t(i)].choiceStr);
  }
  runner->SetMessageY(DialogueHandler::MESSAGE_SHOWN_Y);
  runner->FocusChoice(0);
  // A pick outside the answers (no such button) is not an answer: keep waiting.
  auto picked = [this] { return SELECTED_CHOICE >= 0 && SELECTED_CHOICE < int(choices.size()); };
  while (!picked()) {
    if (!runner) co_return;
    // Scaled time has nearly stopped here, so the wait counts unscaled time.
    co_await WaitForSecondsNoTimeScale(Time::unscaledDeltaTime);
  }
  for (int i = 0; i < int(runner->choiceOverlays.size()); ++i) runner->SetChoiceActive(i, false);
  Time::timeScale = timeScale;
  // Set before completed, since the runner reads the jump as soon as its list is empty.
  runner->gotoL = choices[size_t(SELECTED_CHOICE)].gotoLine;
  completed = true;
}

void DialogueChoice::DrawEditor(EditorGui& gui) {
  gui.Label("Top prompt");
  promptHeader = gui.TextField(promptHeader);
  t = IntField(gui, "choice count", t);
  if (t < 0) t = 0;  // a negative count makes no answers
  // A new count replaces all answers with blank ones; an unchanged count leaves them alone.
  if (t != lastChoiceCount) {
    choices.assign(size_t(t), Choice{});
    lastChoiceCount = t;
  }
  for (size_t i = 0; i < choices.size(); ++i) {
    gui.BeginHorizontal();
    gui.Label("Choice " + std::to_string(i));
    choices[i].choiceStr = gui.TextField(choices[i].choiceStr);
    choices[i].gotoLine = IntField(gui, "Goto", choices[i].gotoLine);
    gui.EndHorizontal();
  }
}

}  // namespace halvik
