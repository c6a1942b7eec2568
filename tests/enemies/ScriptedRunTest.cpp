// The game binary fights both bosses of the EnemyBosses area and puts out the story flames,
// driven by an input script. Skipped when the binary has not been built. The run works in a
// folder of its own, so the script's screenshot never lands in the build or source tree.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace {

int Count(const std::string& text, const std::string& what) {
  int n = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

TEST(EnemyScriptedRun, FightsBothBossesAndTheFlames) {
  const std::string exe = HALVIK_BINARY_DIR "/halvik";
  if (!std::filesystem::exists(exe)) GTEST_SKIP() << "no game binary at " << exe;
  const auto dir = std::filesystem::temp_directory_path() / ("halvik-enemy-run-" + std::to_string(::getpid()));
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  const std::string cmd = "cd '" + dir.string() + "' && '" + exe +
                          "' --headless --extra-assets '" HALVIK_TEST_ASSETS "' --scene EnemyBosses --seed 1 --script '" HALVIK_SOURCE_DIR
                          "/tests/enemies/scripts/EnemyBosses.txt' --data-dir data --log - 2>&1";
  FILE* p = popen(cmd.c_str(), "r");
  ASSERT_NE(p, nullptr);
  std::string out;
  char buf[4096];
  while (size_t n = fread(buf, 1, sizeof buf, p)) out.append(buf, n);
  const int status = pclose(p);
  EXPECT_EQ(status, 0) << out.substr(out.size() > 2000 ? out.size() - 2000 : 0);
  EXPECT_GE(Count(out, "Damaging Shark for"), 4);
  EXPECT_EQ(Count(out, "Current story: 0"), 3);
  EXPECT_GE(Count(out, "Damaging Dragon for"), 6);
  // Each boss asks for the area's music when it falls (this area has no settings of its own).
  EXPECT_EQ(Count(out, "No area settings to play the area's music"), 2) << "both bosses fell";
  EXPECT_NE(out.find("Screenshot saved: bosses-end.png"), std::string::npos);
  EXPECT_TRUE(std::filesystem::exists(dir / "bosses-end.png")) << "the screenshot goes to the run's own folder";
  std::error_code ec;
  if (!::testing::Test::HasFailure()) std::filesystem::remove_all(dir, ec);
}

}  // namespace
