// The game binary plays the test areas from input scripts: walking, jumping and both hands in
// side view, walking into an encounter on the test world map. Skipped when the binary has not
// been built next to the tests.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

namespace fs = std::filesystem;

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
    if (!dir.empty()) fs::remove_all(dir, ec);
  }
  // Runs a scene with a script; the exit status, the log in `log`.
  int Run(const std::string& scene, const std::string& script, const std::vector<std::string>& expect) {
    std::string cmd = "cd '" + dir.string() + "' && '" + exe.string() + "' --headless --seed 5 --scene " + scene +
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

}  // namespace
