// Encounter regions, the group draw, the battle set-up, world-map walking, healing and the
// encounter start with its terrain lookup.
#include "events/DialogueTeleportActor.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/TileMapData.h"
#include "platform/scene/Tilemap.h"
#include "player/BattleHandler.h"
#include "player/CameraMovement.h"
#include "player/EncounterRegions.h"
#include "player/WorldMapTile.h"
#include "MovementSupport.h"
#include "world/ReturnToWorldMap.h"

#include <set>
#include <nlohmann/json.hpp>

namespace halvik::test {
namespace {

using Holder = EncounterRegions::EncounterHolder;
using T = WorldMapTile::TERRAIN_TYPE;

// A 4 x 2 terrain map: the bottom row Grass, Snow, Water, SnowForest; the top row empty.
const char* kTerrain = R"(<?xml version="1.0" encoding="UTF-8"?>
<map version="1.8" orientation="orthogonal" width="4" height="2" tilewidth="16" tileheight="16" infinite="0">
 <tileset firstgid="1" name="terrain" tilewidth="16" tileheight="16" tilecount="4" columns="4">
  <image source="../tiles/terrain.png" width="64" height="16"/>
  <tile id="0"><properties><property name="terrainType" value="Grass"/></properties></tile>
  <tile id="1"><properties><property name="terrainType" value="Snow"/></properties></tile>
  <tile id="2"><properties><property name="terrainType" value="Water"/></properties></tile>
  <tile id="3"><properties><property name="terrainType" value="SnowForest"/></properties></tile>
 </tileset>
 <layer id="1" name="Terrain" width="4" height="2">
  <data encoding="csv">
0,0,0,0,
1,2,3,4
</data>
 </layer>
</map>)";

class EncounterTest : public MovementFixture {
 protected:
  void SetUp() override {
    MovementFixture::SetUp();
    WorldMapTile::Register();
    SceneManager::LoadSceneNow("Cave");
  }
  void TearDown() override {
    CameraMovement::isWorldMap = false;
    MovementFixture::TearDown();
  }
  // The hero on the world map with an event runner and the terrain, all kept across loads.
  Entity* OnWorldMap(Vec2 at) {
    CameraMovement::isWorldMap = true;
    Entity* p = MakePlayer(at);
    probe = p->AddComponent<DamageProbe>();
    Engine::DontDestroyOnLoad(p);
    runner = MakeRunner();
    Engine::DontDestroyOnLoad(&runner->entity());
    Entity* terrain = Engine::CreateEntity("Terrain");
    terrain->tag = "Terrain";
    terrain->AddComponent<Tilemap>()->map = ParseTileMap(kTerrain, "scenes/Terrain.tmx");
    Engine::DontDestroyOnLoad(terrain);
    Physics();
    return p;
  }
  // Moves the body by `d` between two physics ticks without walking input.
  void Move(Vec2 d) {
    body->SetPosition(body->position() + d);
    Physics();
  }
  DialogueTeleportActor* StartedTeleport() const {
    if (!DialogueHandler::IS_RUNNING || !runner->currentDialogue || runner->currentDialogue->items.empty()) return nullptr;
    return dynamic_cast<DialogueTeleportActor*>(runner->currentDialogue->items[0].get());
  }
  DamageProbe* probe = nullptr;
  DialogueHandler* runner = nullptr;
};

TEST_F(EncounterTest, EveryGroupOfARegionIsDrawnTheLastOneToo) {
  EncounterRegions::CurrentRegion = std::vector<Holder>{{{1}}, {{2}}, {{3}}};
  std::set<int> seen;
  for (int i = 0; i < 300; ++i) {
    auto g = EncounterRegions::GetRandomEncounter();
    ASSERT_EQ(g.size(), 1u);
    seen.insert(g[0]);
  }
  EXPECT_EQ(seen, (std::set<int>{1, 2, 3}));
  EncounterRegions::CurrentRegion = std::vector<Holder>{{{7, -1}}};
  EXPECT_EQ(EncounterRegions::GetRandomEncounter(), (std::vector<int>{7, -1}));
  EncounterRegions::CurrentRegion = std::vector<Holder>{{{4}}, {{5}}};
  seen.clear();
  for (int i = 0; i < 100; ++i) seen.insert(EncounterRegions::GetRandomEncounter()[0]);
  EXPECT_EQ(seen, (std::set<int>{4, 5}));
}

TEST_F(EncounterTest, NoRegionOrAnEmptyOneGivesNoGroup) {
  EXPECT_TRUE(EncounterRegions::GetRandomEncounter().empty());
  EncounterRegions::CurrentRegion = std::vector<Holder>{};
  EXPECT_TRUE(EncounterRegions::GetRandomEncounter().empty());
}

TEST_F(EncounterTest, EnteringARegionMakesItsGroupsCurrentUntilAnotherIsEntered) {
  CameraMovement::isWorldMap = true;
  MakePlayer({0, 0});
  Entity* region = Engine::CreateEntity("Region");
  region->transform().SetPosition({5, 0, 0});
  auto* box = region->AddComponent<BoxCollider2D>();
  box->isTrigger = true;
  box->size = {2, 2};
  auto* enc = region->AddComponent<EncounterRegions>();
  enc->possibleEncounters = {{{0, 1}}};
  Physics();
  EXPECT_FALSE(EncounterRegions::HasCurrentRegion());
  Input::ScriptAxis("Horizontal", 1);
  for (int i = 0; i < 250 && body->position().x < 8; ++i) Physics();
  ASSERT_GE(body->position().x, 8);  // walked through and out again
  ASSERT_TRUE(EncounterRegions::HasCurrentRegion());
  EXPECT_EQ(*EncounterRegions::CurrentRegion, enc->possibleEncounters);
}

TEST_F(EncounterTest, RegionGroupsReadFromDataInBothForms) {
  Entity* e = Engine::CreateEntity("Region");
  FieldContext ctx{"test"};
  auto* enc = static_cast<EncounterRegions*>(
      Prefabs::AddComponent(*e, "EncounterRegions", Json::parse(R"({"possibleEncounters": [[0, -1, 2], {"enemiesInEncounter": [1]}]})"), ctx));
  ASSERT_EQ(enc->possibleEncounters.size(), 2u);
  EXPECT_EQ(enc->possibleEncounters[0].enemiesInEncounter, (std::vector<int>{0, -1, 2}));
  EXPECT_EQ(enc->possibleEncounters[1].enemiesInEncounter, (std::vector<int>{1}));
  EXPECT_THROW(Prefabs::AddComponent(*e, "EncounterRegions", Json::parse(R"({"possibleEncounters": [{"enemies": [1]}]})"), ctx),
               DataError);
}

TEST_F(EncounterTest, BattleSetUpMakesTheGroupAtItsSpawnPoints) {
  EncounterRegions::CurrentRegion = std::vector<Holder>{{{0, -1, 1}}};
  Entity* handler = Engine::CreateEntity("Battle");
  for (int i = 0; i < 3; ++i)
    Engine::CreateEntity("Spawn" + std::to_string(i), handler)->transform().SetPosition({float(4 * i), 1, 0});
  handler->SetActive(false);
  auto* battle = handler->AddComponent<BattleHandler>();
  battle->enemyDatabase = {PrefabRef{"MovementEnemy"}, PrefabRef{"MovementDeath"}};
  Log::ClearCapture();
  handler->SetActive(true);
  std::vector<std::string> lines;
  for (const auto& l : Log::Captured())
    if (l.rfind("Encounter!", 0) == 0) lines.push_back(l);
  EXPECT_EQ(lines, (std::vector<std::string>{"Encounter!0", "Encounter!-1", "Encounter!1"}));
  auto enemies = Engine::FindObjectsOfType<DamageProbe>();
  ASSERT_EQ(enemies.size(), 2u);
  EXPECT_EQ(enemies[0]->entity().name, "MovementEnemy");
  EXPECT_EQ(enemies[0]->transform().position(), Vec3(0, 1, 0));
  EXPECT_EQ(enemies[1]->entity().name, "MovementDeath");
  EXPECT_EQ(enemies[1]->transform().position(), Vec3(8, 1, 0));
  EXPECT_EQ(enemies[0]->entity().parent(), nullptr);  // made in the area, not under the handler
}

// The hero comes from the world map, where it may have stood right over a spawn point: the
// set-up puts it at the arrival before any enemy is made, so each starts its spawn point's
// distance away.
TEST_F(EncounterTest, TheHeroStandsAtTheArrivalBeforeTheEnemiesAreMade) {
  Entity* hero = MakePlayer({9, 0.5f});
  EncounterRegions::CurrentRegion = std::vector<Holder>{{{0, 0}}};
  Entity* handler = Engine::CreateEntity("Battle");
  Engine::CreateEntity("Spawn0", handler)->transform().SetPosition({9, 0.5f, 0});
  Engine::CreateEntity("Spawn1", handler)->transform().SetPosition({13, 4.5f, 0});
  handler->SetActive(false);
  handler->AddComponent<BattleHandler>()->enemyDatabase = {PrefabRef{"MovementEnemy"}};
  handler->SetActive(true);
  EXPECT_EQ(hero->transform().position(), Vec3(0, 0, 0));
  EXPECT_EQ(body->position(), Vec2(0, 0));
  auto enemies = Engine::FindObjectsOfType<DamageProbe>();
  ASSERT_EQ(enemies.size(), 2u);
  for (auto* e : enemies) EXPECT_GE(glm::length(Vec2(e->transform().position())), 9.0f);
}

TEST_F(EncounterTest, BattleSetUpFromATemplateMakesEachEnemyOnce) {
  EncounterRegions::CurrentRegion = std::vector<Holder>{{{1, 0, -1}}};
  Log::ClearCapture();
  ASSERT_NE(Prefabs::Instantiate("MovementBattle", Vec3(10, 0, 0)), nullptr);
  Step();
  EXPECT_EQ(Log::Count("Encounter!"), 3);
  auto enemies = Engine::FindObjectsOfType<DamageProbe>();
  ASSERT_EQ(enemies.size(), 2u);
  EXPECT_EQ(enemies[0]->transform().position(), Vec3(11, 0, 0));
  EXPECT_EQ(enemies[1]->transform().position(), Vec3(12, 0, 0));
  // The same when the battle area's map makes it.
  Log::ClearCapture();
  SceneManager::LoadSceneNow("MovementBattleArea");
  Step();
  EXPECT_EQ(Log::Count("Encounter!"), 3);
  EXPECT_EQ(Engine::FindObjectsOfType<DamageProbe>().size(), 2u);
}

// The arena says it is clear once the last of its enemies has fallen, and only then, once.
TEST_F(EncounterTest, TheBattleIsWonWhenTheLastEnemyFalls) {
  EncounterRegions::CurrentRegion = std::vector<Holder>{{{0, -1, 1}}};
  Log::ClearCapture();
  ASSERT_NE(Prefabs::Instantiate("MovementBattle", Vec3(10, 0, 0)), nullptr);
  Step();
  auto enemies = Engine::FindObjectsOfType<DamageProbe>();
  ASSERT_EQ(enemies.size(), 2u);
  enemies[0]->entity().SetActive(false);
  Step(3);
  EXPECT_FALSE(Log::Contains("Battle won")) << "one enemy still stands";
  enemies[1]->entity().SetActive(false);
  Step(3);
  EXPECT_EQ(Log::Count("Battle won"), 1);
  // A group of no enemies is a clear arena from the start.
  EncounterRegions::CurrentRegion = std::vector<Holder>{{{-1, -1}}};
  Log::ClearCapture();
  ASSERT_NE(Prefabs::Instantiate("MovementBattle", Vec3(10, 0, 0)), nullptr);
  Step();
  EXPECT_EQ(Log::Count("Battle won"), 1);
}

TEST_F(EncounterTest, GroupsThatDoNotFitTheAreaAreReportedNotACrash) {
  Entity* handler = Engine::CreateEntity("Battle");
  Engine::CreateEntity("Spawn0", handler);
  handler->SetActive(false);
  auto* battle = handler->AddComponent<BattleHandler>();
  battle->enemyDatabase = {PrefabRef{"MovementEnemy"}};
  EncounterRegions::CurrentRegion = std::vector<Holder>{{{5, 0}}};
  Log::ClearCapture();
  handler->SetActive(true);
  EXPECT_TRUE(Engine::FindObjectsOfType<DamageProbe>().empty());
  EXPECT_TRUE(Log::Contains("not in the enemy database"));
  EXPECT_TRUE(Log::Contains("has no spawn point"));
}

TEST_F(EncounterTest, WorldMapWalkingByAxesIsUnnormalisedAndWithoutGravity) {
  OnWorldMap({0.5f, 0.5f});
  Input::ScriptAxis("Horizontal", 1);
  Input::ScriptAxis("Vertical", 1);
  Physics();
  EXPECT_EQ(body->velocity(), Vec2(2, 2));
  EXPECT_EQ(body->gravityScale(), 0);
  EXPECT_TRUE(movement->colliderWmap->enabled());
  EXPECT_FALSE(movement->colliderSideScroll->enabled());
  EXPECT_TRUE(anim->GetBool("Walking"));
  EXPECT_TRUE(rend->flipX);
  Input::ScriptAxis("Horizontal", -1);
  Input::ScriptAxis("Vertical", 0);
  Physics();
  EXPECT_FALSE(rend->flipX);
  Input::ScriptAxis("Horizontal", 0);
  Physics();
  EXPECT_FALSE(anim->GetBool("Walking"));
  EXPECT_FALSE(rend->flipX);  // standing still leaves the facing
}

TEST_F(EncounterTest, PointerAwayFromTheCentreWalksThatWay) {
  OnWorldMap({0.5f, 0.5f});
  const glm::vec2 screen = Input::ScreenSize();
  struct Case {
    glm::vec2 at;  // fraction of the screen
    float axis;
    Vec2 velocity;
  };
  for (Case c : {Case{{0.9f, 0.5f}, 0, {2, 0}}, Case{{0.2f, 0.8f}, 0, {-2, 2}}, Case{{0.55f, 0.45f}, 0.5f, {1, 0}},
                 Case{{0.5f, 0.1f}, 1, {2, -2}}}) {
    Input::ScriptAxis("Horizontal", c.axis);
    Input::ScriptPointer(true, c.at * screen);
    Physics();
    EXPECT_NEAR(body->velocity().x, c.velocity.x, 1e-4f) << c.at.x << "," << c.at.y;
    EXPECT_NEAR(body->velocity().y, c.velocity.y, 1e-4f) << c.at.x << "," << c.at.y;
  }
  Input::ScriptPointer(false, {0, 0});
}

TEST_F(EncounterTest, WalkingHealsATwentiethPerUnitAndIsRefusedAtFullHealth) {
  OnWorldMap({0.5f, 0.5f});
  for (int i = 0; i < 7; ++i) Move({0.5f, 0});  // 3.5 units
  ASSERT_EQ(probe->hits.size(), 3u);
  for (const auto& h : probe->hits) EXPECT_EQ(h.Amount, -5);  // 100 / -20
  EXPECT_NEAR(movement->healStep, 0.5f, 1e-4f);
  EXPECT_EQ(GameDataHolder::instance.GetCurrentHero().minHP, 100);
  // Hurt, the walk heals.
  GameDataHolder::instance.GetCurrentHero().minHP = 50;
  health->damageTimer = 0;
  Move({0.5f, 0});
  EXPECT_EQ(GameDataHolder::instance.GetCurrentHero().minHP, 55);
}

TEST_F(EncounterTest, NoBattleBeforeARegionIsEnteredThenOneAfterEightUnits) {
  OnWorldMap({0.5f, 0.5f});
  for (int i = 0; i < 10; ++i) Move({0.9f, 0});
  for (int i = 0; i < 10; ++i) Move({-0.9f, 0});
  Step();
  EXPECT_FALSE(DialogueHandler::IS_RUNNING);
  EXPECT_GE(movement->encounterSteps, 8);
  EncounterRegions::CurrentRegion = std::vector<Holder>{{{0}}};
  Log::ClearCapture();
  Move({0.1f, 0});
  Step(3);  // the encounter starts by a delayed call
  ASSERT_NE(StartedTeleport(), nullptr);
  EXPECT_EQ(StartedTeleport()->sceneToMoveTo, "BattleGrass");
  EXPECT_EQ(movement->encounterSteps, 0);
  EXPECT_TRUE(Log::Contains("Encounter!  "));
  EXPECT_TRUE(Log::Contains(",Grass"));
}

// The HUD under its registered name, with the area text the encounter clears.
class EncounterHud : public Component {
 public:
  std::string worldMapText = "Halvik";
  static void Fields(FieldTable<EncounterHud>& t) { t.Add("worldMapText", &EncounterHud::worldMapText); }
};

TEST_F(EncounterTest, EncounterHidesTheAreaNameOfTheHud) {
  if (!ComponentRegistry::Has("CameraUI")) ComponentRegistry::Add<EncounterHud>("CameraUI");
  Entity* e = Engine::CreateEntity("HUD");
  auto* hud = dynamic_cast<EncounterHud*>(e->Attach(ComponentRegistry::Find("CameraUI")->make()));
  ASSERT_NE(hud, nullptr);
  OnWorldMap({0.5f, 0.5f});
  EncounterRegions::CurrentRegion = std::vector<Holder>{{{0}}};
  for (int i = 0; i < 7; ++i) Move({1, 0});
  EXPECT_EQ(hud->worldMapText, "Halvik");
  Move({1.1f, 0});
  EXPECT_EQ(hud->worldMapText, "");
}

TEST_F(EncounterTest, SnowCarriesTheHeroToTheSnowBattleBehindTheSwordAndShield) {
  OnWorldMap({1.6f, 0.3f});
  EncounterRegions::CurrentRegion = std::vector<Holder>{{{0}}};
  movement->encounterSteps = 8;
  movement->ToBattle();
  ASSERT_NE(StartedTeleport(), nullptr);
  EXPECT_EQ(StartedTeleport()->sceneToMoveTo, "BattleSnow");
  EXPECT_EQ(StartedTeleport()->trans, DialogueTeleportActor::TRANSITION_TYPE::SwordShield);
  EXPECT_EQ(StartedTeleport()->positionToMoveTo, Vec3(0));
  EXPECT_EQ(PlayerMovement::CurrentTerrain, T::Snow);
  EXPECT_NEAR(ReturnToWorldMap::savePos.x, 1.6f, 1e-4f);
  EXPECT_NEAR(ReturnToWorldMap::savePos.y, 0.3f, 1e-4f);
  EXPECT_EQ(ReturnToWorldMap::savePos.z, 0);
  EXPECT_TRUE(Log::Contains("Encounter!  8,Snow"));
  // A second call while the event runs does nothing.
  movement->ToBattle();
  StepUntil([] { return !DialogueHandler::IS_RUNNING; });
  EXPECT_EQ(SceneManager::ActiveSceneName(), "BattleSnow");
  EXPECT_NEAR(body->position().x, 0, 1e-4f);
  EXPECT_NEAR(body->position().y, 0, 1e-4f);
  EXPECT_EQ(GameDataHolder::instance.GetCurrentHero().currentScene, "BattleSnow");
}

TEST_F(EncounterTest, WaterAndSnowyForestBringNoBattle) {
  for (float x : {2.5f, 3.5f}) {
    Engine::Reset();
    SetUp();
    OnWorldMap({x, 0.5f});
    EncounterRegions::CurrentRegion = std::vector<Holder>{{{0}}};
    movement->encounterSteps = 8;
    movement->ToBattle();
    ASSERT_NE(StartedTeleport(), nullptr) << x;
    EXPECT_EQ(StartedTeleport()->sceneToMoveTo, "") << x;
    StepUntil([] { return !DialogueHandler::IS_RUNNING; });
    EXPECT_EQ(SceneManager::ActiveSceneName(), "Cave") << x;
    EXPECT_EQ(movement->encounterSteps, 0) << x;
  }
}

TEST_F(EncounterTest, NoTerrainTileUnderTheHeroMeansNoBattle) {
  OnWorldMap({0.5f, 1.5f});  // the empty top row
  EncounterRegions::CurrentRegion = std::vector<Holder>{{{0}}};
  movement->encounterSteps = 9;
  Log::ClearCapture();
  movement->ToBattle();
  EXPECT_FALSE(DialogueHandler::IS_RUNNING);
  EXPECT_TRUE(Log::Contains("has no terrain tile; no battle."));
  EXPECT_EQ(movement->encounterSteps, 0);
  // The other calls scheduled on the same walk find the count spent and stay quiet.
  Log::ClearCapture();
  movement->ToBattle();
  EXPECT_FALSE(Log::Contains("no terrain tile"));
}

TEST_F(EncounterTest, DuringAnEventTheWorldMapHeroHoldsStillAndCountsNothing) {
  OnWorldMap({0.5f, 0.5f});
  movement->encounterSteps = 5;
  movement->healStep = 0.7f;
  DialogueHandler::IS_RUNNING = true;
  Input::ScriptAxis("Horizontal", 1);
  Move({0.5f, 0});
  EXPECT_EQ(body->velocity(), Vec2(0, 0));
  EXPECT_EQ(movement->encounterSteps, 0);
  EXPECT_EQ(movement->healStep, 0);
  EXPECT_NEAR(movement->lastPos.x, 1.0f, 1e-4f);
  DialogueHandler::IS_RUNNING = false;
}

// The world library's area settings and way back, which this test executable does not link:
// their data fields only, so the shipped battle area loads.
class TripSceneVars : public Component {
 public:
  std::string boilerplateConstant;
  std::string sceneMusic;
  static void Fields(FieldTable<TripSceneVars>& t) {
    t.Add("boilerplateConstant", &TripSceneVars::boilerplateConstant);
    t.Add("sceneMusic", &TripSceneVars::sceneMusic);
  }
};
class TripReturnToWorldMap : public Component {
 public:
  Vec3 position{0, 0, 0};
  bool useSavePos = false;
  static void Fields(FieldTable<TripReturnToWorldMap>& t) {
    t.Add("position", &TripReturnToWorldMap::position);
    t.Add("useSavePos", &TripReturnToWorldMap::useSavePos);
  }
};

// The sky's scroller: the battle area's sky turns, nothing here looks at it.
class TripSkyScroller : public Component {
 public:
  float layer1StartingSpeed = 0, layer2StartingSpeed = 0;
  static void Fields(FieldTable<TripSkyScroller>& t) {
    t.Add("layer1StartingSpeed", &TripSkyScroller::layer1StartingSpeed);
    t.Add("layer2StartingSpeed", &TripSkyScroller::layer2StartingSpeed);
  }
};

// The whole trip on the shipped assets: the test world map's plains region, eight units of
// walking, the sword-and-shield load of the grassland battle area and its set-up.
class EncounterTripTest : public MovementFixture {
 protected:
  void SetUp() override {
    MovementFixture::SetUp();
    SetRoot(HALVIK_SOURCE_DIR "/assets");
    Layers::Reload();
    WorldMapTile::Register();
    // Registering again replaces whatever stand-in another test left under these names.
    ComponentRegistry::Add<TripSceneVars>("SceneVars");
    ComponentRegistry::Add<TripReturnToWorldMap>("ReturnToWorldMap");
    ComponentRegistry::Add<TripSkyScroller>("LayeredSkymaskScroller");
  }
  // The persistent root as the hero brings it into an area, from the shipped templates this
  // program can make (the menus' components are not in it): the hero at the test world map's
  // start, the camera and the event runner.
  static Entity* TravellingRoot() {
    Entity* root = Engine::CreateEntity("PlayerTestRoot");
    root->AddComponent<MovementBoilerRoot>();
    PrefabRef{"Player"}.Instantiate({8, 10.5f, 0}, Quat(1, 0, 0, 0), root);
    PrefabRef{"MainCamera"}.Instantiate({8, 10.5f, -10}, Quat(1, 0, 0, 0), root);
    PrefabRef{"DialogueRunner"}.Instantiate(Vec3(0), Quat(1, 0, 0, 0), root);
    return root;
  }
  static int Heroes() {
    int n = 0;
    for (auto* m : Engine::FindObjectsOfType<PlayerMovement>()) n += m->entity().activeInHierarchy() ? 1 : 0;
    return n;
  }
};

// The map makes no hero of its own: its area settings name the root to make when none came
// along, so loading it again after a trip keeps the one hero there is.
TEST_F(EncounterTripTest, TheTestWorldMapKeepsTheOneHeroThatArrives) {
  TravellingRoot();
  SceneManager::LoadSceneNow("TestWorldMap");
  Step(2);
  EXPECT_EQ(Heroes(), 1);
  auto settings = Engine::FindObjectsOfType<TripSceneVars>();
  ASSERT_EQ(settings.size(), 1u);
  EXPECT_EQ(settings[0]->boilerplateConstant, "PlayerTestRoot");
  EncounterRegions::CurrentRegion = std::vector<Holder>{{{-1, -1, -1}}};  // no enemies in this program
  SceneManager::LoadSceneNow("BattleGrass");
  Step(2);
  SceneManager::LoadSceneNow("TestWorldMap");
  Step(2);
  EXPECT_EQ(Heroes(), 1);
  EXPECT_EQ(Engine::FindObjectsOfType<DialogueHandler>().size(), 1u);
  EXPECT_EQ(Engine::FindObjectsOfType<CameraMovement>().size(), 1u);
}

// Every battle area's spawn points lie more than two units from where the hero arrives.
TEST_F(EncounterTripTest, NoSpawnPointOfABattleAreaIsNearTheHerosArrival) {
  for (const char* scene : {"BattleGrass", "BattleDesert", "BattleForest", "BattleSnow"}) {
    EncounterRegions::CurrentRegion = std::vector<Holder>{{{-1, -1, -1}}};
    SceneManager::LoadSceneNow(scene);
    auto handlers = Engine::FindObjectsOfType<BattleHandler>();
    ASSERT_EQ(handlers.size(), 1u) << scene;
    const Vec3 arrival = handlers[0]->transform().position();
    EXPECT_EQ(arrival, Vec3(0, 0, 0)) << scene;  // where an encounter brings the hero
    ASSERT_FALSE(handlers[0]->entity().children().empty()) << scene;
    for (Entity* spawn : handlers[0]->entity().children())
      EXPECT_GT(glm::length(Vec2(spawn->transform().position() - arrival)), 2.0f) << scene << " " << spawn->name;
  }
}

TEST_F(EncounterTripTest, TestWorldMapToBattleGrass) {
  Random::InitState(7);
  TravellingRoot();
  SceneManager::LoadSceneNow("TestWorldMap");
  // The root keeps the hero, the camera and the event runner across loads.
  Entity* player = Engine::FindWithTag("Player");
  ASSERT_NE(player, nullptr);
  ASSERT_NE(Engine::FindWithTag("MainCamera"), nullptr);
  ASSERT_NE(Engine::FindObjectOfType<DialogueHandler>(), nullptr);
  EXPECT_TRUE(CameraMovement::isWorldMap);
  auto* rigid = player->GetComponent<Rigidbody2D>();
  const Vec2 start = rigid->position();
  Input::ScriptAxis("Horizontal", 1);
  int frames = 0;
  while (!DialogueHandler::IS_RUNNING && frames < 600) {
    Step();
    ++frames;
  }
  ASSERT_TRUE(DialogueHandler::IS_RUNNING);
  ASSERT_TRUE(EncounterRegions::HasCurrentRegion());
  EXPECT_EQ(EncounterRegions::CurrentRegion->size(), 3u);  // the plains' groups
  // The enemies' own components are not in this test program: draw only empty spawn points.
  EncounterRegions::CurrentRegion = std::vector<Holder>{{{-1, -1, -1}}};
  EXPECT_GE(rigid->position().x - start.x, 8);
  EXPECT_LT(rigid->position().x - start.x, 8.6f);
  EXPECT_EQ(PlayerMovement::CurrentTerrain, T::Grass);
  EXPECT_NEAR(ReturnToWorldMap::savePos.x, rigid->position().x, 0.1f);
  Input::ScriptAxis("Horizontal", 0);
  StepUntil([] { return !DialogueHandler::IS_RUNNING; });
  EXPECT_EQ(SceneManager::ActiveSceneName(), "BattleGrass");
  EXPECT_FALSE(CameraMovement::isWorldMap);
  EXPECT_TRUE(Log::Contains("Bork"));
  EXPECT_EQ(Log::Count("Encounter!-1"), 3);  // the battle set-up ran in the new area
  // Side view again: gravity and the side collider; the hero lands in the battle area.
  StepSeconds(1);
  EXPECT_FLOAT_EQ(rigid->gravityScale(), 6);
  EXPECT_NEAR(rigid->position().x, 0, 0.1f);
  EXPECT_NEAR(rigid->position().y, 0, 0.1f);  // standing on the arena floor at the origin
}

// Encounter calls that outlive the world map: one still scheduled when the area changed, and
// one arriving by name in the battle area with the count standing at an encounter. Neither
// starts anything there.
TEST_F(EncounterTripTest, EncounterCallsThatOutliveTheWorldMapStartNothingInTheBattleArea) {
  Random::InitState(7);
  TravellingRoot();
  SceneManager::LoadSceneNow("TestWorldMap");
  Entity* player = Engine::FindWithTag("Player");
  ASSERT_NE(player, nullptr);
  auto* movement = player->GetComponent<PlayerMovement>();
  Input::ScriptAxis("Horizontal", 1);
  ASSERT_TRUE(StepUntil([] { return DialogueHandler::IS_RUNNING; }, 600));
  Input::ScriptAxis("Horizontal", 0);
  EncounterRegions::CurrentRegion = std::vector<Holder>{{{-1, -1, -1}}};
  movement->Invoke("ToBattle", 1.5f);  // due well after the trip
  ASSERT_TRUE(movement->IsInvoking("ToBattle"));
  StepUntil([] { return !DialogueHandler::IS_RUNNING; });
  ASSERT_EQ(SceneManager::ActiveSceneName(), "BattleGrass");
  EXPECT_FALSE(movement->IsInvoking("ToBattle"));
  const Vec3 saved = ReturnToWorldMap::savePos;

  movement->encounterSteps = PlayerMovement::STEPS_TO_ENCOUNTER;
  player->SendMessage("ToBattle");
  StepSeconds(2);
  EXPECT_FALSE(Log::Contains("no terrain tile"));
  EXPECT_EQ(Log::Count("Encounter!  "), 1);
  EXPECT_FALSE(DialogueHandler::IS_RUNNING);
  EXPECT_EQ(SceneManager::ActiveSceneName(), "BattleGrass");
  EXPECT_EQ(ReturnToWorldMap::savePos, saved);
}

}  // namespace
}  // namespace halvik::test
