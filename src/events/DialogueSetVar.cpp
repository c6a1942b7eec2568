/*
 * Changes one event variable by an arithmetic step. The run step reads the old value, combines it
 * with the command's own number and stores the result under the same name.
 */
#include "events/DialogueSetVar.h"

#include "events/DialogueHandler.h"

namespace halvik {

std::string DialogueSetVar::ToString() const {
  switch (alterType) {
    case ALTER_TYPE::ADD: return "(+) variable";
    case ALTER_TYPE::SUBTRACT: return "(-) variable";
    case ALTER_TYPE::MULTIPLY: return "(x) variable";
    case ALTER_TYPE::DIVIDE: return "(/) variable";
    default: return "Set variable";
  }
}

float DialogueSetVar::Apply(ALTER_TYPE type, float old, float operand) {
  switch (type) {
    case ALTER_TYPE::SET: return operand;
    case ALTER_TYPE::ADD: return old + operand;
    case ALTER_TYPE::SUBTRACT: return old - operand;
    case ALTER_TYPE::MULTIPLY: return old * operand;
    // A zero operand is not caught here: float division then gives an infinity or NaN.
    case ALTER_TYPE::DIVIDE: return old / operand;
  }
  return old;
}

Routine DialogueSetVar::Run() {
  co_await DialogueItem::Run();
  // With the variable at 10, a value of 4 and DIVIDE, 2.5 is stored. SET reads the old value too
  // but ignores it.
  DialogueHandler::SetVar(varNameToSet, Apply(alterType, DialogueHandler::GetVar(varNameToSet), varValue));
  completed = true;
  co_await NextFrame();
}

void DialogueSetVar::DrawEditor(EditorGui& gui) {
  gui.Label("Variable:");
  varNameToSet = gui.TextField(varNameToSet);
  varValue = FloatField(gui, "Value", varValue);
  alterType = EnumPopup(gui, "alterType", alterType);
}

}  // namespace halvik
