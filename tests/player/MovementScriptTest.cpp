// The game binary plays the test areas from input scripts: walking, jumping and both hands in
// side view, walking into an encounter on the test world map and winning the battle. Skipped
// when the binary has not been built next to the tests. Screenshots go to the run's temporary
// folder, kept when a test fails.
#include "state/GameDataHolder.h"
#include "state/SaveFormat.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <map>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using halvik::GameData;
using halvik::GameDataHolder;
using halvik::Hero;
using halvik::SaveFormat;

class MovementScriptTest : public ::testing::Test {
 protected:
  void SetUp() override {
    exe = fs::path(HALVIK_BINARY_DIR) / "halvik";
    if (!fs::exists(exe)) GTEST_SKIP() << "no game binary at " << exe;
    dir = fs::temp_directory_path() / ("halvik-movement-script-" + std::to_string(::getpid()));
    fs::create_directories(dir);
  }
  void TearDown() override {
    std::error_code ec;
    if (!dir.empty() && !HasFailure()) fs::remove_all(dir, ec);
  }
  // Runs a scene with a script; the exit status, the log in `log`.
  int Run(const std::string& scene, const std::string& script, const std::vector<std::string>& expect) {
    std::string cmd = "cd '" + dir.string() + "' && '" + exe.string() + "' --headless --seed 5 --extra-assets '" HALVIK_TEST_ASSETS "' --scene " + scene +
                      " --data-dir '" + dir.string() + "' --script '" + HALVIK_SOURCE_DIR +
                      "/tests/player/MovementFixtures/scripts/" + script + "' --log '" + (dir / "log.txt").string() + "'";
    for (const auto& e : expect) cmd += " --expect-log '" + e + "'";
    cmd += " > /dev/null 2>&1";
    int status = std::system(cmd.c_str());
    std::ifstream in(dir / "log.txt");
    std::stringstream ss;
    ss << in.rdbuf();
    log = ss.str();
    return status;
  }
  // The log's lines without their "[frame time] " stamps.
  std::vector<std::string> Lines() const {
    std::vector<std::string> out;
    std::istringstream in(log);
    for (std::string line; std::getline(in, line);) {
      const size_t stamp = line.rfind('[', 0) == 0 ? line.find("] ") : std::string::npos;
      out.push_back(stamp == std::string::npos ? line : line.substr(stamp + 2));
    }
    return out;
  }
  int Count(const std::string& text) const {
    int n = 0;
    for (size_t at = log.find(text); at != std::string::npos; at = log.find(text, at + 1)) ++n;
    return n;
  }
  static nlohmann::json Asset(const std::string& path) {
    std::ifstream in(std::string(HALVIK_SOURCE_DIR) + "/assets/" + path);
    return nlohmann::json::parse(in, nullptr, false);
  }
  static const nlohmann::json* ComponentWith(const nlohmann::json& prefab, const char* key) {
    for (const auto& c : prefab["components"])
      if (c.contains(key)) return &c;
    return nullptr;
  }
  fs::path exe, dir;
  std::string log;
};

TEST_F(MovementScriptTest, WalksJumpsAndSwingsInTheSideViewTestArea) {
  EXPECT_EQ(Run("PlayerTest", "PlayerTestWalk.txt", {"Scene loaded: PlayerTest", "Item IDS: A,0", "Mult: 1"}), 0) << log;
  for (const char* shot : {"player-start.png", "player-walking.png", "player-jump.png", "player-swing.png", "player-punch.png"})
    EXPECT_TRUE(fs::exists(dir / shot) || log.find(std::string("Screenshot saved: ") + shot) != std::string::npos) << shot;
  EXPECT_EQ(log.find("error"), std::string::npos) << log;
}

TEST_F(MovementScriptTest, WalksIntoAnEncounterAndFightsInTheBattleArea) {
  EXPECT_EQ(Run("TestWorldMap", "TestWorldMapWalk.txt",
                {"Scene loaded: TestWorldMap", "Encounter!  ", ",Grass", "Bork", "Scene loaded: BattleGrass", "Mult: 1"}),
            0)
      << log;
  EXPECT_NE(log.find("Persistent root made"), std::string::npos);
  EXPECT_EQ(log.find("error"), std::string::npos) << log;
}

// The whole random battle: the walk into the encounter, the group the grassland battle drew,
// each of its enemies beaten with the sword, their reward in the saved record as the enemies'
// rule pays it (experience less the hero's level, gold), and the hero back on the world map
// where the encounter began, still with the one persistent root.
TEST_F(MovementScriptTest, WinsARandomBattleFromTheTestWorldMap) {
  ASSERT_EQ(Run("TestWorldMap", "TestWorldMapBattle.txt",
                {"Encounter!  ", "Scene loaded: BattleGrass", "Scene loaded: WorldMap", "Saved file0.dat"}),
            0)
      << log;
  const std::vector<std::string> lines = Lines();
  std::vector<int> group;
  float steps = -1;
  std::map<std::string, int> dealt;  // damage by enemy name
  const std::regex drawn(R"(Encounter!(-?\d+))"), started(R"(Encounter!  ([0-9.]+),Grass)"),
      hit(R"(Damaging (\S+) for (-?\d+) HP)");
  for (const auto& line : lines) {
    std::smatch m;
    if (std::regex_match(line, m, drawn)) group.push_back(std::stoi(m[1]));
    if (std::regex_match(line, m, started)) steps = std::stof(m[1]);
    if (std::regex_match(line, m, hit)) dealt[m[1]] += std::stoi(m[2]);
  }
  ASSERT_EQ(group.size(), 3u) << log;  // one entry per spawn point
  ASSERT_GT(steps, 0) << log;

  // Every enemy of the group took at least its hit points; each pays on its death.
  const auto setup = Asset("prefabs/BattleGrassSetup.json");
  const auto* handler = ComponentWith(setup, "enemyDatabase");
  ASSERT_NE(handler, nullptr);
  const GameData fresh;  // a run started on a scene plays a new record
  const Hero& before = fresh.nessaStats;
  int xp = 0, gold = 0, enemies = 0;
  for (int g : group) {
    if (g < 0) continue;
    ++enemies;
    const auto prefab = Asset("prefabs/" + (*handler)["enemyDatabase"][size_t(g)].get<std::string>() + ".json");
    const std::string name = prefab["name"];
    const auto* health = ComponentWith(prefab, "maxHealth");
    ASSERT_NE(health, nullptr) << name;
    EXPECT_GE(dealt[name], (*health)["maxHealth"].get<int>()) << name << " was not beaten\n" << log;
    const auto* kind = ComponentWith(prefab, "goldOnDeath");
    const int enemyXP = kind && kind->contains("xp") ? (*kind)["xp"].get<int>() : 2;  // the enemy base's own values
    const int paid = enemyXP - before.level;
    xp += paid < 1 ? 0 : paid;
    gold += kind ? (*kind)["goldOnDeath"].get<int>() : 1;
  }
  ASSERT_GT(enemies, 0);

  std::vector<std::string> repairs;
  const GameData slot = SaveFormat::ReadFile(dir / GameDataHolder::SlotFileName(0), repairs);
  const Hero& nessa = slot.nessaStats;
  EXPECT_EQ(nessa.level, before.level);  // no level-up: the rebate stayed the same throughout
  EXPECT_EQ(nessa.XP, before.XP + xp);
  EXPECT_EQ(nessa.gold, before.gold + gold);
  EXPECT_GT(nessa.minHP, 0);

  // The way back leads to the world map, to where the encounter began: the root's start plus
  // the steps walked along the script's heading (2, 1), give or take the step of the last tick.
  EXPECT_EQ(nessa.currentScene, "WorldMap");
  const auto root = Asset("test/prefabs/PlayerTestRoot.json");
  const auto& start = root["children"][0]["position"];
  const float len = std::sqrt(5.0f);
  EXPECT_NEAR(nessa.currentPosition.x, start[0].get<float>() + steps * 2 / len, 0.1f);
  EXPECT_NEAR(nessa.currentPosition.y, start[1].get<float>() + steps * 1 / len, 0.1f);

  EXPECT_EQ(Count("Persistent root made"), 1) << log;
  EXPECT_EQ(log.find("error"), std::string::npos) << log;
  for (const char* shot : {"battle-encounter.png", "battle-goblin.png", "battle-won.png", "map-back.png", "map-saved.png"})
    EXPECT_TRUE(fs::exists(dir / shot)) << shot;
}

}  // namespace
