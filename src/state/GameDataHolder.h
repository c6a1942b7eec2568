#pragma once
// The current game record and the numbered save slots ("file" + number + ".dat" in the data
// folder). Every slot operation that fails throws SaveError and leaves `instance` as it was.
#include "state/GameData.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace halvik {

class GameDataHolder {
 public:
  static GameData instance;  // the current record; a new one until a slot is played
  static int32_t fileID;     // the slot being played, set by the title menu

  static void NewFile();
  static void LoadFile(int fileID);    // repairs are logged as warnings
  static void SaveFile(int fileID);    // atomic: a failed save leaves the old slot whole
  static void WriteSlot(int fileID, const GameData& data);  // the same, for any record
  static void DeleteFile(int fileID);  // a slot with no file is not an error

  // A slot's record without making it current (the title menu's slot list).
  static GameData ReadSlot(int fileID);
  // A record from a slot's text that came from elsewhere (an imported file), checked and
  // repaired as a loaded slot is; `source` names it in messages. Throws SaveError.
  static GameData ReadText(std::string_view text, const std::string& source);
  static bool SlotExists(int fileID);
  static std::string SlotFileName(int fileID);  // "file3.dat"
  static std::filesystem::path SlotPath(int fileID);
};

}  // namespace halvik
