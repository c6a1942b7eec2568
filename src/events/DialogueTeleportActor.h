#pragma once
// Moves an actor within the area, or changes the area: loads the scene in the background
// behind a transition, places the player and records the new area in the hero's record.
#include "events/DialogueItem.h"

#include <memory>
#include <string_view>
#include <vector>

namespace halvik {

class DialogueTeleportActor : public DialogueCommand<DialogueTeleportActor> {
 public:
  static constexpr std::string_view kTypeName = "DialogueTeleportActor";
  enum class TRANSITION_TYPE { Instant = 0, Fade = 1, SwordShield = 2 };

  // True from the request of an area load until the teleport has finished.
  static bool IsTeleporting;

  std::string actorToMove;       // used only when sceneToMoveTo is empty
  Vec3 positionToMoveTo{0, 0, 0};
  std::string actorToMoveTo;     // marker actor, when moveViaActor is set
  std::string sceneToMoveTo;     // "" stays in the current area
  bool moveViaActor = false;
  TRANSITION_TYPE trans = TRANSITION_TYPE::Instant;

  DialogueTeleportActor() { breakpoint = true; }

  // The command that loads `scene` and places the player at `position` there.
  static std::shared_ptr<DialogueTeleportActor> ToArea(std::string scene, Vec3 position, TRANSITION_TYPE trans);
  // Starts the commands (nulls skipped) as one event on the scene's runner: how exits,
  // encounters and chapter changes change the area. False, with a log line naming `who`, when
  // there is no command or the scene has no runner.
  static bool StartAsEvent(const std::vector<std::shared_ptr<DialogueTeleportActor>>& commands, std::string_view who);

  Routine Run() override;
  void DrawEditor(EditorGui& gui) override;
  void VisitFields(EventFields& f) override;

  float loadTime = 0;  // unscaled seconds spent covering the screen
  float t = 0;         // countdown of the uncovering
};

HALVIK_EVENT_ENUM(DialogueTeleportActor::TRANSITION_TYPE, "TRANSITION_TYPE", "Instant", "Fade", "SwordShield");

inline void DialogueTeleportActor::VisitFields(EventFields& f) {
  f.Field("actorToMove", actorToMove);
  f.Field("positionToMoveTo", positionToMoveTo);
  f.Field("actorToMoveTo", actorToMoveTo);
  f.Field("sceneToMoveTo", sceneToMoveTo);
  f.Field("moveViaActor", moveViaActor);
  f.Field("trans", trans);
}

}  // namespace halvik
