#include "world/ReturnToWorldMap.h"

#include "events/DialogueHandler.h"
#include "platform/physics/Collider2D.h"
#include "platform/scene/FieldTable.h"
#include "world/TeleportData.h"

namespace halvik {

void ReturnToWorldMap::Fields(FieldTable<ReturnToWorldMap>& t) {
  t.Add("position", &ReturnToWorldMap::position);      // [x, y, z] world-map units, default origin
  t.Add("useSavePos", &ReturnToWorldMap::useSavePos);  // bool, default false
}

void ReturnToWorldMap::OnTriggerEnter2D(Collider2D& other) {
  // The screen lock does not hold this exit.
  if (DialogueHandler::IS_RUNNING || other.entity().tag != "Player") return;
  if (useSavePos) position = savePos;
  DialogueTeleportActor::StartAsEvent(
      {DialogueTeleportActor::ToArea(WORLD_MAP_SCENE, position, DialogueTeleportActor::TRANSITION_TYPE::Fade)},
      "ReturnToWorldMap \"" + entity().name + "\"");
}

}  // namespace halvik
