#pragma once
// Jumps to a line once everything started before it has completed.
#include "events/DialogueItem.h"

namespace halvik {

class DialogueGoTo : public DialogueCommand<DialogueGoTo> {
 public:
  static constexpr std::string_view kTypeName = "DialogueGoTo";
  int32_t lineToGoTo = 0;

  DialogueGoTo() { breakpoint = true; }
  std::string ToString() const override { return "Goto"; }
  Routine Run() override;
  void DrawEditor(EditorGui& gui) override;
  void VisitFields(EventFields& f) override { f.Field("lineToGoTo", lineToGoTo); }
};

}  // namespace halvik
