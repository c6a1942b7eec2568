#pragma once
// Moves and turns the main camera to a point or an actor, at once or over a tween.
#include "events/DialogueItem.h"
#include "platform/tween/Ease.h"

namespace halvik {

template <>
struct EnumTypeName<EaseType> {
  static constexpr std::string_view name = "EaseType";
};

class DialogueAimCamera : public DialogueCommand<DialogueAimCamera> {
 public:
  static constexpr std::string_view kTypeName = "DialogueAimCamera";

  Vec3 positionToMoveTo{0, 0, 0};
  std::string actorToMoveTo;  // used when moveToActor is set
  std::string actorToLookAt;  // used when lookAtActor is set
  Vec3 positionToLookAt{0, 0, 0};
  bool moveToActor = false;
  bool lookAtActor = false;
  float transitionTime = 0;  // scaled seconds; 0 or less: at once
  EaseType ease = EaseType::easeInQuad;

  Routine Run() override;
  void DrawEditor(EditorGui& gui) override;
  void VisitFields(EventFields& f) override {
    f.Field("positionToMoveTo", positionToMoveTo);
    f.Field("actorToMoveTo", actorToMoveTo);
    f.Field("actorToLookAt", actorToLookAt);
    f.Field("positionToLookAt", positionToLookAt);
    f.Field("moveToActor", moveToActor);
    f.Field("lookAtActor", lookAtActor);
    f.Field("transitionTime", transitionTime);
    f.Field("ease", ease);
  }
};

}  // namespace halvik
