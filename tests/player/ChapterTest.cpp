// Experience and gold through AddXP, death and the return to the title, chapter changes.
#include "events/DialogueWait.h"
#include "platform/core/Log.h"
#include "platform/scene/SceneManager.h"
#include "MovementSupport.h"
#include "menus/PauseMenu.h"

#include <memory>

namespace halvik::test {
namespace {

class ChapterTest : public MovementFixture {
 protected:
  void SetUp() override {
    MovementFixture::SetUp();
    SceneManager::LoadSceneNow("Cave");
  }
  // A player with the fixture floating text and death effect, kept across loads.
  Entity* Ready() {
    Entity* p = MakePlayer({3, 20});
    body->SetGravityScale(0);
    body->SetBodyType(RigidbodyType2D::Kinematic);
    movement->damageTextPrefab = PrefabRef{"MovementText"};
    movement->deadPrefab = PrefabRef{"MovementDeath"};
    panel = Engine::CreateEntity("LevelUpPanel");
    panel->SetActive(false);
    movement->levelUpPanel = panel;
    movement->InitPoolForWeapons();
    Engine::DontDestroyOnLoad(p);
    return p;
  }
  // Texts shown by the "DMG" copies, with where each copy stands.
  static std::vector<std::pair<std::string, Vec3>> Texts() {
    std::vector<std::pair<std::string, Vec3>> out;
    for (const auto& ref : GameObjectPool::gameObjectPool.at("DMG"))
      for (const auto& t : ref->GetComponent<DamageProbe>()->texts) out.emplace_back(t, ref->transform().position());
    return out;
  }
  // Holds the event runner for `seconds` of real time.
  void HoldEvent(float seconds) {
    if (!runner) {
      runner = MakeRunner();
      Engine::DontDestroyOnLoad(&runner->entity());
    }
    auto wait = std::make_shared<DialogueWait>();
    wait->delay = seconds;
    runner->StartEvent(std::vector<std::shared_ptr<DialogueItem>>{wait});
  }
  Entity* panel = nullptr;
  DialogueHandler* runner = nullptr;
};

TEST_F(ChapterTest, ExperienceAndGoldAsGainedAndOneLevelPerGain) {
  Ready();
  Hero& hero = GameDataHolder::instance.GetCurrentHero();
  hero.XP = 80;
  const int gold = hero.gold;
  Log::ClearCapture();
  movement->AddXP(30, 0);
  EXPECT_EQ(hero.XP, 10);
  EXPECT_EQ(hero.level, 1);
  EXPECT_EQ(Log::Count("Level up to 1"), 1);  // what a script answers the panel by
  EXPECT_EQ(hero.gold, gold);
  EXPECT_TRUE(panel->activeSelf());
  auto texts = Texts();
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_EQ(texts[0].first, "<color=yellow>+30 EXP");
  EXPECT_EQ(texts[0].second, Vec3(1, 20, 0));  // two units left of the hero

  panel->SetActive(false);
  movement->AddXP(0, 5);
  EXPECT_EQ(hero.XP, 10);
  EXPECT_EQ(Log::Count("Level up"), 1);
  EXPECT_EQ(hero.gold, gold + 5);
  EXPECT_FALSE(panel->activeSelf());
  texts = Texts();
  ASSERT_EQ(texts.size(), 2u);
  EXPECT_EQ(texts[1].first, "<color=orange>+5 Gold");
  EXPECT_EQ(texts[1].second, Vec3(5, 20, 0));

  hero.XP = 0;
  movement->AddXP(250, 0);
  EXPECT_EQ(hero.level, 2);
  EXPECT_EQ(hero.XP, 150);
  movement->AddXP(0, 0);  // the next gain of any size gives the next level
  EXPECT_EQ(hero.level, 3);
  EXPECT_EQ(hero.XP, 50);
}

TEST_F(ChapterTest, GainsApplyWithoutFloatingTexts) {
  MakePlayer({0, 20});
  GameObjectPool::gameObjectPool.erase("DMG");
  Hero& hero = GameDataHolder::instance.GetCurrentHero();
  movement->AddXP(40, 7);
  EXPECT_EQ(hero.XP, 40);
  EXPECT_EQ(hero.gold, 27);
}

TEST_F(ChapterTest, DeathShowsTheEffectHidesTheHeroAndReturnsToTitleAfterASecond) {
  Entity* player = Ready();
  Step();
  player->SendMessage("OnDeath");
  player->SendMessage("OnDeath");  // a second hit in the same second changes nothing
  int effects = 0;
  for (const auto& ref : GameObjectPool::gameObjectPool.at("Ded"))
    if (ref->activeSelf()) {
      ++effects;
      EXPECT_EQ(ref->transform().position(), Vec3(3, 20, 0));
    }
  EXPECT_EQ(effects, 1);
  EXPECT_TRUE(PauseMenu::lockPauseMenu);
  StepSeconds(0.5f);
  EXPECT_EQ(rend->color.a, 0);
  EXPECT_EQ(SceneManager::ActiveSceneName(), "Cave");
  StepSeconds(0.6f);
  EXPECT_EQ(SceneManager::ActiveSceneName(), "Title");
  EXPECT_FALSE(PauseMenu::lockPauseMenu);
}

TEST_F(ChapterTest, DeathDuringAnEventStillReturnsToTitle) {
  Entity* player = Ready();
  HoldEvent(5);
  Step();
  player->SendMessage("OnDeath");
  StepSeconds(1.2f);
  EXPECT_TRUE(DialogueHandler::IS_RUNNING);
  EXPECT_EQ(SceneManager::ActiveSceneName(), "Title");
}

TEST_F(ChapterTest, ChapterThreeWaitsForTheEventThenPlaysNessaOnTheWorldMap) {
  Entity* player = Ready();
  GameDataHolder::instance.currentHero = 1;
  HoldEvent(0.5f);
  Step();
  player->SendMessage("Chapter3");
  StepSeconds(0.3f);
  EXPECT_EQ(GameDataHolder::instance.currentHero, 1);
  EXPECT_EQ(SceneManager::ActiveSceneName(), "Cave");
  ASSERT_TRUE(StepUntil([] { return SceneManager::ActiveSceneName() == "WorldMap" && !DialogueHandler::IS_RUNNING; }));
  EXPECT_EQ(GameDataHolder::instance.currentHero, 0);
  EXPECT_EQ(SceneManager::ActiveSceneName(), "WorldMap");
  const Hero& nessa = GameDataHolder::instance.nessaStats;
  EXPECT_EQ(nessa.currentScene, "WorldMap");
  EXPECT_EQ(nessa.currentPosition, glm::vec2(-2.5f, 8));
  EXPECT_NEAR(body->position().x, -2.5f, 1e-4f);
  EXPECT_NEAR(body->position().y, 8, 1e-4f);
}

TEST_F(ChapterTest, ChapterTwoAndFourSwitchToCorwin) {
  struct Case {
    const char* message;
    const char* scene;
    glm::vec2 position;
  };
  for (Case c : {Case{"Chapter2", "CastleValdric1", {0, 0}}, Case{"Chapter4", "WorldMap", {0, 0}}}) {
    Engine::Reset();
    SetUp();
    runner = nullptr;
    Entity* player = Ready();
    runner = MakeRunner();
    Engine::DontDestroyOnLoad(&runner->entity());
    Step();  // the runner has started, as in play
    Log::ClearCapture();
    player->SendMessage(c.message);
    StepUntil([] { return !DialogueHandler::IS_RUNNING && Time::frameCount > 3; });
    EXPECT_EQ(GameDataHolder::instance.currentHero, 1) << c.message;
    EXPECT_EQ(SceneManager::ActiveSceneName(), c.scene) << c.message;
    EXPECT_EQ(GameDataHolder::instance.corwinStats.currentScene, c.scene) << c.message;
    EXPECT_EQ(GameDataHolder::instance.corwinStats.currentPosition, c.position) << c.message;
    EXPECT_EQ(Log::Contains("Start chapter 2."), std::string(c.message) == "Chapter2") << c.message;
  }
}

// A swing at either end of a chapter change: right after the play passed to Corwin, whose
// hand holds another item than Nessa's, and right after the new area became active, before
// the hands' pools come back on their own. Each swing is made, and no pool is missing.
TEST_F(ChapterTest, SwingsAcrossAChapterChangeFindTheirPools) {
  Entity* player = Ready();
  GameDataHolder::instance.corwinStats.items[0] = Item{u'B', 1};
  runner = MakeRunner();
  Engine::DontDestroyOnLoad(&runner->entity());
  Step();
  Log::ClearCapture();
  auto swing = [this] {
    movement->attackHeldDown = 0;
    Input::ScriptAxis("Fire1", 1);
    Physics();
    Input::ScriptAxis("Fire1", 0);
  };
  player->SendMessage("Chapter2");
  ASSERT_EQ(GameDataHolder::instance.currentHero, 1);
  ASSERT_EQ(SceneManager::ActiveSceneName(), "Cave");
  swing();
  ASSERT_EQ(MovementHandProbe::uses.size(), 1u);
  EXPECT_EQ(MovementHandProbe::uses.back().first, "B");

  ASSERT_TRUE(StepUntil([] { return SceneManager::ActiveSceneName() == "CastleValdric1"; }));
  ASSERT_TRUE(movement->IsInvoking("InitPoolForWeapons"));  // the pools are not back yet
  swing();
  ASSERT_EQ(MovementHandProbe::uses.size(), 2u);
  EXPECT_EQ(MovementHandProbe::uses.back().first, "B");
  EXPECT_EQ(MovementHandProbe::uses.back().second.player.get(), player);

  StepUntil([] { return !DialogueHandler::IS_RUNNING; });
  StepSeconds(0.3f);
  swing();
  EXPECT_EQ(MovementHandProbe::uses.size(), 3u);
  EXPECT_EQ(GameObjectPool::gameObjectPool.at("ItemB").size(), 10u);  // made once, not twice
  EXPECT_FALSE(Log::Contains("does not exist"));
  EXPECT_FALSE(Log::Contains("Not enough objects"));
}

TEST_F(ChapterTest, ChapterFiveEndsAtOnceEvenDuringAnEvent) {
  Entity* player = Ready();
  HoldEvent(5);
  Step();
  player->SendMessage("Chapter5");
  Step();
  EXPECT_EQ(SceneManager::ActiveSceneName(), "EndOfBeta");
}

}  // namespace
}  // namespace halvik::test
