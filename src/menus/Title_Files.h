#pragma once
// The title's save-slot list. Every time the panel is shown it lists each slot: "File N" and
// the slot's story title, or "Empty file" for a slot that is missing, unreadable, not a record
// or past the story titles. Playing a slot loads its record, or makes and saves a new one, and
// enters the area the current hero's record names.
//
// A slot whose file exists but cannot be read is copied to "file" + N + ".dat.bak" before the
// new record replaces it, so a damaged save is never lost for good; the three last copies are
// kept (".bak" the newest, then ".bak1", ".bak2"). A slot whose area does not exist plays from
// its hero's chapter start, and its row says so.
//
// Data fields:
//   "filePieces"  [{"fileStory": {"entity": path}, "fileID": {"entity": path}}, ...] one per
//                 slot, in slot order; their number is the number of slots offered
//
// Button bindings: "PlayFile" (int slot), "DeleteFile" (int slot).
#include "platform/scene/Component.h"
#include "platform/scene/FieldTypes.h"
#include "menus/FilePiece.h"

#include <string>
#include <vector>

namespace halvik {

class Title_Files : public Component {
 public:
  std::vector<FilePiece> filePieces;

  static constexpr const char* EMPTY_FILE = "Empty file";
  static constexpr const char* RESTARTS_CHAPTER = " (from the chapter start)";
  static constexpr int kBackups = 3;

  static void Fields(FieldTable<Title_Files>& t);
  bool HandleMessage(std::string_view name, const MessageArg& arg) override;
  void OnEnable() override;

  // Fills every row from the slots on disk.
  void ListFiles();
  void PlayFile(int id);
  void DeleteFile(int id);

  // What a slot's row reads: its story title, or "Empty file".
  static std::string StoryTitleOf(int fileID);
  // "file" + N + ".dat.bak": where an unreadable slot is kept before it is replaced; older
  // copies are ".bak1" and ".bak2".
  static std::string BackupFileName(int fileID, int age = 0);

 private:
  // Copies an unreadable slot beside itself; false (logged) when the copy failed.
  static bool KeepDamagedSlot(int fileID);
};

}  // namespace halvik
