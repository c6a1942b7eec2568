/*
 * Looks up which keys or pad buttons an action reads, changes them, and finds other actions that
 * would react to the same one. Codes turns an action and a device into the list inside the
 * bindings, and Bind and Clashes both go through it. Bind does not look for clashes, so a caller
 * that cares has to ask Clashes itself.
 */
#include "menus/Rebinding.h"

#include <algorithm>
#include <map>

namespace halvik::rebinding {
namespace {

bool InPlay(const Action& a) { return a.name != "Submit" && a.name != "Cancel"; }
bool InMenus(const Action& a) { return a.direction != 0 || a.name == "Submit" || a.name == "Cancel"; }
// The directions belong to both groups, so they can clash with "Jump" in play and with "Submit" in
// the menus, while "Jump" and "Pause" never clash with "Submit" or "Cancel".
bool SameMoment(const Action& a, const Action& b) { return (InPlay(a) && InPlay(b)) || (InMenus(a) && InMenus(b)); }

}  // namespace

const std::vector<Action>& Actions() {
  static const std::vector<Action> list = {
      {"Horizontal", -1, "Horizontal: left"}, {"Horizontal", 1, "Horizontal: right"},
      {"Vertical", -1, "Vertical: down"},     {"Vertical", 1, "Vertical: up"},
      {"Jump", 0, "Jump"},                    {"Fire1", 0, "Fire1 (left hand)"},
      {"Fire2", 0, "Fire2 (right hand)"},     {"Pause", 0, "Pause"},
      {"Submit", 0, "Submit"},                {"Cancel", 0, "Cancel"},
  };
  return list;
}

std::vector<int>* Codes(InputBindings& b, const Action& a, Device d) {
  if (a.direction != 0) {
    auto it = b.axes.find(a.name);
    if (it == b.axes.end()) return nullptr;
    AxisBinding& x = it->second;
    if (d == Device::Keyboard) return a.direction < 0 ? &x.negativeKeys : &x.positiveKeys;
    return a.direction < 0 ? &x.negativePadButtons : &x.positivePadButtons;
  }
  auto it = b.buttons.find(a.name);
  if (it == b.buttons.end()) return nullptr;
  return d == Device::Keyboard ? &it->second.keys : &it->second.padButtons;
}

const std::vector<int>* Codes(const InputBindings& b, const Action& a, Device d) {
  // The cast holds only while the other overload just looks up with find; operator[] there could
  // add entries to a const object.
  return Codes(const_cast<InputBindings&>(b), a, d);
}

// From the list 4, 5, 6, binding 9 to slot 0 gives 9, 5, 6, and to slot 1 gives 4, 9. With an
// empty list either slot makes 9 the first code.
void Bind(InputBindings& b, const Action& a, Device d, int slot, int code) {
  std::vector<int>* list = Codes(b, a, d);
  if (!list) return;
  if (slot <= 0) {
    if (list->empty()) list->push_back(code);
    else (*list)[0] = code;
  } else {
    list->resize(std::min<size_t>(list->size(), 1));
    list->push_back(code);
  }
  // The first of each code stays.
  std::vector<int> unique;
  // Binding 5 to slot 0 of the list 4, 5 gives 5, 5, which shrinks to a single 5.
  for (int c : *list)
    if (std::find(unique.begin(), unique.end(), c) == unique.end()) unique.push_back(c);
  *list = std::move(unique);
}

std::vector<std::string> Clashes(const InputBindings& b, const Action& a, Device d, int code) {
  std::vector<std::string> out;
  for (const Action& other : Actions()) {
    // Name and direction together identify a row, so left and right of one axis count as different
    // actions.
    if (other.name == a.name && other.direction == a.direction) continue;
    if (!SameMoment(a, other)) continue;
    const std::vector<int>* list = Codes(b, other, d);
    if (list && std::find(list->begin(), list->end(), code) != list->end()) out.push_back(other.caption);
  }
  return out;
}

std::string CodeName(Device d, int code) {
  if (d == Device::Keyboard) return InputBindings::KeyName(code);
  static const std::map<std::string, std::string> friendly = {
      {"a", "A"},
      {"b", "B"},
      {"x", "X"},
      {"y", "Y"},
      {"back", "Back"},
      {"guide", "Guide"},
      {"start", "Start"},
      {"leftstick", "Left stick"},
      {"rightstick", "Right stick"},
      {"leftshoulder", "Left shoulder"},
      {"rightshoulder", "Right shoulder"},
      {"dpup", "D-pad up"},
      {"dpdown", "D-pad down"},
      {"dpleft", "D-pad left"},
      {"dpright", "D-pad right"},
  };
  const std::string name = InputBindings::PadButtonName(code);
  auto it = friendly.find(name);
  return it != friendly.end() ? it->second : name;
}

}  // namespace halvik::rebinding
