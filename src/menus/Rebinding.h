#pragma once
// What the Controls screen changes in the bindings: the keys or pad buttons of one action
// ("Jump", or one direction of "Horizontal" and "Vertical"), and which other actions share a
// key or button with it. Two actions clash only when both are read at the same moment: in play
// (the directions, "Jump", "Fire1", "Fire2", "Pause") or in the menus (the directions,
// "Submit", "Cancel"); "Jump" and "Submit" on one key is the usual thing.
#include "platform/input/InputBindings.h"

#include <string>
#include <vector>

namespace halvik::rebinding {

struct Action {
  std::string name;     // "Horizontal", "Jump", ...
  int direction = 0;    // an axis' side, -1 or +1; 0 for a button
  std::string caption;  // as the screen shows it
};

enum class Device { Keyboard, Pad };

// The rows of the Controls screen, in order.
const std::vector<Action>& Actions();

// The list the action reads for the device; null for an unknown action.
std::vector<int>* Codes(InputBindings& b, const Action& a, Device d);
const std::vector<int>* Codes(const InputBindings& b, const Action& a, Device d);

// Slot 0 is the first key or button; slot 1 stands for the rest. Binding a slot puts the code
// there (slot 1 keeps only the new code); a code already in the list is not listed twice.
void Bind(InputBindings& b, const Action& a, Device d, int slot, int code);

// The captions of the other actions that clash with `a` over `code`.
std::vector<std::string> Clashes(const InputBindings& b, const Action& a, Device d, int code);

// A code as the screen shows it: "Space", "Left", "A", "Start", "D-pad left".
std::string CodeName(Device d, int code);

}  // namespace halvik::rebinding
