/*
 * Declares the command that sets an actor's active state. It leaves the breakpoint flag off, so it
 * does not wait for commands still running.
 */
#pragma once
// Shows or hides an actor's entity.
#include "events/DialogueItem.h"

namespace halvik {

class DialogueSetActive : public DialogueCommand<DialogueSetActive> {
 public:
  static constexpr std::string_view kTypeName = "DialogueSetActive";
  std::string actorName = "Actor";
  bool activeSelf = true;

  std::string ToString() const override { return "Set active"; }
  Routine Run() override;
  void DrawEditor(EditorGui& gui) override;
  // These names identify the stored values, so renaming one affects existing event files.
  void VisitFields(EventFields& f) override {
    f.Field("actorName", actorName);
    f.Field("activeSelf", activeSelf);
  }
};

}  // namespace halvik
