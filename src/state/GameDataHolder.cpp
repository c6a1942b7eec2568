/*
 * Moves whole game records between memory and numbered slot files. Reading goes from a slot's path
 * through SaveFormat, which returns a repaired record and a list of repair lines that are logged
 * here. Writing builds the full text first and then hands it to DataFolder, with a write failure
 * rethrown as SaveError. Reading and writing also work on a record that is not the current one;
 * LoadFile and SaveFile are the versions tied to the current record.
 */
#include "state/GameDataHolder.h"

#include "platform/core/DataFolder.h"
#include "platform/core/Files.h"
#include "platform/core/Log.h"
#include "platform/core/ResetHooks.h"
#include "state/SaveError.h"
#include "state/SaveFormat.h"

#include <fmt/format.h>

namespace halvik {

GameData GameDataHolder::instance;
int32_t GameDataHolder::fileID = 0;

namespace {
// The variable exists for its initialiser, which registers the hook during static initialisation.
const bool registered = RegisterReset([] {
  GameDataHolder::instance = GameData();
  GameDataHolder::fileID = 0;
});
}  // namespace

std::string GameDataHolder::SlotFileName(int fileID) { return fmt::format("file{}.dat", fileID); }

std::filesystem::path GameDataHolder::SlotPath(int fileID) { return DataFolder::PathOf(SlotFileName(fileID)); }

bool GameDataHolder::SlotExists(int fileID) { return DataFolder::Exists(SlotFileName(fileID)); }

// The slot number in fileID stays as it was.
void GameDataHolder::NewFile() { instance = GameData(); }

GameData GameDataHolder::ReadSlot(int fileID) {
  std::vector<std::string> repairs;
  GameData data = SaveFormat::ReadFile(SlotPath(fileID), repairs);
  for (const auto& line : repairs) Log::Warning(line);
  return data;
}

GameData GameDataHolder::ReadText(std::string_view text, const std::string& source) {
  std::vector<std::string> repairs;
  GameData data = SaveFormat::FromJson(text, source, repairs);
  for (const auto& line : repairs) Log::Warning(line);
  return data;
}

void GameDataHolder::LoadFile(int fileID) {
  instance = ReadSlot(fileID);  // assigned only once the whole slot has been read
  Log::Info(fmt::format("Loaded {}", SlotFileName(fileID)));
}

void GameDataHolder::SaveFile(int fileID) { WriteSlot(fileID, instance); }

void GameDataHolder::WriteSlot(int fileID, const GameData& data) {
  std::string text = SaveFormat::ToJson(data);
  try {
    DataFolder::WriteText(SlotFileName(fileID), text);
  } catch (const FileError& e) {
    throw SaveError(SaveError::REASON::WriteFailed, fmt::format("saving {} failed: {}", SlotFileName(fileID), e.what()));
  }
  Log::Info(fmt::format("Saved {}", SlotFileName(fileID)));
}

void GameDataHolder::DeleteFile(int fileID) {
  std::filesystem::path path = SlotPath(fileID);
  std::error_code ec;
  std::filesystem::remove(path, ec);
  // Removing a file that does not exist leaves ec clear, so an empty slot also reaches the log
  // line below.
  if (ec)
    throw SaveError(SaveError::REASON::DeleteFailed, fmt::format("{}: cannot delete: {}", path.string(), ec.message()));
  Log::Info(fmt::format("Deleted {}", SlotFileName(fileID)));
}

}  // namespace halvik
