/*
 * Draws the event editor as one window that fills the viewport and turns its clicks into changes
 * to the open document. Each frame runs the file bar first, then the line list, then the fields,
 * so a file opened or a line picked early in the frame is what the later panes show. The panes
 * share the document, the selected index, which is -1 when nothing is selected, and a status
 * message. File errors caught here end up in that message instead of stopping the program.
 */
#include "EventEditor.h"

#include "events/EventFile.h"
#include "platform/core/Files.h"

#include <imgui.h>

namespace halvik {

EventEditor::EventEditor(const std::string& path) {
  if (!path.empty()) {
    // Kept even when opening fails, because Save writes to the path in this field.
    pathField_ = path;
    if (!Open(path)) document.path = path;  // saving writes a fresh file there
  }
}

bool EventEditor::Open(const std::string& path) {
  try {
    // A throw here comes before the assignment, so a failed open keeps the previous document and
    // selection.
    document = EventDocument::Open(path);
    selected = document.size() ? 0 : -1;
    status = "Opened " + path + " (" + std::to_string(document.size()) + " lines)";
    return true;
  } catch (const EventFileError& e) {
    status = e.what();
    return false;
  }
}

bool EventEditor::Save() {
  try {
    document.Save(pathField_);
    status = "Saved " + document.path;
    return true;
  } catch (const FileError& e) {
    status = std::string("Not saved: ") + e.what();
    return false;
  }
}

void EventEditor::Draw() {
  const ImGuiViewport* vp = ImGui::GetMainViewport();
  ImGui::SetNextWindowPos(vp->WorkPos);
  ImGui::SetNextWindowSize(vp->WorkSize);
  ImGui::Begin("Event editor", nullptr,
               ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoSavedSettings);
  DrawFileBar();
  ImGui::Separator();
  // The negative height leaves one row free below both panes for the status text.
  ImGui::BeginChild("lines", ImVec2(ImGui::GetContentRegionAvail().x * 0.42f, -ImGui::GetFrameHeightWithSpacing()), true);
  DrawLineList();
  ImGui::EndChild();
  ImGui::SameLine();
  ImGui::BeginChild("fields", ImVec2(0, -ImGui::GetFrameHeightWithSpacing()), true);
  DrawFields();
  ImGui::EndChild();
  ImGui::TextUnformatted(status.c_str());
  ImGui::End();
}

void EventEditor::DrawFileBar() {
  if (ImGui::Button("Open")) Open(pathField_);
  ImGui::SameLine();
  if (ImGui::Button(document.dirty ? "Save *" : "Save")) Save();
  ImGui::SameLine();
  ImGui::TextUnformatted("File");
  ImGui::SameLine();
  ImGuiEditorGui bar;
  bar.BeginFrame();
  pathField_ = bar.TextField(pathField_);
}

void EventEditor::DrawLineList() {
  auto names = EventFile::TypeNames();
  ImGui::SetNextItemWidth(220);
  if (ImGui::BeginCombo("##type", std::string(names[size_t(newType_)]).c_str())) {
    for (size_t i = 0; i < names.size(); ++i)
      if (ImGui::Selectable(std::string(names[i]).c_str(), int(i) == newType_)) newType_ = int(i);
    ImGui::EndCombo();
  }
  std::string_view type = names[size_t(newType_)];
  ImGui::SameLine();
  if (ImGui::Button("Add")) {
    document.Add(type);
    selected = int(document.size()) - 1;
  }
  ImGui::SameLine();
  // With no selection the command goes in at index 0 and becomes selected; otherwise the selected
  // index stays as it is.
  if (ImGui::Button("Insert") && document.Insert(selected < 0 ? 0 : size_t(selected), type) && selected < 0) selected = 0;
  bool has = selected >= 0 && size_t(selected) < document.size();
  ImGui::BeginDisabled(!has);
  if (ImGui::Button("Delete") && has) {
    document.Delete(size_t(selected));
    // The index stays put, so the following line becomes selected. Deleting the last of three
    // lines moves it from 2 to 1, and deleting a sole line gives -1.
    if (size_t(selected) >= document.size()) selected = int(document.size()) - 1;
  }
  ImGui::SameLine();
  // The selection follows the moved command, and stays when Move refuses.
  if (ImGui::Button("Up") && has && document.Move(size_t(selected), -1)) --selected;
  ImGui::SameLine();
  if (ImGui::Button("Down") && has && document.Move(size_t(selected), 1)) ++selected;
  ImGui::EndDisabled();
  ImGui::Separator();
  // Fetched after the buttons have run, so the list already shows this frame's edit.
  auto lines = document.Lines();
  for (size_t i = 0; i < lines.size(); ++i) {
    // Lines with equal text would otherwise share one ImGui ID.
    ImGui::PushID(int(i));
    if (ImGui::Selectable(lines[i].c_str(), int(i) == selected)) selected = int(i);
    ImGui::PopID();
  }
}

void EventEditor::DrawFields() {
  DialogueItem* item = selected >= 0 ? document.At(size_t(selected)) : nullptr;
  if (!item) {
    ImGui::TextUnformatted("Select a line, or add a command.");
    return;
  }
  ImGui::Text("Line %d: %s", selected, std::string(item->TypeName()).c_str());
  ImGui::Separator();
  // Fields write straight into the command; the file changed when its text would change.
  std::string before = EventFile::Write(DialogueHolder{{document.holder.items[size_t(selected)]}});
  gui_.BeginFrame();
  item->DrawEditor(gui_);
  // The flag is only raised here, so a frame without edits doesn't clear an earlier change.
  if (EventFile::Write(DialogueHolder{{document.holder.items[size_t(selected)]}}) != before) document.dirty = true;
}

}  // namespace halvik
