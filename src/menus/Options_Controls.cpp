/*
 * Builds the rows once, then redraws every cell and the hint from the bindings in use through
 * Refresh. A click on a cell leads to StartRebind, which opens an input capture; Update polls it
 * each frame and hands over to Finish or StopWaiting. waitRow_ and waitColumn_ are -1 unless a
 * cell is waiting, and Refresh draws from them, so they are cleared before the redraw that ends a
 * wait. Finish and ResetToDefaults put new bindings in use first and then pass them to Save.
 */
#include "menus/Options_Controls.h"

#include "events/WaitForSecondsNoTimeScale.h"
#include "menus/DefaultButton.h"
#include "menus/MenuSupport.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/scene/FieldTable.h"

#include <fmt/format.h>

#include <cmath>

namespace halvik {
namespace {

using rebinding::Device;

Device DeviceOf(int column) { return column < 2 ? Device::Keyboard : Device::Pad; }
// The slot within the device: column 3 is slot 1 of the pad.
int SlotOf(int column) { return column % 2; }
const char* kCellNames[4] = {"Key1", "Key2", "Pad1", "Pad2"};
constexpr const char* kClash = "#FF8A80";      // on the panel
constexpr const char* kClashCell = "#C0202A";  // on a cell

// Three names give "A, B and C", two give "A and B", one stands alone and none gives an empty
// string.
std::string Join(const std::vector<std::string>& names) {
  std::string out;
  for (size_t i = 0; i < names.size(); ++i) out += (i == 0 ? "" : i + 1 == names.size() ? " and " : ", ") + names[i];
  return out;
}

}  // namespace

void Options_Controls::Fields(FieldTable<Options_Controls>& t) {
  t.Add("rowPrefab", &Options_Controls::rowPrefab);  // prefab, default "MenuBindingRow"
  t.Add("content", &Options_Controls::content);      // entity: the stacked rows
  t.Add("hint", &Options_Controls::hint);            // Label: prompt and clashes
}

bool Options_Controls::HandleMessage(std::string_view name, const MessageArg& arg) {
  static const MessageTable<Options_Controls> table{
      {"ResetToDefaults", &Options_Controls::ResetToDefaults},
  };
  return table.Call(*this, name, arg) || Component::HandleMessage(name, arg);
}

void Options_Controls::OnEnable() {
  // The rows outlive a closed panel; building them again would stack a second set under content.
  if (rows_.empty()) BuildRows();
  message_.clear();
  Refresh();
  StartRoutine(SelectFirstCell());
}

// As a default button does: a pad or the keyboard can go on at once.
Routine Options_Controls::SelectFirstCell() {
  co_await WaitForSecondsNoTimeScale(DefaultButton::SELECT_DELAY);
  if (Button* first = Cell(0, 0)) menus::Select(&first->entity());
}

void Options_Controls::OnDisable() {
  if (waiting()) Input::EndCapture();
  // Left set, these would make the next OnEnable draw a cell as still waiting.
  waitRow_ = waitColumn_ = -1;
}

void Options_Controls::BuildRows() {
  if (!content) {
    Log::Error("Options_Controls: no content to hold the rows");
    return;
  }
  const auto& actions = rebinding::Actions();
  // A row's index is also its action's index; Refresh and Finish look the action up by it.
  for (int r = 0; r < int(actions.size()); ++r) {
    Entity* e = rowPrefab.Instantiate(Vec3(0), Quat(1, 0, 0, 0), content.get());
    if (!e) return;
    e->name = "Row" + std::to_string(r);
    Row row;
    if (Entity* a = e->Find("Action")) row.action = a->GetComponent<Label>();
    for (int c = 0; c < 4; ++c) {
      Entity* cell = e->Find(kCellNames[c]);
      Button* b = cell ? cell->GetComponent<Button>() : nullptr;
      if (!b) {
        Log::Errorf("Options_Controls: the row prefab \"{}\" has no Button \"{}\"", rowPrefab.name, kCellNames[c]);
        return;
      }
      // Row and column are captured by value, because the loop variables are gone by the time of a
      // click.
      b->onClick.AddListener([this, r, c] { StartRebind(r, c); });
      row.cells[size_t(c)] = b;
    }
    menus::SetText(row.action.get(), actions[size_t(r)].caption);
    // A row is added only when all four buttons were found, so the rows held are complete and in
    // action order.
    rows_.push_back(std::move(row));
  }
}

Button* Options_Controls::Cell(int row, int column) const {
  if (row < 0 || row >= int(rows_.size()) || column < 0 || column > 3) return nullptr;
  return rows_[size_t(row)].cells[size_t(column)].get();
}

void Options_Controls::Refresh() {
  const InputBindings& b = Input::bindings();
  const auto& actions = rebinding::Actions();
  std::vector<std::string> clashes;
  for (int r = 0; r < int(rows_.size()); ++r) {
    const rebinding::Action& a = actions[size_t(r)];
    for (int c = 0; c < 4; ++c) {
      Button* cell = Cell(r, c);
      if (!cell) continue;
      std::string text;
      if (r == waitRow_ && c == waitColumn_) {
        text = "...";
      } else if (const std::vector<int>* codes = rebinding::Codes(b, a, DeviceOf(c))) {
        // The first slot shows the first code and the second slot all the others: codes A, B, C
        // appear as "A" and "B, C". With a single code the second range is empty, from 1 to 1.
        const size_t from = size_t(SlotOf(c)), to = SlotOf(c) == 0 ? std::min<size_t>(1, codes->size()) : codes->size();
        for (size_t i = from; i < to; ++i) {
          const int code = (*codes)[i];
          std::string name = rebinding::CodeName(DeviceOf(c), code);
          const auto others = rebinding::Clashes(b, a, DeviceOf(c), code);
          if (!others.empty()) {
            // Each clash is named once, by the first row that has it.
            const std::string line = fmt::format("{} is {} and {}", name, a.caption, Join(others));
            // The " is " after the name makes the match exact: a line about F10 does not hide one
            // about F1.
            if (std::none_of(clashes.begin(), clashes.end(),
                             [&](const std::string& l) { return l.starts_with(name + " is "); }))
              clashes.push_back(line);
            name = fmt::format("<color={}>{}</color>", kClashCell, name);
          }
          text += (text.empty() ? "" : ", ") + name;
        }
        // The dash marks a slot without a code; where Codes returns null the cell stays blank
        // instead.
        if (text.empty()) text = "-";
      }
      menus::SetText(menus::LabelOf(&cell->entity()), text);
    }
  }
  // One line has to serve four uses, in this order: the count-down, the first clash, the last
  // message, the general prompt. A clash therefore covers the message of the change that caused
  // it.
  std::string shown = message_;
  if (waiting()) {
    // Rounded up, so the count starts at 5 and 1.8 seconds left read as 2; the lower limit keeps a
    // late frame from showing a negative number.
    const float left = WAIT_SECONDS - (Time::realtimeSinceStartup - waitStarted_);
    shown = fmt::format("Press the new {} for {} ({})", DeviceOf(waitColumn_) == Device::Keyboard ? "key" : "pad button",
                        actions[size_t(waitRow_)].caption, int(std::ceil(std::max(left, 0.0f))));
  } else if (!clashes.empty()) {
    shown = fmt::format("<color={}>{}.</color>", kClash, clashes.front());
  } else if (shown.empty()) {
    shown = "Choose a key or button to change it.";
  }
  menus::SetText(hint.get(), shown);
}

void Options_Controls::StartRebind(int row, int column) {
  if (!Cell(row, column)) return;
  waitRow_ = row;
  waitColumn_ = column;
  waitStarted_ = Time::realtimeSinceStartup;
  Input::BeginCapture();
  Refresh();
}

void Options_Controls::Update() {
  if (!waiting()) return;
  // The capture is asked before the clock, so a press that arrives in the frame of the time-out
  // still counts.
  if (Input::Press press = Input::TakeCaptured()) {
    Finish(press);
  } else if (Input::GetMouseButtonDown(0) || Time::realtimeSinceStartup - waitStarted_ >= WAIT_SECONDS) {
    Input::EndCapture();
    StopWaiting("Nothing changed.");
  } else {
    Refresh();  // the count-down
  }
}

void Options_Controls::Finish(const Input::Press& press) {
  const Device wanted = DeviceOf(waitColumn_);
  // True when both sides say keyboard or both say pad; a pad button pressed for a keyboard cell
  // gives false == true and changes nothing.
  const bool matches = (press.device == Input::Press::Device::Key) == (wanted == Device::Keyboard);
  if (!matches) {
    StopWaiting("Nothing changed.");
    return;
  }
  const rebinding::Action& a = rebinding::Actions()[size_t(waitRow_)];
  // Bind edits a copy, which takes effect only with SetBindings below.
  InputBindings b = Input::bindings();
  rebinding::Bind(b, a, wanted, SlotOf(waitColumn_), press.code);
  const std::string name = rebinding::CodeName(wanted, press.code);
  Log::Infof("Controls: {} {} bound to {}", a.caption, wanted == Device::Keyboard ? "key" : "pad button", name);
  Input::SetBindings(b);
  // Looked up before the reset, as Cell(-1, -1) is null and the selection would be lost.
  Button* cell = Cell(waitRow_, waitColumn_);
  waitRow_ = waitColumn_ = -1;
  Save(b, fmt::format("{} is now {}.", a.caption, name));
  if (cell) menus::Select(&cell->entity());
}

// Leaves the capture alone: Update ends it before calling here when a click or the time-out gives
// up.
void Options_Controls::StopWaiting(const std::string& message) {
  waitRow_ = waitColumn_ = -1;
  message_ = message;
  Refresh();
}

void Options_Controls::ResetToDefaults() {
  // A reset in the middle of a wait drops that wait, so no later press can change the restored
  // defaults.
  if (waiting()) Input::EndCapture();
  waitRow_ = waitColumn_ = -1;
  const InputBindings defaults = InputBindings::Defaults();
  Input::SetBindings(defaults);
  Log::Info("Controls: the default bindings are back");
  Save(defaults, "The default controls are back.");
}

void Options_Controls::Save(const InputBindings& b, const std::string& message) {
  message_ = message;
  // The callers have already put the bindings in use, so a failed write loses nothing in this
  // session; the message is replaced and the redraw still happens.
  try {
    b.Save();
  } catch (const std::exception& e) {
    Log::Errorf("Bindings not saved: {}", e.what());
    message_ = "The controls could not be saved; they hold until the game ends.";
  }
  Refresh();
}

}  // namespace halvik
