/*
 * Starts the exit's whole list of teleports as one event when the player enters the trigger,
 * labelled with the entity's name.
 */
#include "world/TouchInstantTeleport.h"

#include "events/DialogueHandler.h"
#include "platform/physics/Collider2D.h"
#include "platform/scene/FieldTable.h"
#include "player/PlayerMovement.h"

namespace halvik {

void TouchInstantTeleport::Fields(FieldTable<TouchInstantTeleport>& t) {
  t.Add("teleportCommand", &TouchInstantTeleport::teleportCommand);  // list of teleports, default empty
}

void TouchInstantTeleport::OnTriggerEnter2D(Collider2D& other) {
  // An entry turned away here is not remembered, so the end of an event or screen lock does not
  // itself start the teleport.
  if (DialogueHandler::IS_RUNNING || PlayerMovement::LockScreen || other.entity().tag != "Player") return;
  DialogueTeleportActor::StartAsEvent(teleportCommand, "TouchInstantTeleport \"" + entity().name + "\"");
}

}  // namespace halvik
