/*
 * Runs the save-slot rows of the title: listing, playing, deleting, exporting and importing. A
 * row's index is also its slot id, from 0, while the labels count from 1. Before PlayFile or
 * ImportChosen replaces an existing slot file, KeepCopyOfSlot must have kept a copy; if it could
 * not, they do not write. An import is spread over frames: ImportFile notes the slot, Update polls
 * for the chosen file and ImportChosen checks and writes it.
 */
#include "menus/Title_Files.h"

#include "platform/core/DataFolder.h"
#include "platform/core/Files.h"
#include "platform/core/Log.h"
#include "platform/scene/Engine.h"
#include "platform/scene/FieldTable.h"
#include "platform/scene/SceneManager.h"
#include "state/GameDataHolder.h"
#include "state/SaveError.h"
#include "state/VarsDB.h"
#include "menus/MenuSupport.h"
#include "menus/TitleMenu.h"
#include "menus/Title_ConfirmDelete.h"

#include <fmt/format.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>
#include <utility>

namespace halvik {

void Title_Files::Fields(FieldTable<Title_Files>& t) {
  // Read in place, so each row's label references resolve into that row.
  t.Add("filePieces", &Title_Files::filePieces, [](Title_Files& f, const Json& j, FieldContext& ctx) {  // rows, in slot order
    if (!j.is_array()) throw FieldError("expects a list of {\"fileStory\": ..., \"fileID\": ...}");
    // The list gets its full size first, so no later growth moves a row whose references were
    // already read.
    f.filePieces.assign(j.size(), FilePiece{});
    for (size_t i = 0; i < j.size(); ++i) ReadValue(j[i], f.filePieces[i], ctx);
  });
  t.Add("notice", &Title_Files::notice);  // label: how an export or import went; optional
}

bool Title_Files::HandleMessage(std::string_view name, const MessageArg& arg) {
  static const MessageTable<Title_Files> table{
      {"PlayFile", &Title_Files::PlayFile},
      {"DeleteFile", &Title_Files::DeleteFile},
      {"ExportFile", &Title_Files::ExportFile},
      {"ImportFile", &Title_Files::ImportFile},
  };
  return table.Call(*this, name, arg) || Component::HandleMessage(name, arg);
}

void Title_Files::OnEnable() {
  menus::SetText(notice.get(), "");
  ListFiles();
}

void Title_Files::Update() {
  if (importSlot_ < 0) return;
  // importSlot_ goes back to -1 as its value is handed over, so a chosen file is used once and
  // polling rests until the next ImportFile.
  if (std::optional<ChosenFile> file = FileExchange::TakeChosen()) ImportChosen(std::exchange(importSlot_, -1), *file);
}

// The first game variable is the index into the story titles. A slot whose area no longer exists
// keeps its title with a suffix, matching PlayFile, which then restarts the chapter.
std::string Title_Files::StoryTitleOf(int fileID) {
  try {
    // Read without making it current: listing leaves the record alone.
    const GameData data = GameDataHolder::ReadSlot(fileID);
    const int v = data.gameVars[0];
    const auto& titles = VarsDB::instance.storyValues;
    if (v >= 0 && v < int(titles.size())) {
      if (!SceneManager::SceneExists(data.GetCurrentHero().currentScene)) return titles[size_t(v)] + RESTARTS_CHAPTER;
      return titles[size_t(v)];
    }
    Log::Warningf("{}: story value {} has no title", GameDataHolder::SlotFileName(fileID), v);
  } catch (const SaveError& e) {
    // A missing slot is ordinary and stays out of the log. Other failures are logged, yet the row
    // shows the same empty text.
    if (e.Reason() != SaveError::REASON::Missing) Log::Warning(e.what());
  } catch (const std::exception& e) {
    Log::Warning(e.what());
  }
  return EMPTY_FILE;
}

void Title_Files::ListFiles() {
  for (size_t i = 0; i < filePieces.size(); ++i) {
    menus::SetText(filePieces[i].fileID.get(), fmt::format("File {}", i + 1));
    menus::SetText(filePieces[i].fileStory.get(), StoryTitleOf(int(i)));
  }
}

// Age 0 is the newest copy and has no number: ".bak", then ".bak1", ".bak2".
std::string Title_Files::BackupFileName(int fileID, int age) {
  return GameDataHolder::SlotFileName(fileID) + ".bak" + (age > 0 ? std::to_string(age) : "");
}

// Returns true only once the copy is in place; callers must not overwrite the slot on false. With
// three backups, ".bak1" becomes ".bak2", ".bak" becomes ".bak1" and the new copy becomes ".bak",
// so the oldest one drops out.
bool Title_Files::KeepCopyOfSlot(int fileID, std::string_view kind) {
  const std::string slot = GameDataHolder::SlotFileName(fileID);
  const auto fresh = DataFolder::PathOf(BackupFileName(fileID) + ".new");
  auto fail = [&](const std::string& why) {
    // A backup not written whole is not left to be taken for one.
    std::error_code ec;
    std::filesystem::remove(fresh, ec);
    std::filesystem::remove(std::filesystem::path(fresh.string() + ".tmp"), ec);
    Log::Errorf("Could not keep a copy of {} as {}: {}; the slot is left as it is", slot, BackupFileName(fileID), why);
    return false;
  };
  std::string text, error;
  if (!files::ReadBytes(GameDataHolder::SlotPath(fileID), text, &error)) return fail(error);
  std::error_code ec;
  // All backup names are checked before anything moves, so a folder in the way stops the work with
  // the older copies untouched. symlink_status does not follow links, so a link is refused too.
  for (int age = 0; age < kBackups; ++age) {
    const auto path = DataFolder::PathOf(BackupFileName(fileID, age));
    if (std::filesystem::exists(std::filesystem::symlink_status(path, ec)) && !std::filesystem::is_regular_file(std::filesystem::symlink_status(path, ec)))
      return fail(BackupFileName(fileID, age) + " is not a file");
  }
  // Written whole beside the backups first; only then do the older ones move up.
  try {
    files::WriteTextAtomic(fresh, text);
  } catch (const std::exception& e) {
    return fail(e.what());
  }
  // Goes from the oldest down, so each name has been vacated before the next copy takes it. The
  // other way round, ".bak" would overwrite ".bak1" and then be carried on to the end. Gaps in the
  // row are skipped.
  for (int age = kBackups - 1; age > 0; --age) {
    const auto older = DataFolder::PathOf(BackupFileName(fileID, age - 1));
    if (!std::filesystem::exists(older, ec)) continue;
    std::filesystem::rename(older, DataFolder::PathOf(BackupFileName(fileID, age)), ec);
    if (ec) return fail(ec.message());
  }
  std::filesystem::rename(fresh, DataFolder::PathOf(BackupFileName(fileID)), ec);
  if (ec) return fail(ec.message());
  Log::Warningf("Kept a copy of the {} {} as {}", kind, slot, BackupFileName(fileID));
  return true;
}

bool Title_Files::ValidSlot(int id, const char* what) const {
  if (id >= 0 && id < int(filePieces.size())) return true;
  Log::Errorf("{}({}): the title offers slots 0 to {}", what, id, int(filePieces.size()) - 1);
  return false;
}

void Title_Files::PlayFile(int id) {
  if (!ValidSlot(id, "PlayFile")) return;
  try {
    GameDataHolder::LoadFile(id);
  } catch (const SaveError& e) {
    // Tells a slot never used, which simply starts a new game, from a file that is there but does
    // not load and so needs a copy first.
    const bool damaged = e.Reason() != SaveError::REASON::Missing && GameDataHolder::SlotExists(id);
    if (damaged) Log::Warning(e.what());
    GameDataHolder::NewFile();
    // If the copy fails, this save is skipped and the new game starts in memory only.
    if (!damaged || KeepCopyOfSlot(id, "unreadable")) {
      try {
        GameDataHolder::SaveFile(id);
      } catch (const SaveError& w) {
        Log::Error(w.what());
      }
    }
  }
  GameDataHolder::fileID = id;
  Hero& hero = GameDataHolder::instance.GetCurrentHero();
  if (!SceneManager::SceneExists(hero.currentScene)) {
    // A slot that names no area (a member lost, an area renamed) is still a game: it goes on
    // from the start of the hero's chapter.
    const char* start = GameData::ChapterStartOf(GameDataHolder::instance.currentHero);
    Log::Warningf("Slot {} names the area \"{}\", which does not exist; starting at {}", id, hero.currentScene, start);
    hero.currentScene = start;
    hero.currentPosition = {0, 0};
  }
  // A reference, so it sees the chapter start if that was put in above. The check below then
  // catches a start that does not exist either, and the title stays up.
  const std::string& scene = hero.currentScene;
  if (!SceneManager::SceneExists(scene)) {
    Log::Errorf("Slot {} names the area \"{}\", which does not exist", id, scene);
    return;
  }
  SceneManager::LoadScene(scene);
  entity().SetActive(false);
}

// Deletes nothing yet: it notes the slot, then shows the question. Title_ConfirmDelete does the
// rest.
void Title_Files::DeleteFile(int id) {
  Title_ConfirmDelete::fileID = id;
  if (auto* title = Engine::FindObjectOfType<TitleMenu>(true)) title->SetPanelID(2);
}

}  // namespace halvik

namespace halvik {

void Title_Files::Notify(const std::string& text, bool refused) {
  if (refused) Log::Warning(text);
  else Log::Info(text);
  menus::SetText(notice.get(), Log::Printable(text));  // a plain label: the file's name and text show as they are
}

void Title_Files::ExportFile(int id) {
  if (!ValidSlot(id, "ExportFile")) return;
  const std::string row = fmt::format("File {}", id + 1), name = GameDataHolder::SlotFileName(id);
  if (!GameDataHolder::SlotExists(id)) return Notify(fmt::format("{} is empty: there is nothing to export", row), true);
  std::string text;
  try {
    GameDataHolder::ReadSlot(id);  // only a slot that loads goes out
    // The stored text goes out as it is, not rebuilt from the data just read.
    text = DataFolder::ReadText(name);
  } catch (const std::exception& e) {
    return Notify(fmt::format("{} cannot be read, so it is not exported: {}", row, e.what()), true);
  }
  FileExchange::Offer(name, text);
  Notify(fmt::format("Exported {} as {}", row, name), false);
}

void Title_Files::ImportFile(int id) {
  if (!ValidSlot(id, "ImportFile")) return;
  // Only the latest request is remembered: asking for slot 2 while slot 0 still waits sends the
  // chosen file to slot 2.
  importSlot_ = id;
  FileExchange::Request(kMaxImportBytes);
}

// Checks run from cheap to costly: the chooser's error, the size, the parsing, then the backup.
// WriteSlot comes last, so a refusal before it has not touched the slot.
void Title_Files::ImportChosen(int id, const ChosenFile& file) {
  const std::string row = fmt::format("File {}", id + 1);
  auto refuse = [&](const std::string& why) {
    Notify(fmt::format("{} is not imported: {}; {} is unchanged", file.name, why, row), true);
  };
  if (!file.error.empty()) return refuse(file.error);
  if (file.bytes.size() > kMaxImportBytes)
    return refuse(fmt::format("{} bytes, more than a save can be", file.bytes.size()));
  GameData data;
  try {
    data = GameDataHolder::ReadText(file.bytes, file.name);
  } catch (const SaveError& e) {
    return refuse(e.what());
  }
  // The game the slot holds is kept, whatever it is, before the import replaces it.
  if (DataFolder::Exists(GameDataHolder::SlotFileName(id)) && !KeepCopyOfSlot(id, "replaced"))
    return refuse("the game it would replace could not be kept");
  try {
    // Writes the parsed data, not the file's own bytes, so what the reader did not take in is not
    // carried over.
    GameDataHolder::WriteSlot(id, data);
  } catch (const SaveError& e) {
    return refuse(e.what());
  }
  // Redraws the rows so that the imported game's title shows at once.
  ListFiles();
  Notify(fmt::format("Imported {} into {}", file.name, row), false);
}

}  // namespace halvik
