// Interim bodies until the UI, input, audio and physics layers are in.
#include "events/DialogueAimCamera.h"
#include "events/DialogueAnimation.h"
#include "events/DialogueChoice.h"
#include "events/DialogueFlash.h"
#include "events/DialogueGameOver.h"
#include "events/DialogueHandler.h"
#include "events/DialogueMoveActor.h"
#include "events/DialoguePlaySound.h"
#include "events/DialogueSaveGame.h"
#include "events/DialogueSendMessage.h"
#include "events/DialogueSetActive.h"
#include "events/DialogueString.h"
#include "events/DialogueTeleportActor.h"

namespace halvik {

// Code that branches on this takes its non-mobile path.
bool DialogueHandler::IsMobile() { return false; }
void DialogueHandler::Start() {}
// This setter and those below drop their arguments, so calling them changes nothing.
void DialogueHandler::SetFlashColor(const Color&) {}
void DialogueHandler::SetBattleScale(float) {}
void DialogueHandler::SetMessageText(const std::string&) {}
// Empty whatever SetMessageText was given before, so the text cannot be read back through this
// pair.
std::string DialogueHandler::MessageText() const { return {}; }
void DialogueHandler::SetChoiceActive(int, bool) {}
void DialogueHandler::SetChoiceLabel(int, const std::string&) {}
void DialogueHandler::FocusChoice(int) {}
void DialogueHandler::SetFlashSprite(std::string_view) {}
void DialogueHandler::SetMessageY(float) {}
void DialogueHandler::SY(float) {}
void DialogueHandler::SetCameraZ(float) {}
void DialogueHandler::SZ(float) {}

// Defines two members for an event type T. Run is a coroutine that first waits for the base
// DialogueItem::Run and only then sets completed, so the item does not count as done while the
// base part is still going. DrawEditor draws nothing.
#define PENDING(T)                                    \
  Routine T::Run() {                                  \
    co_await DialogueItem::Run();                     \
    completed = true;                                 \
  }                                                   \
  void T::DrawEditor(EditorGui&) {}
}  // namespace halvik
