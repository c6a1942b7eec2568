// Shared by the story's end-to-end runs: a slot the test writes, the real game binary played
// headless from the title with an input script, and the log it leaves.
#pragma once

#include "RunFolder.h"
#include "platform/core/Files.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdlib>
#include <filesystem>
#include <fmt/format.h>
#include <fstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace halvik::story {

namespace fs = std::filesystem;
using nlohmann::json;

using e2e::Quote;

struct Played {
  int status = -1;
  std::string log;
  // Position of the first log line holding `text` at or after `from`, or npos.
  size_t Find(const std::string& text, size_t from = 0) const { return log.find(text, from); }
  bool Has(const std::string& text) const { return Find(text) != std::string::npos; }
  // True when the texts appear in this order.
  bool InOrder(const std::vector<std::string>& texts) const {
    size_t at = 0;
    for (const auto& t : texts) {
      at = log.find(t, at);
      if (at == std::string::npos) return false;
      at += t.size();
    }
    return true;
  }
};

// A record as a new game makes it, for the test to change before writing it as slot 0.
inline json NewRecord() {
  auto hero = [] {
    json items = json::array();
    items.push_back({{"id", int('A')}, {"count", 1}});
    for (int i = 1; i < 99; ++i) items.push_back({{"id", int('0')}, {"count", 0}});
    return json{{"XP", 0},          {"level", 0},          {"hpUpgrades", 0},
                {"mpUpgrades", 0},  {"minHP", 100},        {"minMP", 20},
                {"gold", 20},       {"handItems", {0, -1}}, {"currentScene", "0"},
                {"currentPosition", {{"x", 0.0}, {"y", 0.0}}}, {"items", items}};
  };
  json r;
  r["nessaStats"] = hero();
  r["nessaStats"]["currentScene"] = "Halvik_House1";
  r["corwinStats"] = hero();
  r["currentHero"] = 0;
  r["gameVars"] = std::vector<int>(100, 0);
  for (const char* flags : {"healthMagicUpgrades", "chests", "locks", "keys"}) r[flags] = std::string(100, '0');
  return r;
}

// Story-variable indexes (the catalogue's order).
enum Var { STORY = 0, TEMPLE_KEYS = 1, WORLD_TUTORIAL = 2, VALDRIC_SUPPLIES = 3, GOBLIN_KEYS = 4, WATER_MSG = 5,
           DRAGON1 = 6, DRAGON2 = 7, MORROW_KEYS = 8, ISMERE_KEYS = 9 };

inline json& Hero(json& r) { return r["currentHero"].get<int>() % 2 ? r["corwinStats"] : r["nessaStats"]; }

inline void Place(json& r, int heroID, const std::string& scene, double x, double y) {
  r["currentHero"] = heroID;
  Hero(r)["currentScene"] = scene;
  Hero(r)["currentPosition"] = {{"x", x}, {"y", y}};
}

// Gives the current hero `count` of `item` in the first free slot and, with `hand`, holds it.
inline void Give(json& r, char item, int count, int hand = -1) {
  auto& items = Hero(r)["items"];
  for (int i = 0; i < 99; ++i)
    if (items[i]["id"] == int('0')) {
      items[i] = {{"id", int(item)}, {"count", count}};
      if (hand >= 0) Hero(r)["handItems"][hand] = i;
      return;
    }
}

class StoryRun : public e2e::RunFolderTest {
 protected:

  void WriteSlot(const json& record) { std::ofstream(dir_ / "data" / "file0.dat") << record.dump(); }

  json ReadSlot() {
    std::string text;
    files::ReadText(dir_ / "data" / "file0.dat", text);
    return json::parse(text, nullptr, false);
  }

  // Runs the game from the title with `script` (the title's first slot is played at once).
  Played Play(const std::string& script, double seconds, const std::vector<std::string>& extra = {}) {
    std::ofstream(dir_ / "script.txt") << "on \"Scene loaded: Title\" +0.5 press Submit\n"
                                       << "at 2 release Submit\n"
                                       << script;
    std::string cmd = "timeout 300 " + Quote(HALVIK_EXE) + " --headless --seed 7 --data-dir " +
                      Quote((dir_ / "data").string()) + " --script " + Quote((dir_ / "script.txt").string()) +
                      " --seconds " + fmt::format("{}", seconds) + " --log " + Quote((dir_ / "log.txt").string());
    for (const auto& a : extra) cmd += " " + Quote(a);
    cmd += " >/dev/null 2>" + Quote((dir_ / "err.txt").string());
    int raw = std::system(cmd.c_str());
    Played r;
    r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    files::ReadText(dir_ / "log.txt", r.log);
    return r;
  }
};

// Lines that repeat an action from `from` to `to` seconds every `step` seconds.
inline std::string Every(double from, double to, double step, const std::string& action) {
  std::string out;
  for (double t = from; t < to; t += step) out += fmt::format("at {:.2f} {}\n", t, action);
  return out;
}

// The blunt player: from `from` seconds on, types to advance dialogue, taps the HUD's area
// button (bottom centre), and with `fight` walks in short steps (so that each enemy in the way
// takes a few swings), swings (Fire1), jumps now and then and, with `cast`, casts (Fire2).
// `legs` turns it round: (time, direction) pairs, direction +1 right, -1 left.
inline std::string Player(double from, double to, bool fight, bool cast = false,
                   const std::vector<std::pair<double, int>>& legs = {{0, 1}}) {
  std::string s = Every(from, to, 0.2, "type x");
  for (double t = from + 0.1; t < to; t += 0.7) s += fmt::format("at {:.2f} pointer down 640 70\nat {:.2f} pointer up\n", t, t + 0.05);
  if (fight) {
    auto dir = [&](double t) {
      int d = 1;
      for (auto [when, where] : legs)
        if (t >= when) d = where;
      return d;
    };
    for (double t = from; t < to; t += 0.8)
      s += fmt::format("at {:.2f} axis Horizontal {}\nat {:.2f} axis Horizontal 0\n", t, dir(t), t + 0.4);
    for (double t = from + 0.45; t < to; t += 0.3) s += fmt::format("at {:.2f} press Fire1\nat {:.2f} release Fire1\n", t, t + 0.1);
    for (double t = from + 0.05; t < to; t += 1.6) s += fmt::format("at {:.2f} press Jump\nat {:.2f} release Jump\n", t, t + 0.35);
  }
  if (cast)
    for (double t = from + 0.5; t < to; t += 1.1) s += fmt::format("at {:.2f} press Fire2\nat {:.2f} release Fire2\n", t, t + 0.1);
  return s;
}

inline const std::string kTalk = "ADDING EVENTTalk (";

}  // namespace halvik::story
