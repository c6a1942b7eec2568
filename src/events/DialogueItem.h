#pragma once
// The base of every event command: the breakpoint flag, the completed mark, the runner the
// command works with, its display text, its run step and its editor fields.
#include "events/EditorGui.h"
#include "events/EventFields.h"
#include "platform/scene/Routine.h"

#include <memory>
#include <string>
#include <string_view>

namespace halvik {

class DialogueHandler;

class DialogueItem {
 public:
  DialogueItem() = default;
  virtual ~DialogueItem() = default;
  DialogueItem(const DialogueItem&) = default;
  DialogueItem& operator=(const DialogueItem&) = default;

  // The runner starts no further line until every running command, this one included, has
  // completed. Set by each command class on construction; never stored in event files.
  bool breakpoint = false;
  // Set by the command when its run step has done its work; cleared when it starts.
  bool completed = false;
  // The event runner, bound by the base step.
  DialogueHandler* handle = nullptr;

  // The display text in the runner's log lines; the class name unless a command has its own.
  virtual std::string ToString() const { return std::string(TypeName()); }
  // The run step. The base version is the base step every command's run step waits on first.
  virtual Routine Run();
  // Draws and applies the command's editor fields. The base version draws nothing.
  virtual void DrawEditor(EditorGui& gui);

  // True when the runner holds exactly one running command.
  bool RunBreakpoint() const;

  // The type name in event files ("DialogueString").
  virtual std::string_view TypeName() const = 0;
  // The stored fields, in declared order.
  virtual void VisitFields(EventFields& /*fields*/) {}
  virtual std::unique_ptr<DialogueItem> Clone() const = 0;

  // Editor helpers.
  static int IntField(EditorGui& gui, std::string_view label, int field);
  static float FloatField(EditorGui& gui, std::string_view label, float field);
  // Toggles for the members, five to a row; the label is not drawn. Logs the type name.
  static int EnumPopup(EditorGui& gui, std::string_view label, int field, const EnumInfo& info);
  template <NamedEnum E>
  static E EnumPopup(EditorGui& gui, std::string_view label, E field) {
    return E(EnumPopup(gui, label, int(field), EnumInfoOf<E>()));
  }
  // The member named enumConst; throws std::invalid_argument without a type or for an unknown name.
  static int GetValueOf(const EnumInfo* enumType, std::string_view enumConst);

};

// Commands derive through this, which supplies the type name and copying.
template <class Derived>
class DialogueCommand : public DialogueItem {
 public:
  std::string_view TypeName() const override { return Derived::kTypeName; }
  std::unique_ptr<DialogueItem> Clone() const override {
    return std::make_unique<Derived>(static_cast<const Derived&>(*this));
  }
};

}  // namespace halvik
