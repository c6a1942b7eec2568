/*
 * Branches an event on a comparison. Once the base step lets the command through, both operand
 * texts are turned into numbers, compared, and the chosen line is left in the runner's gotoL. The
 * operand texts themselves are not altered, so the command can run again.
 */
#include "events/DialogueIfThen.h"

#include "events/DialogueHandler.h"
#include "events/NumberText.h"
#include "platform/core/Log.h"

namespace halvik {

// Compares floats exactly, with no tolerance; a condition outside the enum counts as false.
bool DialogueIfThen::Holds(CONDITION condition, float left, float right) {
  switch (condition) {
    case CONDITION::EQUALS: return left == right;
    case CONDITION::LESS_THAN: return left < right;
    case CONDITION::MORE_THAN: return left > right;
    case CONDITION::LESS_EQUAL_THEN: return left <= right;
    case CONDITION::MORE_EQUAL_THEN: return left >= right;
    case CONDITION::NOT_EQUAL_TO: return left != right;
  }
  return false;
}

float DialogueIfThen::ReadOperand(const std::string& operand) {
  std::string copy = DialogueHandler::VariablesToString(operand);
  float v = 0;
  if (NumberText::Parse(copy, v)) return v;
  Log::Warning("<color=red>Could not take var " + copy + " from list.  Set to 0.</color>");
  return 0;
}

Routine DialogueIfThen::Run() {
  co_await DialogueItem::Run();
  completed = true;
  // Working copies: a jump back here compares the variables' values at that later time.
  float left = ReadOperand(compareLeft);
  float right = ReadOperand(compareRight);
  bool holds = Holds(condition, left, right);
  // With operands 3 and 5, LESS_THAN and gotoIfTrue 7, the runner gets 7. No wait separates this
  // from setting completed, so other routines cannot see the command finished without its jump
  // target.
  if (handle) handle->gotoL = holds ? gotoIfTrue : gotoIfFalse;
  co_await NextFrame();
}

void DialogueIfThen::DrawEditor(EditorGui& gui) {
  gui.Label("If");
  compareLeft = gui.TextField(compareLeft);
  condition = EnumPopup(gui, "condition", condition);
  gui.Label("Than");
  compareRight = gui.TextField(compareRight);
  gui.Space(1);
  gotoIfTrue = IntField(gui, "If true goto line ", gotoIfTrue);
  gotoIfFalse = IntField(gui, "If false goto line ", gotoIfFalse);
}

}  // namespace halvik
