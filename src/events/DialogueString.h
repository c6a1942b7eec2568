#pragma once
// One line of dialogue in the message box: an optional speaker line, then the text typed out
// with a typing sound. A breakpoint: nothing after it starts until the player advances.
#include "events/DialogueItem.h"

namespace halvik {

class DialogueString : public DialogueCommand<DialogueString> {
 public:
  static constexpr std::string_view kTypeName = "DialogueString";
  static constexpr float TYPE_DELAY = 0.05f;  // real seconds per revealed character

  std::string characterName;  // "" shows no name line
  std::string textToDisplay;  // with colour, line-break, variable and icon codes
  bool cantSkip = false;      // input during the typing does not hurry it
  bool closeAfter = false;    // slide the box out after the player advances

  DialogueString() { breakpoint = true; }
  std::string ToString() const override { return "Talk (" + characterName + ")"; }
  Routine Run() override;
  void DrawEditor(EditorGui& gui) override;
  void VisitFields(EventFields& f) override {
    f.Field("characterName", characterName);
    f.Field("textToDisplay", textToDisplay);
    f.Field("cantSkip", cantSkip);
    f.Field("closeAfter", closeAfter);
  }

  // The text as the label finally shows it: name line, runner substitutions, icon tags.
  std::string ComposeText() const;
  // "#AU" and the other icon codes as inline sprite tags of "Emoticans.fw".
  static std::string ReplaceIconCodes(std::string text);
  // The advance input: text typed this frame, or the primary pointer button held.
  static bool AdvanceInput();
};

}  // namespace halvik
