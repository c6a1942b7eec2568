// PlayerMovement, what the hero grows and loses: experience and gold with the level-up, death
// and the way back to the title, and the chapter changes that switch heroes.
#include "player/PlayerMovement.h"

#include "events/DialogueHandler.h"
#include "events/DialogueTeleportActor.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/scene/SceneManager.h"
#include "player/GameObjectPool.h"
#include "state/GameDataHolder.h"
#include "state/PlayFlags.h"

#include <fmt/format.h>

#include <string>

namespace halvik {

void PlayerMovement::AddXP(int xp, int goldOnDeath) {
  const Vec3 pos = transform().position();
  if (xp > 0)
    if (Entity* text = GameObjectPool::GetInstance("DMG", pos + Vec3(-2, 0, 0), Quat(1, 0, 0, 0)))
      text->SendMessage("ShowText", std::string("<color=yellow>+" + std::to_string(xp) + " EXP"));
  if (goldOnDeath > 0)
    if (Entity* text = GameObjectPool::GetInstance("DMG", pos + Vec3(2, 0, 0), Quat(1, 0, 0, 0)))
      text->SendMessage("ShowText", std::string("<color=orange>+" + std::to_string(goldOnDeath) + " Gold"));
  Hero& hero = GameDataHolder::instance.GetCurrentHero();
  hero.gold += goldOnDeath;
  hero.XP += xp;
  // One level per gain at most: what is left over waits for the next gain.
  if (hero.XP >= 100) {
    hero.XP -= 100;
    hero.level += 1;
    Log::Info(fmt::format("Level up to {}", hero.level));
    if (levelUpPanel) levelUpPanel->SetActive(true);
  }
}

void PlayerMovement::OnDeath() {
  // Hits keep arriving during the second before the title; one return is enough.
  if (returningToTitle_) return;
  returningToTitle_ = true;
  GameObjectPool::GetInstance("Ded", transform().position(), Quat(1, 0, 0, 0));
  StartRoutine(ReturnToTitle());
}

Routine PlayerMovement::ReturnToTitle() {
  float t = 1;
  flags::lockPauseMenu = true;
  while (t > 0) {
    if (SpriteRenderer* r = Rend()) r->color = Color(r->color.r, r->color.g, r->color.b, 0);
    t -= Time::deltaTime;
    co_await WaitForEndOfFrame();
  }
  flags::lockPauseMenu = false;
  returningToTitle_ = false;
  SceneManager::LoadScene("Title");
}

void PlayerMovement::Chapter2() {
  Log::Info("Start chapter 2.");
  StartRoutine(RoutineNewChapter(1, "CastleValdric1", Vec3(0, 0, 0)));
}

void PlayerMovement::Chapter3() { StartRoutine(RoutineNewChapter(0, "WorldMap", Vec3(-2.5f, 8, 0))); }

void PlayerMovement::Chapter4() { StartRoutine(RoutineNewChapter(1, "WorldMap", Vec3(0, 0, 0))); }

void PlayerMovement::Chapter5() { SceneManager::LoadScene("EndOfBeta"); }

Routine PlayerMovement::RoutineNewChapter(int heroID, std::string sceneName, Vec3 position) {
  while (DialogueHandler::IS_RUNNING) co_await WaitForEndOfFrame();
  GameData& record = GameDataHolder::instance;
  Hero& hero = heroID == 1 ? record.corwinStats : record.nessaStats;
  hero.currentScene = sceneName;
  hero.currentPosition = {position.x, position.y};
  record.currentHero = heroID;
  DialogueTeleportActor::StartAsEvent({DialogueTeleportActor::ToArea(sceneName, position, DialogueTeleportActor::TRANSITION_TYPE::Instant)},
                                      "Chapter change");
}

}  // namespace halvik
