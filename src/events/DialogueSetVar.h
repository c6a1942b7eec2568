/*
 * Declares the command that alters an event variable, along with the operations it offers. It is
 * not a breakpoint, so it can run while earlier commands are still busy.
 */
#pragma once
// Sets or changes an event variable.
#include "events/DialogueItem.h"

namespace halvik {

class DialogueSetVar : public DialogueCommand<DialogueSetVar> {
 public:
  static constexpr std::string_view kTypeName = "DialogueSetVar";
  // The numbers must match the order of the names registered below, since the editor takes a
  // name's position as its value. A new member belongs at the end of both lists.
  enum class ALTER_TYPE { SET = 0, ADD = 1, SUBTRACT = 2, MULTIPLY = 3, DIVIDE = 4 };

  std::string varNameToSet = "%varname";
  float varValue = 0;
  ALTER_TYPE alterType = ALTER_TYPE::SET;

  std::string ToString() const override;
  Routine Run() override;
  void DrawEditor(EditorGui& gui) override;
  void VisitFields(EventFields& f) override;

  static float Apply(ALTER_TYPE type, float old, float operand);
};

HALVIK_EVENT_ENUM(DialogueSetVar::ALTER_TYPE, "ALTER_TYPE", "SET", "ADD", "SUBTRACT", "MULTIPLY", "DIVIDE");

inline void DialogueSetVar::VisitFields(EventFields& f) {
  f.Field("varNameToSet", varNameToSet);
  f.Field("varValue", varValue);
  f.Field("alterType", alterType);
}

}  // namespace halvik
