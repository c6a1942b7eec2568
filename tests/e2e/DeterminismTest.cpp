// The game is a pure function of its seed and its input: two headless runs with the same
// seed and script log the same lines, and a golden digest of one run shows any change to the
// simulation (physics, scene loading, frame order) in review.
//
// When a change to the simulation is intended, the golden test fails and prints the new
// digest: check that the change is the one you meant (run the command it prints twice and
// read the "State at frame" lines), then paste the new value into kGolden below and say so
// in the commit message.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace halvik {
namespace {

namespace fs = std::filesystem;

struct Golden {
  const char* scene;
  int frames;
  const char* digest;  // FNV-1a of the run's log lines, see RunDigest
};
// PhysicsTest: crates falling onto tiles and into a trigger zone; RenderTest: the render
// sample's entities and animations.
constexpr Golden kGolden[] = {
    {"PhysicsTest", 300, "7c25e5758f280178"},
    {"RenderTest", 300, "97664bcc7acf69e3"},
};

// Presses and axes at odd moments, so input handling is in the run whatever the scene holds.
constexpr const char* kScript =
    "at 0.1 axis Horizontal 1\n"
    "at 0.55 press Jump\n"
    "at 0.7 release Jump\n"
    "at 1.3 axis Horizontal -0.5\n"
    "at 2.05 press Fire1\n"
    "at 2.2 release Fire1\n"
    "at 3 axis Horizontal 0\n";

class DeterminismTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("halvik-determinism-" + std::to_string(::getpid()));
    fs::create_directories(dir_ / "data");
    std::ofstream(dir_ / "input.txt") << kScript;
  }
  void TearDown() override {
    std::error_code ec;
    if (!HasFailure()) fs::remove_all(dir_, ec);
  }

  std::string Command(const Golden& g, int run) const {
    return "env SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy timeout 120 " + std::string(HALVIK_EXE) +
           " --headless --extra-assets " HALVIK_TEST_ASSETS " --scene " + g.scene + " --frames " + std::to_string(g.frames) +
           " --seed 20261223 --log-state 10 --log - --script " + (dir_ / "input.txt").string() + " --data-dir " +
           (dir_ / ("data" + std::to_string(run))).string();
  }

  // The run's log lines, less the ones that name this run's folders.
  std::vector<std::string> Run(const Golden& g, int run) {
    std::string cmd = Command(g, run) + " 2>/dev/null";
    FILE* pipe = popen(cmd.c_str(), "r");
    if (!pipe) {
      ADD_FAILURE() << "cannot run " << cmd;
      return {};
    }
    std::string out;
    char buffer[4096];
    while (size_t n = fread(buffer, 1, sizeof buffer, pipe)) out.append(buffer, n);
    int status = pclose(pipe);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << cmd << "\n" << out;
    std::vector<std::string> lines;
    std::istringstream in(out);
    for (std::string line; std::getline(in, line);)
      if (line.find(dir_.string()) == std::string::npos) lines.push_back(line);
    return lines;
  }

  static std::string Digest(const std::vector<std::string>& lines) {
    uint64_t h = 1469598103934665603ull;
    for (const std::string& line : lines)
      for (char c : line + "\n") h = (h ^ static_cast<unsigned char>(c)) * 1099511628211ull;
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(h));
    return text;
  }

  fs::path dir_;
};

TEST_F(DeterminismTest, SameSeedAndScriptGiveTheSameLogTwice) {
  for (const Golden& g : kGolden) {
    SCOPED_TRACE(g.scene);
    std::vector<std::string> first = Run(g, 1), second = Run(g, 2);
    ASSERT_EQ(first.size(), second.size());
    for (size_t i = 0; i < first.size(); ++i) EXPECT_EQ(first[i], second[i]) << "line " << i + 1;
    // The digest lines must follow the simulation, or the golden value guards nothing.
    int states = 0;
    for (const std::string& line : first) states += line.find("State at frame") != std::string::npos;
    EXPECT_EQ(states, g.frames / 10);
  }
}

TEST_F(DeterminismTest, RunMatchesTheGoldenDigest) {
  for (const Golden& g : kGolden) {
    SCOPED_TRACE(g.scene);
    std::vector<std::string> lines = Run(g, 1);
    std::string log;
    for (const std::string& line : lines) log += line + "\n";
    EXPECT_EQ(Digest(lines), g.digest) << "The simulation of " << g.scene << " changed. If that is intended, set its "
                                       << "digest in kGolden (tests/e2e/DeterminismTest.cpp) to the value above.\n"
                                       << "Run: " << Command(g, 1) << "\n"
                                       << log;
  }
}

}  // namespace
}  // namespace halvik
