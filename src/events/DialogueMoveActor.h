#pragma once
// Sends a named actor along a path of fixed points or of marker actors' positions. Not a
// breakpoint: the event goes on while the actor walks.
#include "events/DialogueItem.h"

namespace halvik {

class DialogueMoveActor : public DialogueCommand<DialogueMoveActor> {
 public:
  static constexpr std::string_view kTypeName = "DialogueMoveActor";

  std::string actorName;
  std::vector<Vec3> points;              // fixed path points, in order
  std::vector<std::string> actorPoints;  // marker actors whose positions form the path
  bool useActorPoints = false;

  std::string ToString() const override { return "Move actor"; }
  Routine Run() override;
  void DrawEditor(EditorGui& gui) override;
  void VisitFields(EventFields& f) override {
    f.Field("actorName", actorName);
    f.Field("points", points);
    f.Field("actorPoints", actorPoints);
    f.Field("useActorPoints", useActorPoints);
  }
};

}  // namespace halvik
