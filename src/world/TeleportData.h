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

// The commands as one event for the runner.
std::vector<std::shared_ptr<DialogueItem>> AsEvent(const std::vector<TeleportCommand>& commands);

// Starts the commands as an event on the scene's runner; false, with an error line, when the
// scene has none or the list is empty.
bool StartTeleportEvent(const std::vector<TeleportCommand>& commands, std::string_view who);

}  // namespace halvik
