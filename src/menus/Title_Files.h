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
// Where the platform passes files to and from the player (a browser), a slot can be exported
// (its file as it stands, once it loads) and imported: the chosen file is checked and repaired
// as a loaded slot is, and written into the slot whole, or refused with the slot unchanged;
// the game it replaces is kept as a backup as a damaged slot is. The notice says what happened.
//
// Data fields:
//   "filePieces"  [{"fileStory": {"entity": path}, "fileID": {"entity": path}}, ...] one per
//                 slot, in slot order; their number is the number of slots offered
//   "notice"      {"entity": path} the label that says how an export or import went (optional)
//
// Button bindings: "PlayFile", "DeleteFile", "ExportFile", "ImportFile" (int slot each).
#include "platform/scene/Component.h"
#include "platform/scene/FieldTypes.h"
#include "menus/FilePiece.h"
#include "platform/ui/Label.h"

#include "platform/core/FileExchange.h"

#include <string>
#include <vector>

namespace halvik {

class Title_Files : public Component {
 public:
  std::vector<FilePiece> filePieces;
  Ref<Label> notice;

  static constexpr const char* EMPTY_FILE = "Empty file";
  static constexpr const char* RESTARTS_CHAPTER = " (from the chapter start)";
  static constexpr int kBackups = 3;
  // A slot is a few kilobytes; a larger file is no save (and is not read into memory).
  static constexpr size_t kMaxImportBytes = size_t(1) << 20;

  static void Fields(FieldTable<Title_Files>& t);
  bool HandleMessage(std::string_view name, const MessageArg& arg) override;
  void OnEnable() override;
  void Update() override;  // takes the file the player chose for an import

  // Fills every row from the slots on disk.
  void ListFiles();
  void PlayFile(int id);
  void DeleteFile(int id);
  void ExportFile(int id);
  void ImportFile(int id);  // asks for the file; it arrives on a later frame
  // Checks a chosen file and writes it into slot `id`, or refuses it.
  void ImportChosen(int id, const ChosenFile& file);

  // What a slot's row reads: its story title, or "Empty file".
  static std::string StoryTitleOf(int fileID);
  // "file" + N + ".dat.bak": where an unreadable slot is kept before it is replaced; older
  // copies are ".bak1" and ".bak2".
  static std::string BackupFileName(int fileID, int age = 0);

 private:
  // Copies a slot about to be replaced (`kind`: "unreadable", "replaced") beside itself;
  // false (logged) when the copy failed.
  static bool KeepCopyOfSlot(int fileID, std::string_view kind);
  bool ValidSlot(int id, const char* what) const;
  void Notify(const std::string& text, bool refused);

  int importSlot_ = -1;  // the slot an import waits to fill
};

}  // namespace halvik
