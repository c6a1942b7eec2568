// The area settings: the persistent root made once, the key counter, the no-weapons rule,
// the music, the opening event per hero and its wait for a running event, the enemy pools.
#include "world/BoilerRoot.h"
#include "world/MusicForStory.h"
#include "world/PlayMusic.h"
#include "world/SceneVars.h"
#include "WorldTestSupport.h"

#include "enemies/Enemy.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Time.h"
#include "platform/render/Camera.h"
#include "state/VarsDB.h"

namespace halvik::test {
namespace {

class SceneVarsTest : public WorldFixture {
 protected:
  // An area with the settings; `withRoot` puts the test root in the scene first.
  SceneVars* MakeArea(bool withRoot = true) {
    if (withRoot) root = Prefabs::Instantiate("TestRoot", Vec3(0));
    Entity* e = Engine::CreateEntity("SceneSettings");
    return e->AddComponent<SceneVars>();
  }
  static int Which() { return int(DialogueHandler::GetVar("%which")); }
  // Steps until the opening event has run (or `frames` pass).
  void RunEvents(int frames = 30) {
    for (int i = 0; i < frames; ++i) Step();
  }
  Entity* root = nullptr;
};

struct OpeningCase {
  const char* what;
  bool main, corwin, nessa;
  int hero;      // currentHero
  int expected;  // %which: 1 main, 2 Corwin's, 3 Nessa's, 0 none
};

TEST_F(SceneVarsTest, OpeningEventIsChosenPerHero) {
  const OpeningCase cases[] = {
      {"only Corwin's file, Nessa plays", false, true, false, 0, 0},
      {"only Corwin's file, Corwin plays", false, true, false, 1, 2},
      {"main and Nessa's, Nessa plays", true, false, true, 0, 3},
      {"main and Nessa's, Corwin plays", true, false, true, 1, 1},
      {"main and Nessa's, Nessa with company (2)", true, false, true, 2, 3},
      {"main and Nessa's, Corwin with company (3)", true, false, true, 3, 1},
      {"all three, Corwin plays", true, true, true, 1, 2},
      {"none", false, false, false, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Engine::Reset();
    SetUp();
    SetHero(c.hero);
    SceneVars* area = MakeArea();
    if (c.main) area->dialogueOnMain = MarkEvent("main", 1);
    if (c.corwin) area->dialogueOnMainCorwin = MarkEvent("corwin", 2);
    if (c.nessa) area->dialogueOnMainNessa = MarkEvent("nessa", 3);
    RunEvents();
    EXPECT_EQ(Which(), c.expected);
    EXPECT_FALSE(DialogueHandler::IS_RUNNING);
  }
}

TEST_F(SceneVarsTest, OpeningEventReadsTheHeroWhenItStartsNotAtAreaStart) {
  SetHero(0);
  SceneVars* area = MakeArea();
  area->dialogueOnMainNessa = MarkEvent("nessa", 3);
  area->dialogueOnMainCorwin = MarkEvent("corwin", 2);
  Step();  // Start: the routine waits a frame's worth of real time first
  SetHero(1);
  RunEvents();
  EXPECT_EQ(Which(), 2);
}

TEST_F(SceneVarsTest, OpeningEventWaitsForTheRunningEventAndStartsRightAfterIt) {
  SceneVars* area = MakeArea();
  area->dialogueOnMain = MarkEvent("main", 1);
  Step();
  auto* runner = Engine::FindObjectOfType<DialogueHandler>();
  ASSERT_NE(runner, nullptr);
  runner->StartEvent(WaitEvent("teleport stand-in", 0.5f));
  ASSERT_TRUE(DialogueHandler::IS_RUNNING);

  int endedAt = -1, startedAt = -1;
  for (int i = 0; i < 120 && startedAt < 0; ++i) {
    const bool wasRunning = DialogueHandler::IS_RUNNING;
    Step();
    if (wasRunning && !DialogueHandler::IS_RUNNING && endedAt < 0) endedAt = Time::frameCount;
    if (endedAt > 0 && DialogueHandler::IS_RUNNING && startedAt < 0) startedAt = Time::frameCount;
    if (endedAt < 0) {
      EXPECT_EQ(Which(), 0) << "the opening event started while another ran";
    }
  }
  ASSERT_GT(endedAt, 0);
  ASSERT_GT(startedAt, 0);
  EXPECT_EQ(startedAt, endedAt + 1);
  RunEvents();
  EXPECT_EQ(Which(), 1);
}

// Counts its starts: the main routine runs once the enemy stops waiting.
class StartProbe : public Enemy {
 public:
  int starts = 0;
  void OnEnemyStart() override { ++starts; }
};

// A slot continued from the title loads its area with no event running: the area's enemies
// must still wait for its opening event, as they do behind a teleport.
TEST_F(SceneVarsTest, EnemiesOfAnAreaLoadedWithoutAnEventWaitForItsOpeningEvent) {
  for (bool opening : {true, false}) {
    SCOPED_TRACE(opening ? "with an opening event" : "without one");
    Engine::Reset();
    root = Prefabs::Instantiate("TestRoot", Vec3(0));
    // As an area loads: its settings first, then the objects on the map.
    Engine::BeginBuild();
    Entity* settings = Engine::CreateEntity("SceneSettings");
    if (opening) settings->AddComponent<SceneVars>()->dialogueOnMain = WaitEvent("opening", 0.5f);
    else settings->AddComponent<SceneVars>();
    Engine::EndBuild(settings);
    auto* boss = Engine::CreateEntity("Boss")->AddComponent<StartProbe>();
    if (!opening) {
      EXPECT_EQ(boss->starts, 1) << "nothing to wait for: the enemy starts at once";
      continue;
    }
    bool ran = false;
    for (int i = 0; i < 120 && !(ran && !DialogueHandler::IS_RUNNING); ++i) {
      EXPECT_EQ(boss->starts, 0) << "frame " << i << ": the enemy started before its area's opening event ended";
      Step();
      ran = ran || DialogueHandler::IS_RUNNING;
    }
    ASSERT_TRUE(ran) << "the opening event never started";
    Step(2);
    EXPECT_EQ(boss->starts, 1);
  }
}

TEST_F(SceneVarsTest, PersistentRootIsMadeOnceAndKeepsItsStartTime) {
  SceneVars* first = MakeArea(false);
  first->boilerplateConstant = PrefabRef{"TestRoot"};
  StepSeconds(0.5f);
  ASSERT_EQ(Engine::FindObjectsOfType<BoilerRoot>().size(), 1u);
  const float start = BoilerRoot::START_TIME;
  EXPECT_NEAR(start, 1.0f / 60.0f, 1e-4f);  // made in the first frame's start step
  Entity* kept = &Engine::FindObjectOfType<BoilerRoot>()->entity();
  EXPECT_TRUE(kept->dontDestroyOnLoad);

  // A second area starting later finds the root and makes none.
  Engine::Destroy(&first->entity());
  Step();
  SceneVars* second = MakeArea(false);
  second->boilerplateConstant = PrefabRef{"TestRoot"};
  StepSeconds(0.5f);
  EXPECT_EQ(Engine::FindObjectsOfType<BoilerRoot>().size(), 1u);
  EXPECT_EQ(&Engine::FindObjectOfType<BoilerRoot>()->entity(), kept);
  EXPECT_FLOAT_EQ(BoilerRoot::START_TIME, start);

  BoilerRoot::DestroyMe();
  Step();
  EXPECT_EQ(Engine::FindObjectOfType<BoilerRoot>(), nullptr);
}

TEST_F(SceneVarsTest, KeyCounterFollowsTheRecordEveryFrame) {
  GameDataHolder::instance.gameVars[4] = 2;
  SceneVars* area = MakeArea();
  area->keyNameVar = "%keys_Goblin";
  Step();
  EXPECT_EQ(SceneVars::keyVarID, 4);
  EXPECT_EQ(SceneVars::keyCount, 2);
  GameDataHolder::instance.gameVars[4] = 3;  // a key picked up anywhere
  Step();
  EXPECT_EQ(SceneVars::keyCount, 3);
}

TEST_F(SceneVarsTest, AreaWithoutOrWithAnUnknownKeyVariableHasNoKeys) {
  for (const char* name : {"", "%keys_Nowhere"}) {
    SCOPED_TRACE(name);
    Engine::Reset();
    SetUp();
    SceneVars::keyVarID = 7;
    SceneVars::keyCount = 5;
    SceneVars* area = MakeArea();
    area->keyNameVar = name;
    Step();
    EXPECT_EQ(SceneVars::keyVarID, -1);
    EXPECT_EQ(SceneVars::keyCount, 0);
  }
}

TEST_F(SceneVarsTest, NoWeaponsIsCopiedFromTheAreaThatStartedLast) {
  SceneVars* area = MakeArea();
  area->noWeapons = true;
  Step();
  EXPECT_TRUE(SceneVars::NoWeapons);
  Engine::Destroy(&area->entity());
  Step();
  Engine::CreateEntity("Next area")->AddComponent<SceneVars>();
  Step();
  EXPECT_FALSE(SceneVars::NoWeapons);
}

TEST_F(SceneVarsTest, EnemyPoolsAreKeyedByIndexWithTwentyEach) {
  SceneVars* area = MakeArea();
  area->enemyPoolPrefabs = {PrefabRef{"EnemyA"}, PrefabRef{"EnemyB"}, PrefabRef{"EnemyC"}};
  Step();
  for (const char* key : {"Enemy0", "Enemy1", "Enemy2"}) {
    ASSERT_TRUE(GameObjectPool::HasPool(key)) << key;
    EXPECT_EQ(GameObjectPool::gameObjectPool.find(key)->second.size(), 20u) << key;
  }
  EXPECT_EQ(GameObjectPool::gameObjectPool.find("Enemy1")->second.front()->name, "EnemyB");
  EXPECT_FALSE(GameObjectPool::HasPool("Enemy3"));
}

TEST_F(SceneVarsTest, AreaMusicPlaysAndComesBackAfterTheBoss) {
  auto town = AudioClip::Silent("Music_Town", 4);
  auto boss = AudioClip::Silent("Music_Boss", 4);
  SceneVars* area = MakeArea();
  area->sceneMusic = town;
  Step();
  auto* music = SceneVars::MainCameraMusic();
  ASSERT_NE(music, nullptr);
  EXPECT_EQ(PlayMusic::lastSongName, "Music_Town");
  EXPECT_TRUE(Log::Contains("Music: Music_Town"));

  area->entity().SendMessage("PlayMusic", boss);  // a boss fight locks the screen
  EXPECT_EQ(PlayMusic::lastSongName, "Music_Boss");
  area->entity().SendMessage("PlayMusic");  // the boss dies
  EXPECT_EQ(PlayMusic::lastSongName, "Music_Town");
  EXPECT_TRUE(music->srcs[size_t(music->lastSrcID)]->isPlaying());
}

TEST_F(SceneVarsTest, AreaWithoutMusicLeavesTheSongPlaying) {
  SceneVars* area = MakeArea();
  Step();
  auto* music = SceneVars::MainCameraMusic();
  ASSERT_NE(music, nullptr);
  music->PlaySong(AudioClip::Silent("Music_WorldMap", 4));
  const int src = music->lastSrcID;
  area->PlayMusic(nullptr);
  EXPECT_EQ(PlayMusic::lastSongName, "Music_WorldMap");
  EXPECT_EQ(music->lastSrcID, src);
  EXPECT_TRUE(music->srcs[size_t(src)]->isPlaying());
}

// The healed woods' theme: the area's music while the story lies in the range, from the first
// frame and as soon as a story event moves it there; what a boss's end brings back.
TEST_F(SceneVarsTest, MusicForStoryGivesTheAreaItsThemeWhileTheStoryLiesInRange) {
  for (int story : {1, 3}) {
    Engine::Reset();
    SetUp();
    VarsDB::instance.SetVarValue("%story", story);
    SceneVars* area = MakeArea();
    area->sceneMusic = AudioClip::Silent("Music_BurningWoods", 4);
    Entity* e = Engine::CreateEntity("StoryMusic");
    e->SetActive(false);  // woken with its fields set, as a map object is
    auto* healed = e->AddComponent<MusicForStory>();
    healed->from = 2;
    healed->music = AudioClip::Silent("Music_Village", 4);
    e->SetActive(true);
    Step();
    EXPECT_EQ(PlayMusic::lastSongName, story < 2 ? "Music_BurningWoods" : "Music_Village") << story;
    EXPECT_EQ(Log::Contains("Music: Music_BurningWoods"), story < 2) << story;
    VarsDB::instance.SetVarValue("%story", 2);  // the fire is out
    Step();
    EXPECT_EQ(PlayMusic::lastSongName, "Music_Village") << story;
    area->entity().SendMessage("PlayMusic", AudioClip::Silent("Music_Boss", 4));
    area->entity().SendMessage("PlayMusic");  // a boss's end
    EXPECT_EQ(PlayMusic::lastSongName, "Music_Village") << story;
  }
}

}  // namespace
}  // namespace halvik::test
