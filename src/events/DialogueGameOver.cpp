/*
 * Puts the picture on the flash image in opaque white, waits, and marks itself completed before it
 * asks for the title scene.
 */
#include "events/DialogueGameOver.h"

#include "events/DialogueHandler.h"
#include "platform/scene/SceneManager.h"

namespace halvik {

Routine DialogueGameOver::Run() {
  co_await DialogueItem::Run();
  if (handle) {
    handle->SetFlashSprite("Game-Over");
    handle->SetFlashColor(Color::White());
  }
  co_await WaitForSeconds(SHOW_SECONDS);
  completed = true;
  SceneManager::LoadScene("Title");
}

void DialogueGameOver::DrawEditor(EditorGui& gui) { gui.Label("This thing has no parameters."); }

}  // namespace halvik
