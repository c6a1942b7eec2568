#pragma once
// Writes the game record, with the player's area and position, to the slot being played.
#include "events/DialogueItem.h"

namespace halvik {

class DialogueSaveGame : public DialogueCommand<DialogueSaveGame> {
 public:
  static constexpr std::string_view kTypeName = "DialogueSaveGame";
  Routine Run() override;
  void DrawEditor(EditorGui& gui) override;
};

}  // namespace halvik
