#pragma once
// Ends the event: slides the message box out and stops the runner.
#include "events/DialogueItem.h"

namespace halvik {

class DialogueEnd : public DialogueCommand<DialogueEnd> {
 public:
  static constexpr std::string_view kTypeName = "DialogueEnd";
  DialogueEnd() { breakpoint = true; }
  std::string ToString() const override { return "End dialogue"; }
  Routine Run() override;
  void DrawEditor(EditorGui& gui) override;
};

}  // namespace halvik
