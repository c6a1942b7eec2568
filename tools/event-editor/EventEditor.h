#pragma once
// The event editor's window contents: the file bar (path, Open, Save), the list of lines with
// their display text, the buttons that add, insert, delete and move commands of any type, and
// the selected command's editor fields.
#include "ImGuiEditorGui.h"
#include "events/EventDocument.h"

#include <string>

namespace halvik {

class EventEditor {
 public:
  // Opens `path` when given; a file that does not read leaves an empty event and the error.
  explicit EventEditor(const std::string& path = "");
  void Draw();  // one frame of the whole window
  bool Open(const std::string& path);
  bool Save();

  EventDocument document;
  int selected = -1;
  std::string status;  // the last message: saved, opened, or what went wrong

 private:
  void DrawFileBar();
  void DrawLineList();
  void DrawFields();
  ImGuiEditorGui gui_;
  std::string pathField_;
  int newType_ = 0;
};

}  // namespace halvik
