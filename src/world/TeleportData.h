#pragma once
// Teleport commands written in scene data (exits): a JSON object of the command's stored
// fields, the same names as in event files.
//
//   {"sceneToMoveTo": "WorldMap", "positionToMoveTo": [12, 7, 0], "trans": "Fade"}
//
// A missing key keeps the command's default; an unknown key is a data error.
#include "events/DialogueTeleportActor.h"
#include "platform/scene/FieldTypes.h"

#include <memory>
#include <vector>

namespace halvik {

using TeleportCommand = std::shared_ptr<DialogueTeleportActor>;

void ReadValue(const Json& j, TeleportCommand& out, FieldContext& ctx);
// A copied exit gets a command of its own: a command keeps the state of its run.
inline void CopyValue(const TeleportCommand& from, TeleportCommand& to, const CopyContext&) {
  to = from ? std::make_shared<DialogueTeleportActor>(*from) : nullptr;
}

}  // namespace halvik
