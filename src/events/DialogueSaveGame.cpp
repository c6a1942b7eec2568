/*
 * Records where the player stands and writes the save slot. It first waits until a tagged player
 * with a rigid body exists, then copies scene and position into the current hero, and saves last
 * so that the file includes them.
 */
#include "events/DialogueSaveGame.h"

#include "events/WaitForSecondsNoTimeScale.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/scene/Engine.h"
#include "platform/scene/SceneManager.h"
#include "state/GameDataHolder.h"
#include "state/SaveError.h"

namespace halvik {

Routine DialogueSaveGame::Run() {
  co_await DialogueItem::Run();
  Vec2 position(0, 0);
  for (;;) {
    Entity* player = Engine::FindWithTag("Player");
    Rigidbody2D* body = player ? player->GetComponent<Rigidbody2D>() : nullptr;
    if (body) position = body->position();
    // The wait ignores the time scale, so a paused game does not stall the save. It also runs on
    // the pass that found the body, so the saved position is the one read just before it.
    co_await WaitForSecondsNoTimeScale(Time::unscaledDeltaTime);
    if (body) break;
  }
  Hero& hero = GameDataHolder::instance.GetCurrentHero();
  hero.currentScene = SceneManager::ActiveSceneName();
  hero.currentPosition = position;
  // A failed write is reported and the event goes on: the slot on disk is left whole.
  try {
    GameDataHolder::SaveFile(GameDataHolder::fileID);
  } catch (const SaveError& e) {
    Log::Error(std::string("The game could not be saved: ") + e.what());
  }
  completed = true;
}

void DialogueSaveGame::DrawEditor(EditorGui& gui) { gui.Label("This thing has no parameters."); }

}  // namespace halvik
