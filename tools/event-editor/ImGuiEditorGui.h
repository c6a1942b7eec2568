#pragma once
// Command editor fields drawn with Dear ImGui. Controls in a horizontal group share a line;
// every control gets its own ID, so two fields with the same label stay apart.
#include "events/EditorGui.h"

#include <vector>

namespace halvik {

class ImGuiEditorGui : public EditorGui {
 public:
  // Call once per frame before a command draws its fields.
  void BeginFrame() {
    nextId_ = 0;
    rows_.clear();
  }

  void Label(std::string_view text) override;
  std::string TextField(const std::string& value, int maxLength = 0) override;
  bool Toggle(bool value, std::string_view label) override;
  bool Button(std::string_view label, float width = 0) override;
  void Space(float pixels) override;
  // A row inside a row goes on the same line as the items before it.
  void BeginHorizontal() override {
    bool continues = !rows_.empty() && rows_.back() > 0;
    if (!rows_.empty()) ++rows_.back();
    rows_.push_back(continues ? 1 : 0);
  }
  void EndHorizontal() override {
    if (!rows_.empty()) rows_.pop_back();
  }

 private:
  void BeforeItem();  // keeps row items on one line
  int nextId_ = 0;
  std::vector<int> rows_;  // items placed in each open row
};

}  // namespace halvik
