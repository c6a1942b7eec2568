#pragma once
// The controls panel of the Options screen: a row per action (rebinding::Actions) with two
// keyboard and two pad cells. Pressing a cell waits for the new key (keyboard cells) or pad
// button (pad cells) and binds it at once; a click, a press on the other device or five
// seconds give up. Keys shared by actions read at the same moment are shown in red and named
// in the hint. "Reset to defaults" brings back the default bindings. Every change is written
// to "bindings.json" (InputBindings).
//
// Data fields:
//   "rowPrefab"  prefab of a row, default "MenuBindingRow": a child Label "Action" and Buttons
//                "Key1", "Key2", "Pad1", "Pad2", each with a child Label
//   "content"    {"entity": path} where the rows are stacked (a LayoutGroup)
//   "hint"       {"entity": path} Label for the prompt and the clashes
//
// Button bindings: "ResetToDefaults".
#include "menus/Rebinding.h"
#include "platform/input/Input.h"
#include "platform/scene/Component.h"
#include "platform/scene/FieldTypes.h"
#include "platform/scene/Prefabs.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"

#include <array>
#include <vector>

namespace halvik {

class Options_Controls : public Component {
 public:
  static constexpr float WAIT_SECONDS = 5;  // real seconds a cell waits for its key or button

  PrefabRef rowPrefab{"MenuBindingRow"};
  Ref<Entity> content;
  Ref<Label> hint;

  static void Fields(FieldTable<Options_Controls>& t);
  bool HandleMessage(std::string_view name, const MessageArg& arg) override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

  // Cell `column` (0, 1 keys; 2, 3 pad) of row `row` waits for its key or button.
  void StartRebind(int row, int column);
  void ResetToDefaults();
  bool waiting() const { return waitRow_ >= 0; }
  // The first cell of a row, for the focus.
  Button* Cell(int row, int column) const;

 private:
  struct Row {
    Ref<Label> action;
    std::array<Ref<Button>, 4> cells;
  };
  void BuildRows();
  Routine SelectFirstCell();
  void Refresh();
  void Finish(const Input::Press& press);
  void StopWaiting(const std::string& message);
  void Save(const InputBindings& b, const std::string& message);

  std::vector<Row> rows_;
  int waitRow_ = -1, waitColumn_ = -1;
  float waitStarted_ = 0;
  std::string message_;
};

}  // namespace halvik
