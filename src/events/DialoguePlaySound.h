#pragma once
// Plays a sound under "Audio/" once at the camera, optionally holding until it has played.
#include "events/DialogueItem.h"

namespace halvik {

class DialoguePlaySound : public DialogueCommand<DialoguePlaySound> {
 public:
  static constexpr std::string_view kTypeName = "DialoguePlaySound";
  std::string soundToPlay;
  bool waitUntilDone = false;

  DialoguePlaySound() { breakpoint = true; }
  Routine Run() override;
  void DrawEditor(EditorGui& gui) override;
  void VisitFields(EventFields& f) override {
    f.Field("soundToPlay", soundToPlay);
    f.Field("waitUntilDone", waitUntilDone);
  }
};

}  // namespace halvik
