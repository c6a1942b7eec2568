/*
 * Hides the message box through its own handle, then ends the event on the runner found in the
 * scene, even when that handle is null.
 */
#include "events/DialogueEnd.h"

#include "events/DialogueHandler.h"
#include "platform/scene/Engine.h"

namespace halvik {

Routine DialogueEnd::Run() {
  co_await DialogueItem::Run();
  if (handle) handle->SetMessageY(DialogueHandler::MESSAGE_HIDDEN_Y);
  if (auto* runner = Engine::FindObjectOfType<DialogueHandler>()) runner->EndEvent();
  completed = true;
  co_await NextFrame();
}

void DialogueEnd::DrawEditor(EditorGui& gui) { gui.Label("This element is not editable."); }

}  // namespace halvik
