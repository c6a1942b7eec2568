#pragma once
// Holds the event for a span of real time, counted from its start, alongside the commands
// still running; 0 makes it a plain breakpoint.
#include "events/DialogueItem.h"

namespace halvik {

class DialogueWait : public DialogueCommand<DialogueWait> {
 public:
  static constexpr std::string_view kTypeName = "DialogueWait";
  float delay = 0;  // real seconds

  DialogueWait() { breakpoint = true; }
  std::string ToString() const override { return "Wait for completion"; }
  Routine Run() override;
  void DrawEditor(EditorGui& gui) override;
  void VisitFields(EventFields& f) override { f.Field("delay", delay); }
};

}  // namespace halvik
