#pragma once
// Shows the "Game-Over" picture for 4 s of game time, then returns to the title.
#include "events/DialogueItem.h"

namespace halvik {

class DialogueGameOver : public DialogueCommand<DialogueGameOver> {
 public:
  static constexpr std::string_view kTypeName = "DialogueGameOver";
  static constexpr float SHOW_SECONDS = 4;
  Routine Run() override;
  void DrawEditor(EditorGui& gui) override;
};

}  // namespace halvik
