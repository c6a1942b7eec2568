#include "menus/Title_Files.h"

#include "platform/core/DataFolder.h"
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

namespace halvik {

void Title_Files::Fields(FieldTable<Title_Files>& t) {
  // Read in place, so each row's label references resolve into that row.
  t.Add("filePieces", [](Title_Files& f, const Json& j, FieldContext& ctx) {  // rows, in slot order
    if (!j.is_array()) throw FieldError("expects a list of {\"fileStory\": ..., \"fileID\": ...}");
    f.filePieces.assign(j.size(), FilePiece{});
    for (size_t i = 0; i < j.size(); ++i) ReadValue(j[i], f.filePieces[i], ctx);
  });
}

bool Title_Files::HandleMessage(std::string_view name, const MessageArg& arg) {
  static const MessageTable<Title_Files> table{
      {"PlayFile", &Title_Files::PlayFile},
      {"DeleteFile", &Title_Files::DeleteFile},
  };
  return table.Call(*this, name, arg) || Component::HandleMessage(name, arg);
}

void Title_Files::OnEnable() { ListFiles(); }

std::string Title_Files::StoryTitleOf(int fileID) {
  try {
    // Read without making it current: listing leaves the record alone.
    const GameData data = GameDataHolder::ReadSlot(fileID);
    const int v = data.gameVars[0];
    const auto& titles = VarsDB::instance.storyValues;
    if (v >= 0 && v < int(titles.size())) return titles[size_t(v)];
    Log::Warningf("{}: story value {} has no title", GameDataHolder::SlotFileName(fileID), v);
  } catch (const SaveError& e) {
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

std::string Title_Files::BackupFileName(int fileID) { return GameDataHolder::SlotFileName(fileID) + ".bak"; }

bool Title_Files::KeepDamagedSlot(int fileID) {
  std::error_code ec;
  const auto from = GameDataHolder::SlotPath(fileID);
  const auto to = DataFolder::PathOf(BackupFileName(fileID));
  std::filesystem::copy_file(from, to, std::filesystem::copy_options::overwrite_existing, ec);
  if (ec) {
    Log::Errorf("Could not keep a copy of {} as {}: {}; the slot is left as it is", GameDataHolder::SlotFileName(fileID),
                BackupFileName(fileID), ec.message());
    return false;
  }
  Log::Warningf("Kept a copy of the unreadable {} as {}", GameDataHolder::SlotFileName(fileID), BackupFileName(fileID));
  return true;
}

void Title_Files::PlayFile(int id) {
  if (id < 0 || id >= int(filePieces.size())) {
    Log::Errorf("PlayFile({}): the title offers slots 0 to {}", id, int(filePieces.size()) - 1);
    return;
  }
  try {
    GameDataHolder::LoadFile(id);
  } catch (const SaveError& e) {
    const bool damaged = e.Reason() != SaveError::REASON::Missing && GameDataHolder::SlotExists(id);
    if (damaged) Log::Warning(e.what());
    GameDataHolder::NewFile();
    if (!damaged || KeepDamagedSlot(id)) {
      try {
        GameDataHolder::SaveFile(id);
      } catch (const SaveError& w) {
        Log::Error(w.what());
      }
    }
  }
  GameDataHolder::fileID = id;
  const std::string& scene = GameDataHolder::instance.GetCurrentHero().currentScene;
  if (!SceneManager::SceneExists(scene)) {
    Log::Errorf("Slot {} names the area \"{}\", which does not exist", id, scene);
    return;
  }
  SceneManager::LoadScene(scene);
  entity().SetActive(false);
}

void Title_Files::DeleteFile(int id) {
  Title_ConfirmDelete::fileID = id;
  if (auto* title = Engine::FindObjectOfType<TitleMenu>(true)) title->SetPanelID(2);
}

}  // namespace halvik
