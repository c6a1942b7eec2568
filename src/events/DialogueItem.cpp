/*
 * Holds the start-up step shared by event commands and the helpers for their editor fields. A
 * command's own run step first awaits the base one, which resets the completed mark, binds the
 * runner and, for a breakpoint, waits for other commands to finish. The derived command sets the
 * mark again when its work is done.
 */
#include "events/DialogueItem.h"

#include "events/DialogueHandler.h"
#include "events/NumberText.h"
#include "platform/core/Log.h"
#include "platform/scene/Engine.h"

#include <fmt/format.h>

#include <stdexcept>

namespace halvik {

Routine DialogueItem::Run() {
  completed = false;
  handle = Engine::FindObjectOfType<DialogueHandler>();
  if (!breakpoint) {
    co_await NextFrame();
    co_return;
  }
  // The first check runs before the runner lists this command, so it counts only the
  // commands started before it; every later check counts this one too.
  for (;;) {
    // Tested before the wait, so a breakpoint still lets one more frame pass after it finds itself
    // alone.
    bool alone = RunBreakpoint();
    co_await NextFrame();
    if (alone) co_return;
  }
}

void DialogueItem::DrawEditor(EditorGui&) {}

bool DialogueItem::RunBreakpoint() const { return handle && handle->RUNNING_STACKS() == 1; }

int DialogueItem::IntField(EditorGui& gui, std::string_view label, int field) {
  gui.BeginHorizontal();
  gui.Label(label);
  std::string text = gui.TextField(std::to_string(field));
  gui.EndHorizontal();
  int32_t v = 0;
  // Text that is not an integer yields 0, not the previous value.
  return NumberText::ParseInt(text, v) ? v : 0;
}

float DialogueItem::FloatField(EditorGui& gui, std::string_view label, float field) {
  gui.BeginHorizontal();
  gui.Label(label);
  std::string shown = NumberText::Format(field);
  // Marks the field as taking fractions: "3" is shown as "3.0".
  if (shown.find('.') == std::string::npos) shown += ".0";
  std::string text = gui.TextField(shown);
  gui.EndHorizontal();
  float v = 0;
  return NumberText::Parse(text, v) ? v : 0.0f;
}

int DialogueItem::EnumPopup(EditorGui& gui, std::string_view, int field, const EnumInfo& info) {
  Log::Info("Field type: " + std::string(info.typeName));
  int value = field;
  const size_t n = info.names.size();
  for (size_t i = 0; i < n; ++i) {
    if (i % 5 == 0) gui.BeginHorizontal();
    // The value changes inside the loop, so toggles drawn after a newly chosen one are already
    // compared with the new choice.
    if (gui.Toggle(int(i) == value, info.names[i])) value = GetValueOf(&info, info.names[i]);
    // Closes a row after its fifth toggle or at the last name. Seven names open rows at 0 and 5
    // and close them at 4 and 6.
    if (i % 5 == 4 || i == n - 1) gui.EndHorizontal();
  }
  return value;
}

// The result is the name's position in the list, so an enum used here must number its members 0,
// 1, 2 and so on, in the order of its names.
int DialogueItem::GetValueOf(const EnumInfo* enumType, std::string_view enumConst) {
  if (!enumType) throw std::invalid_argument("Specified enum type could not be found (Parameter 'enumName')");
  for (size_t i = 0; i < enumType->names.size(); ++i)
    if (enumType->names[i] == enumConst) return int(i);
  throw std::invalid_argument(fmt::format("Requested value '{}' was not found in {}.", enumConst, enumType->typeName));
}

}  // namespace halvik
