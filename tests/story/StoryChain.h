// The whole story as a chain of parts: each part starts the real game binary headless on the
// title, plays the slot that the part before it saved (the first one starts a new game) with an
// input script from tests/story/run/, and leaves its data folder for the next part. The parts
// are ctest fixtures of each other, so a failure names the part and skips the rest.
#pragma once

#include "e2e/StorySupport.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <optional>
#include <string>

namespace halvik::story {

// What a part's run leaves: its log, the slot it saved, and the figures a player would care about.
struct Part {
  Played played;
  json slot;           // the slot as the part left it
  double seconds = 0;  // play time, from the slot's start to the part's last save
  int deaths = 0;      // returns to the title after the hero fell
  std::string hero;    // "Nessa" or "Corwin", from the slot
  int level = 0;
  int gold = 0;
  // The chain so far, this part included.
  double totalSeconds = 0;
  int totalDeaths = 0;
  json bosses = json::array();  // {"boss", "hero", "level"} for each boss door reached
};

// The folder of one part's run, kept in the build tree for the part after it and the boss fights.
std::filesystem::path PartDir(const std::string& part);

// The slot a part saved, or nothing when that part has not run.
std::optional<json> SavedSlot(const std::string& part);

// "Tazor at Nessa's level 2, ...": the hero's level at each boss door in `bosses`.
std::string BossLevels(const json& bosses);

// Plays `part` (its script is tests/story/run/PART.txt) from the slot that `previous` saved
// ("" for a new game with an empty data folder), for at most `seconds` of game time. A part
// that ends at a boss's door names the boss: the hero's level there joins the figures. Prints
// the part's figures and the chain's.
Part PlayPart(const std::string& part, const std::string& previous, double seconds, const std::string& boss = "");

}  // namespace halvik::story
