/*
 * Implements the editor's field controls on ImGui, where each call draws one control and returns
 * its current value or click. Every control first goes through the row counters, which decide
 * whether it continues the current line, and interactive ones take the next number as their ID.
 * IDs therefore depend on call order since BeginFrame.
 */
#include "ImGuiEditorGui.h"

#include <imgui.h>

#include <algorithm>
#include <string>

namespace halvik {
namespace {

struct TextBuffer {
  std::string* text;
};

// Grows the std::string behind an InputText as the user types.
int Resize(ImGuiInputTextCallbackData* data) {
  if (data->EventFlag == ImGuiInputTextFlags_CallbackResize) {
    auto* buffer = static_cast<TextBuffer*>(data->UserData);
    buffer->text->resize(size_t(data->BufTextLen));
    // Resizing may move the string's storage, so ImGui must be given the new pointer.
    data->Buf = buffer->text->data();
  }
  return 0;
}

}  // namespace

void ImGuiEditorGui::BeforeItem() {
  if (!rows_.empty()) {
    // The first item of a row finds 0 and starts the line; later ones find 1 or more and join it.
    if (rows_.back() > 0) ImGui::SameLine();
    ++rows_.back();
  }
}

void ImGuiEditorGui::Label(std::string_view text) {
  BeforeItem();
  ImGui::TextUnformatted(text.data(), text.data() + text.size());
}

std::string ImGuiEditorGui::TextField(const std::string& value, int maxLength) {
  BeforeItem();
  ImGui::PushID(nextId_++);
  ImGui::SetNextItemWidth(rows_.empty() ? -1.0f : (maxLength == 1 ? 40.0f : 110.0f));
  std::string text = value;
  if (maxLength > 0) {
    // A limit of 3 gives 13 bytes, the last one for the terminator.
    std::vector<char> buf(size_t(maxLength) * 4 + 1, '\0');  // a character may take 4 bytes
    std::copy_n(text.begin(), std::min(text.size(), buf.size() - 1), buf.begin());
    ImGui::InputText("##field", buf.data(), buf.size());
    text = buf.data();
  } else {
    TextBuffer buffer{&text};
    text.reserve(text.size() + 1);
    ImGui::InputText("##field", text.data(), text.capacity() + 1, ImGuiInputTextFlags_CallbackResize, Resize, &buffer);
    // ImGui edits the storage directly, so the length is taken again from the terminator.
    text.resize(std::char_traits<char>::length(text.c_str()));
  }
  ImGui::PopID();
  return text;
}

bool ImGuiEditorGui::Toggle(bool value, std::string_view label) {
  BeforeItem();
  ImGui::PushID(nextId_++);
  std::string l(label);
  bool v = value;
  ImGui::Checkbox(l.c_str(), &v);
  ImGui::PopID();
  return v;
}

bool ImGuiEditorGui::Button(std::string_view label, float width) {
  BeforeItem();
  ImGui::PushID(nextId_++);
  std::string l(label);
  bool pressed = ImGui::Button(l.c_str(), ImVec2(width, 0));
  ImGui::PopID();
  return pressed;
}

void ImGuiEditorGui::Space(float pixels) {
  BeforeItem();
  // The gap is vertical between lines but horizontal inside a row.
  ImGui::Dummy(rows_.empty() ? ImVec2(0, pixels) : ImVec2(pixels, 0));
}

}  // namespace halvik
