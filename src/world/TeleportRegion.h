#pragma once
// An exit the player takes by choice: a world-map entrance or a door. Standing in its trigger
// shows the destination's name (or "LOCKED") on the HUD's area panel; the HUD's button then
// takes the exit (GoToArea), spending a key first on a locked one.
//
// Data fields:
//   "myevent"   teleport {"sceneToMoveTo": ..., "positionToMoveTo": [x, y, z], "trans": ...}
//   "areaText"  string, default "Test Forest": the name the HUD shows
//   "lockID"    int, default -1: index of the exit's lock in the record's locks, -1 for none
#include "platform/scene/Component.h"
#include "world/TeleportData.h"

#include <memory>
#include <string>
#include <vector>

namespace halvik {

class TeleportRegion : public Component {
 public:
  static constexpr const char* LOCKED_TEXT = "LOCKED";

  static void Fields(FieldTable<TeleportRegion>& t);

  // The pending exit: the teleport of the region the player entered last.
  static std::vector<std::shared_ptr<DialogueItem>> MyEvent;
  TeleportCommand myevent = std::make_shared<DialogueTeleportActor>();
  std::string areaText = "Test Forest";
  int lockID = -1;
  // lockID of the region the player stands in, -1 when none.
  static int LockID;

  // True when this exit has a lock that the record still holds closed ("0").
  bool IsLocked() const;

  // The HUD's area button: with `worldMapText` "LOCKED" and a lock pending, spends a key of
  // the area's counter and opens the lock; then starts MyEvent. False when nothing started.
  static bool GoToArea(const std::string& worldMapText);

  void OnTriggerEnter2D(Collider2D& other) override;
  void OnTriggerExit2D(Collider2D& other) override;
};

}  // namespace halvik
