#pragma once
// The save slot's JSON text: the record's saved fields in declared order, no indentation, an
// item identifier as its character code, a float as the shortest text that reads back to it.
//
// Reading is forgiving where it can be and strict where it must be:
// - a member that is missing (or null) takes the value a new record has;
// - values the game could not use are repaired, each repair described in `repairs`;
// - a member of the wrong JSON type, or a number that does not fit its field, refuses the
//   slot with SaveError (NotRecord).
#include "state/GameData.h"

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace halvik {

class SaveFormat {
 public:
  // Upgrade counts past this are set to it: 100 pick-ups and the level-ups' choices stay far
  // below, and the maximum points they give stay inside 32 bits (MP grows by 12% each).
  static constexpr int32_t kMaxUpgrades = 150;

  static std::string ToJson(const GameData& data);

  // `source` names the text in messages (the file path). Throws SaveError (NotJson, NotRecord).
  static GameData FromJson(std::string_view text, const std::string& source,
                           std::vector<std::string>& repairs);

  // Reads a slot file from any path. Throws SaveError (Missing, Unreadable, NotJson, NotRecord).
  static GameData ReadFile(const std::filesystem::path& path, std::vector<std::string>& repairs);
};

}  // namespace halvik
