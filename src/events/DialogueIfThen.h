#pragma once
// Compares two operands (numbers, variables, or text holding them) and jumps to one of two lines.
#include "events/DialogueItem.h"

namespace halvik {

class DialogueIfThen : public DialogueCommand<DialogueIfThen> {
 public:
  static constexpr std::string_view kTypeName = "DialogueIfThen";
  enum class CONDITION { EQUALS = 0, LESS_THAN = 1, MORE_THAN = 2, LESS_EQUAL_THEN = 3, MORE_EQUAL_THEN = 4, NOT_EQUAL_TO = 5 };

  int32_t gotoIfTrue = 0;   // -1: the next line
  int32_t gotoIfFalse = 0;  // -1: the next line
  std::string compareLeft = "%var1";
  std::string compareRight = "%var2";
  CONDITION condition = CONDITION::EQUALS;

  DialogueIfThen() { breakpoint = true; }
  std::string ToString() const override { return "If/Then/Else"; }
  Routine Run() override;
  void DrawEditor(EditorGui& gui) override;
  void VisitFields(EventFields& f) override;

  static bool Holds(CONDITION condition, float left, float right);
  // The operand's number after variable substitution; 0, with a log line, when it is not one.
  static float ReadOperand(const std::string& operand);
};

HALVIK_EVENT_ENUM(DialogueIfThen::CONDITION, "CONDITION", "EQUALS", "LESS_THAN", "MORE_THAN", "LESS_EQUAL_THEN",
                  "MORE_EQUAL_THEN", "NOT_EQUAL_TO");

inline void DialogueIfThen::VisitFields(EventFields& f) {
  f.Field("gotoIfTrue", gotoIfTrue);
  f.Field("gotoIfFalse", gotoIfFalse);
  f.Field("compareLeft", compareLeft);
  f.Field("compareRight", compareRight);
  f.Field("condition", condition);
}

}  // namespace halvik
