// Long headless play with random input: no crash, no sanitizer report (the suite's sanitizer
// build runs it too), no error in the log, and no creeping memory. The random player presses
// every button, moves both axes and clicks anywhere, so it reaches whatever the screens lead
// to as the game grows.
//
// Play goes in sessions of up to ten minutes, each with its own random player, that start on
// the world map: encounters lead to battles, their rewards or a game over and the title, and
// from there to a new game or the saves the sessions before left. A session that quits early
// is followed by the next. Memory is compared within a session, from its first minute, so
// that like is compared with like: play against play, not the title against an area. The
// test command runs a short form (90 s); HALVIK_SOAK_MINUTES=30 runs the long one,
// HALVIK_SOAK_SEED picks other random players.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <regex>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace halvik {
namespace {

namespace fs = std::filesystem;

double EnvNumber(const char* name, double fallback) {
  const char* v = std::getenv(name);
  return v && *v ? std::atof(v) : fallback;
}

// A random player: an action every 0.05 to 1.2 s, buttons held for a moment, axes left
// where they were pushed, pointer clicks anywhere on a 1280 x 720 screen.
std::string RandomScript(unsigned seed, double seconds) {
  static const char* kButtons[] = {"Jump", "Fire1", "Fire2", "Pause", "Submit", "Cancel"};
  static const char* kAxes[] = {"Horizontal", "Vertical"};
  std::mt19937 random(seed);
  std::uniform_real_distribution<double> gap(0.05, 1.2), hold(0.03, 0.6), axis(-1, 1), x(0, 1280), y(0, 720);
  std::uniform_int_distribution<int> kind(0, 9), button(0, 5), whichAxis(0, 1);
  std::ostringstream out;
  char line[160];
  for (double t = 0.5; t < seconds - 1; t += gap(random)) {
    int k = kind(random);
    if (k < 5) {
      const char* b = kButtons[button(random)];
      std::snprintf(line, sizeof line, "at %.3f press %s\nat %.3f release %s\n", t, b, t + hold(random), b);
    } else if (k < 8) {
      std::snprintf(line, sizeof line, "at %.3f axis %s %.2f\n", t, kAxes[whichAxis(random)], axis(random));
    } else if (k < 9) {
      std::snprintf(line, sizeof line, "at %.3f pointer down %.0f %.0f\nat %.3f pointer up\n", t, x(random), y(random),
                    t + hold(random));
    } else {
      std::snprintf(line, sizeof line, "at %.3f type a\n", t);
    }
    out << line;
  }
  return out.str();
}

struct Session {
  double seconds = 0;        // play time it lasted
  long afterFirstMinute = 0;  // resident kB at 60 s, 0 when it ended sooner
  long last = 0;              // resident kB at the last report
};

// One run of the game from the world map: its log is checked for errors and its memory read.
Session Play(const fs::path& dir, unsigned seed, double seconds) {
  Session s;
  std::ofstream(dir / "input.txt") << RandomScript(seed, seconds);
  // The sanitizer's allocator keeps what is freed in quarantine and in pools of each size, and
  // with its usual settings these alone grow for many minutes while the game's own heap stays
  // flat: a small quarantine (a use soon after a free is still caught) and freed pages given
  // back as an ordinary allocator would.
  std::string asan = "${ASAN_OPTIONS:+$ASAN_OPTIONS:}quarantine_size_mb=1:allocator_release_to_os_interval_ms=100";
  std::string cmd = "env SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy ASAN_OPTIONS=\"" + asan + "\" " +
                    std::string(HALVIK_EXE) + " --headless --scene WorldMap --seed " + std::to_string(seed) +
                    " --seconds " + std::to_string(seconds) + " --log-memory 15 --log - --script " +
                    (dir / "input.txt").string() + " --data-dir " + (dir / "data").string() + " 2>&1";
  SCOPED_TRACE("seed " + std::to_string(seed) + ": " + cmd);
  FILE* pipe = popen(cmd.c_str(), "r");
  if (!pipe) {
    ADD_FAILURE() << "cannot run the game";
    return s;
  }
  std::string out;
  char buffer[4096];
  while (size_t n = fread(buffer, 1, sizeof buffer, pipe)) out.append(buffer, n);
  int status = pclose(pipe);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the game failed or crashed:\n" << out;

  std::vector<std::string> errors;
  std::regex memory(R"(^\[\d+ ([\d.]+)\] Memory: resident (\d+) kB)");
  std::regex stopped(R"(Stopped after \d+ frames \(([\d.]+) s\))");
  std::istringstream in(out);
  for (std::string line; std::getline(in, line);) {
    if (line.find("error: ") != std::string::npos || line.find("Sanitizer") != std::string::npos ||
        line.find("runtime error") != std::string::npos)
      errors.push_back(line);
    std::smatch m;
    if (std::regex_search(line, m, memory)) {
      if (std::stod(m[1]) <= 60.01) s.afterFirstMinute = std::stol(m[2]);
      s.last = std::stol(m[2]);
    }
    if (std::regex_search(line, m, stopped)) s.seconds = std::stod(m[1]);
  }
  EXPECT_TRUE(errors.empty()) << errors.size() << " error lines, the first: " << errors.front();
  EXPECT_GT(s.seconds, 0) << "the run did not stop cleanly:\n" << out;
  if (s.seconds < 60) s.afterFirstMinute = 0;
  return s;
}

TEST(SoakTest, RandomPlayStaysCleanAndFlat) {
  const double minutes = EnvNumber("HALVIK_SOAK_MINUTES", 1.5);
  const unsigned seed = unsigned(EnvNumber("HALVIK_SOAK_SEED", 40));
  fs::path dir = fs::temp_directory_path() / ("halvik-soak-" + std::to_string(::getpid()));
  fs::create_directories(dir / "data");

  double left = minutes * 60;
  int checked = 0;
  for (int session = 0; left > 1 && session < 100 && !HasFailure(); ++session) {
    Session s = Play(dir, seed + unsigned(session), std::min(left, 600.0));
    left -= std::max(s.seconds, 1.0);
    std::printf("session %d: %.0f s played, resident %ld kB after the first minute, %ld kB at the end\n", session,
                s.seconds, s.afterFirstMinute, s.last);
    // Memory after the first minute against the end, in every session that went on past it.
    if (s.afterFirstMinute > 0 && s.seconds >= 75) {
      ++checked;
      EXPECT_LE(double(s.last), double(s.afterFirstMinute) * 1.10)
          << "session " << session << ": resident memory grew from " << s.afterFirstMinute
          << " kB after the first minute to " << s.last << " kB";
    }
  }
  EXPECT_GT(checked, 0) << "no session played long enough to compare its memory (the random player quit "
                           "early each time: try another HALVIK_SOAK_SEED and make it the default)";

  std::error_code ec;
  if (!HasFailure()) fs::remove_all(dir, ec);
}

}  // namespace
}  // namespace halvik
