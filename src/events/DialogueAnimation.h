/*
 * Keeps one field per value type side by side and lets animType select which applies, so all of
 * them are visited whatever the type.
 */
#pragma once
// Sets a parameter or trigger of an actor's animation state machine.
#include "events/DialogueItem.h"

namespace halvik {

class DialogueAnimation : public DialogueCommand<DialogueAnimation> {
 public:
  static constexpr std::string_view kTypeName = "DialogueAnimation";
  // The names given to HALVIK_EVENT_ENUM below follow this order, so a new type needs its place in
  // both lists.
  enum class ANIM_TYPE { BOOL = 0, FLOAT = 1, INT = 2, TRIGGER = 3 };

  ANIM_TYPE animType = ANIM_TYPE::BOOL;
  std::string actorName;
  std::string varNameToSet;  // the parameter or trigger name
  bool boolValue = true;
  float floatValue = 0;
  int32_t intValue = 0;

  std::string ToString() const override { return "Animation"; }
  Routine Run() override;
  void DrawEditor(EditorGui& gui) override;
  // Defined after the class, because the enum's names are declared only once the nested type
  // exists.
  void VisitFields(EventFields& f) override;
};

HALVIK_EVENT_ENUM(DialogueAnimation::ANIM_TYPE, "ANIM_TYPE", "BOOL", "FLOAT", "INT", "TRIGGER");

inline void DialogueAnimation::VisitFields(EventFields& f) {
  f.Field("animType", animType);
  f.Field("actorName", actorName);
  f.Field("varNameToSet", varNameToSet);
  f.Field("boolValue", boolValue);
  f.Field("floatValue", floatValue);
  f.Field("intValue", intValue);
}

}  // namespace halvik
