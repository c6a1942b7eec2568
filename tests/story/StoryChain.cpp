/*
 * Plays one part of the story in its own game process and works out from the log and save slot how
 * long it took, how often the hero fell and where the hero stands. The parts form a chain through
 * their folders under story-run: a part with a predecessor starts from a copy of that one's slot
 * and adds to the totals in its figures.json, so they have to be played in order. Tests can also
 * pick up a part's finished slot without playing it again.
 */
#include "StoryChain.h"

#include "platform/core/Files.h"

#include <fmt/format.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sys/wait.h>

namespace halvik::story {

namespace {

// The time of a log line "[FRAME SECONDS] text" that starts at `at`.
double LineTime(const std::string& log, size_t at) {
  // Searching backwards from the match finds the newline before it; the log's first line has none,
  // so it starts at 0.
  size_t start = log.rfind('\n', at);
  start = start == std::string::npos ? 0 : start + 1;
  double frame = 0, seconds = 0;
  if (std::sscanf(log.c_str() + start, "[%lf %lf]", &frame, &seconds) != 2) return 0;
  return seconds;
}

size_t Count(const std::string& text, const std::string& what) {
  size_t n = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

// An unreadable file gives null and malformed text gives a discarded value instead of an
// exception, so callers have to check for both.
json ReadJson(const fs::path& file) {
  std::string text;
  if (!files::ReadText(file, text)) return json();
  return json::parse(text, nullptr, false);
}

}  // namespace

std::string BossLevels(const json& bosses) {
  std::string out;
  for (const json& b : bosses)
    out += fmt::format("{}{} at {}'s level {}", out.empty() ? "" : ", ", b["boss"].get<std::string>(),
                       b["hero"].get<std::string>(), b["level"].get<int>());
  return out;
}

fs::path PartDir(const std::string& part) { return fs::path(HALVIK_BINARY_DIR) / "story-run" / part; }

std::optional<json> SavedSlot(const std::string& part) {
  json slot = ReadJson(PartDir(part) / "data" / "file0.dat");
  if (slot.is_discarded() || slot.is_null()) return std::nullopt;
  return slot;
}

Part PlayPart(const std::string& part, const std::string& previous, double seconds, const std::string& boss) {
  const fs::path dir = PartDir(part);
  // Clearing the folder first keeps an earlier run's slot, log or figures from passing for this
  // run's. If the part then fails to start, the next one finds no slot and fails too.
  fs::remove_all(dir);
  fs::create_directories(dir / "data");
  Part out;
  json before = json::object();
  if (!previous.empty()) {
    const fs::path from = PartDir(previous);
    if (!fs::exists(from / "data" / "file0.dat")) {
      ADD_FAILURE() << "part " << previous << " has saved no slot in " << from << "; run the chain from its start";
      return out;
    }
    fs::copy_file(from / "data" / "file0.dat", dir / "data" / "file0.dat");
    before = ReadJson(from / "figures.json");
    // Missing or broken figures restart the totals from zero; value() below would throw on
    // anything but an object.
    if (!before.is_object()) before = json::object();
  }
  const fs::path script = fs::path(HALVIK_SOURCE_DIR) / "tests" / "story" / "run" / (part + ".txt");
  // The part's folder is the working folder, so the script's screenshots land beside its log.
  std::string cmd = "cd " + Quote(dir.string()) + " && timeout 900 " + Quote(HALVIK_EXE) +
                    " --headless --seed 7 --data-dir data --script " + Quote(script.string()) +
                    " --seconds " + fmt::format("{}", seconds) + " --log log.txt >/dev/null 2>err.txt";
  int raw = std::system(cmd.c_str());
  // A shell ended by a signal has no exit code and is reported as -1.
  out.played.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  files::ReadText(dir / "log.txt", out.played.log);
  const std::string& log = out.played.log;

  if (auto slot = SavedSlot(part)) out.slot = *slot;
  // If the run saved nothing, this is still the slot copied from the previous part. An odd
  // currentHero means Corwin, an even or absent one Nessa.
  if (out.slot.is_object()) {
    const bool corwin = out.slot.value("currentHero", 0) % 2 == 1;
    const json& hero = out.slot[corwin ? "corwinStats" : "nessaStats"];
    out.hero = corwin ? "Corwin" : "Nessa";
    out.level = hero.value("level", 0);
    out.gold = hero.value("gold", 0);
  }
  // From the area the slot opened in to the last save: what a player would have played.
  const size_t title = log.find("Scene loaded: Title");
  // Searching from title + 1 steps past the title's own line to the next scene loaded.
  const size_t start = title == std::string::npos ? std::string::npos : log.find("Scene loaded: ", title + 1);
  const size_t saved = log.rfind("Saved file0.dat");
  if (start != std::string::npos && saved != std::string::npos && saved > start)
    out.seconds = LineTime(log, saved) - LineTime(log, start);
  // Every return to the title after the first is a fall, but the one the end screen's credits make.
  out.deaths = int(Count(log, "Scene loaded: Title")) - 1 - int(Count(log, "Credits done"));
  // Three title loads and one finished credits give 3 - 1 - 1 = 1 fall; a log without a title
  // would give -1, hence the floor.
  if (out.deaths < 0) out.deaths = 0;

  out.totalSeconds = before.value("totalSeconds", 0.0) + out.seconds;
  out.totalDeaths = before.value("totalDeaths", 0) + out.deaths;
  if (before.contains("bosses")) out.bosses = before["bosses"];
  // The level is the one in the slot after the part, so it includes any level gained during it.
  if (!boss.empty()) out.bosses.push_back({{"boss", boss}, {"hero", out.hero}, {"level", out.level}});
  std::ofstream(dir / "figures.json") << json{{"seconds", out.seconds},
                                              {"deaths", out.deaths},
                                              {"totalSeconds", out.totalSeconds},
                                              {"totalDeaths", out.totalDeaths},
                                              {"bosses", out.bosses}}
                                             .dump(1);

  const std::string bosses = BossLevels(out.bosses);
  std::printf("[ story    ] %s: %.1f game minutes, %s level %d, %d gold, %d deaths; the story so far: %.1f minutes, "
              "%d deaths%s%s\n",
              part.c_str(), out.seconds / 60, out.hero.c_str(), out.level, out.gold, out.deaths, out.totalSeconds / 60,
              out.totalDeaths, bosses.empty() ? "" : "; bosses: ", bosses.c_str());
  return out;
}

}  // namespace halvik::story
