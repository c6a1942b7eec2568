#pragma once
// Asks the player to pick an answer on the choice buttons, with the world all but stopped,
// then jumps to the answer's line.
#include "events/DialogueItem.h"

namespace halvik {

class DialogueChoice : public DialogueCommand<DialogueChoice> {
 public:
  using Choice = halvik::Choice;
  static constexpr std::string_view kTypeName = "DialogueChoice";
  static constexpr float CHOICE_TIME_SCALE = 0.00002f;

  // The picked answer; -1 while none is picked. Set by the buttons through SetChoice.
  static int32_t SELECTED_CHOICE;

  std::string promptHeader;
  std::vector<Choice> choices;  // in button order

  DialogueChoice() { breakpoint = true; }
  std::string ToString() const override { return "Set choice"; }
  Routine Run() override;
  void DrawEditor(EditorGui& gui) override;
  void VisitFields(EventFields& f) override {
    f.Field("promptHeader", promptHeader);
    f.Field("choices", choices);
  }

  int32_t lastChoiceCount = 0;  // editor only: the count the answers were last made for
  int32_t t = 0;                // editor only: the count typed into "choice count"
};

}  // namespace halvik
