#pragma once
// The immediate-mode layout that command editor fields draw into. Each call draws one control
// and returns what the user has typed or clicked this frame. The event editor implements it
// with Dear ImGui; tests implement it with a script of answers.
#include <string>
#include <string_view>

namespace halvik {

class EditorGui {
 public:
  virtual ~EditorGui() = default;
  virtual void Label(std::string_view text) = 0;
  // A one-line text field; maxLength 0 means no limit.
  virtual std::string TextField(const std::string& value, int maxLength = 0) = 0;
  virtual bool Toggle(bool value, std::string_view label) = 0;
  virtual bool Button(std::string_view label, float width = 0) = 0;
  virtual void Space(float pixels) = 0;
  virtual void BeginHorizontal() = 0;
  virtual void EndHorizontal() = 0;
};

}  // namespace halvik
