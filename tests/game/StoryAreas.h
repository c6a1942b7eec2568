#pragma once
// The story's areas loaded in this process, as the game loads them: the real assets, every
// component, a record for the hero who plays there.
#include "game/Registry.h"
#include "platform/core/Resources.h"
#include "platform/input/Input.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Layers.h"
#include "platform/scene/Prefabs.h"
#include "platform/scene/SceneManager.h"
#include "state/GameDataHolder.h"
#include "state/VarsDB.h"
#include "support/EngineTest.h"

#include <map>
#include <string>
#include <utility>
#include <vector>

namespace halvik::test {

// The story's areas and the hero who plays each (0 Nessa, 1 Corwin); the world map with both.
inline const std::vector<std::pair<std::string, std::vector<int>>> kAreas = {
    {"Halvik_House1", {0}}, {"Halvik", {0}},         {"HalvikForest", {0}},  {"HalvikTemple1", {0}},
    {"HalvikTemple2", {0}}, {"HalvikTemple3", {0}},  {"CastleValdric1", {1}}, {"GoblinCastle1", {1}},
    {"GoblinCastle2", {1}}, {"GoblinCastle3", {1}},  {"FrozenLand1", {0}},   {"FrozenLand2", {0}},
    {"DragonMountain1", {0}}, {"DragonMountain2", {0}}, {"Morrow", {1}},     {"MorrowCave1", {1}},
    {"MorrowCave2", {1}},   {"Ismere1", {1}},        {"Ismere2", {1}},       {"WorldMap", {0, 1}},
};

class StoryAreaTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    Resources::SetRoot(HALVIK_SOURCE_DIR "/assets");
    Prefabs::Clear();
    Layers::Reload();
    RegisterAllComponents();
    Input::Install();
  }
  void TearDown() override {
    GameDataHolder::instance = GameData();
    EngineTest::TearDown();
  }

  // Loads `area` afresh for `hero` (0 Nessa, 1 Corwin) with the story values given.
  static void Begin(const std::string& area, int hero, const std::map<std::string, int>& vars) {
    Engine::Reset();
    Input::Install();
    GameDataHolder::NewFile();
    GameData& r = GameDataHolder::instance;
    r.currentHero = hero;
    (hero % 2 ? r.corwinStats : r.nessaStats).currentScene = area;
    for (const auto& [name, value] : vars) VarsDB::instance.SetVarValue(name, value);
    SceneManager::LoadSceneNow(area);
  }

  // Puts the hero at `at`.
  static void Place(Vec2 at) {
    Entity* player = Engine::FindWithTag("Player");
    ASSERT_NE(player, nullptr);
    player->transform().SetPosition({at.x, at.y, 0});
    if (auto* body = player->GetComponent<Rigidbody2D>()) body->SetPosition(at);
  }
};

}  // namespace halvik::test
