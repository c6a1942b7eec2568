// The scripted run of the world test areas on the real game binary and assets: enter the
// village and hear its music, take the key, talk to the villager, open the vault door with
// the key, take the treasure and both upgrades, leave through the portal to the world map.
// Screenshots of each step are left in the run's folder when the test fails.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace halvik {
namespace {

namespace fs = std::filesystem;

TEST(WorldRunTest, VillageVaultAndWorldMapPlayThrough) {
  const fs::path exe = fs::path(HALVIK_BINARY_DIR) / "halvik";
  if (!fs::exists(exe)) GTEST_SKIP() << "the game binary is not built: " << exe;
  const fs::path dir = fs::temp_directory_path() / ("halvik-world-run-" + std::to_string(::getpid()));
  fs::create_directories(dir / "data");
  const char* expected[] = {
      "Scene loaded: WorldTest",
      "Music: Music_Village",
      "Key 0 taken: 1 in the area's counter",
      "NPC \"Villager\" talks: assets/test/events/WorldTestVillager.xml",
      "Exit \"Vault Door\": LOCKED",
      "Lock 0 opened with a key",
      "Scene loaded: WorldTestVault",
      "Music: Music_Caves",
      "Treasure 0 opened",
      "HP upgrade 0 taken",
      "MP upgrade 1 taken",
      "Scene loaded: WorldTestWorldMap",
      "Music: Music_WorldMap",
      "Exit \"Vault Cave\": LOCKED",
      "Screenshot saved: world-7-world-map.png",
  };
  std::string cmd = "cd '" + dir.string() + "' && '" + exe.string() +
                    "' --headless --strict --seed 7 --extra-assets '" HALVIK_TEST_ASSETS "' --scene WorldTest --data-dir data --script '" HALVIK_SOURCE_DIR
                    "/tests/world/WorldTestRun.txt' --log run.log";
  for (const char* e : expected) {
    std::string quoted = e;
    for (size_t i = 0; (i = quoted.find('"', i)) != std::string::npos; i += 2) quoted.insert(i, "\\");
    cmd += " --expect-log \"" + quoted + "\"";
  }
  cmd += " > out.txt 2>&1";
  const int status = std::system(cmd.c_str());
  std::ifstream out(dir / "out.txt");
  std::stringstream text;
  text << out.rdbuf();
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << cmd << "\n" << text.str() << "\nlog: " << (dir / "run.log");
  for (int i = 1; i <= 7; ++i) {
    bool found = false;
    for (const auto& entry : fs::directory_iterator(dir))
      if (entry.path().filename().string().rfind("world-" + std::to_string(i) + "-", 0) == 0) found = true;
    EXPECT_TRUE(found) << "screenshot world-" << i << "-*.png";
  }
  // One persistent root for the whole trip through three areas.
  std::ifstream log(dir / "run.log");
  std::stringstream logText;
  logText << log.rdbuf();
  const std::string lines = logText.str();
  size_t roots = 0;
  for (size_t at = lines.find("Persistent root made"); at != std::string::npos; at = lines.find("Persistent root made", at + 1))
    ++roots;
  EXPECT_EQ(roots, 1u);
  if (!HasFailure()) {
    std::error_code ec;
    fs::remove_all(dir, ec);
  }
}

}  // namespace
}  // namespace halvik
