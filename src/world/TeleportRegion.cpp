/*
 * Lets the player take an exit in two steps. Entering the trigger stores the region's teleport and
 * lock index in the class-wide MyEvent and LockID and puts a text on the HUD. GoToArea is static
 * and knows no region, so it works from those two and the text handed to it. Leaving clears the
 * HUD text and LockID but not MyEvent.
 */
#include "world/TeleportRegion.h"

#include "events/DialogueHandler.h"
#include "platform/core/Log.h"
#include "platform/core/ResetHooks.h"
#include "platform/physics/Collider2D.h"
#include "platform/scene/Engine.h"
#include "platform/scene/FieldTable.h"
#include "player/PlayerMovement.h"
#include "state/GameDataHolder.h"
#include "player/HudText.h"
#include "world/SceneVars.h"

namespace halvik {

std::vector<std::shared_ptr<DialogueItem>> TeleportRegion::MyEvent;
int TeleportRegion::LockID = -1;

namespace {
const bool registered = RegisterReset([] {
  TeleportRegion::MyEvent.clear();
  TeleportRegion::LockID = -1;
});
}

void TeleportRegion::Fields(FieldTable<TeleportRegion>& t) {
  t.Add("myevent", &TeleportRegion::myevent);    // teleport object; default: no area change
  t.Add("areaText", &TeleportRegion::areaText);  // string, default "Test Forest"
  t.Add("lockID", &TeleportRegion::lockID);      // int 0..99, default -1 (no lock)
}

bool TeleportRegion::IsLocked() const {
  if (lockID < 0) return false;
  const std::string& locks = GameDataHolder::instance.locks;
  // With 5 locks in the record, indexes 0 to 4 are valid and 5 reads as open, which keeps the
  // lookup below within the string.
  if (lockID >= int(locks.size())) {
    Log::Warningf("TeleportRegion \"{}\": lockID {} is outside the record's locks; read as open", entity().name, lockID);
    return false;
  }
  return locks[size_t(lockID)] == GameData::FLAG_NOT_DONE;
}

void TeleportRegion::OnTriggerEnter2D(Collider2D& other) {
  if (PlayerMovement::LockScreen || DialogueHandler::IS_RUNNING || other.entity().tag != "Player") return;
  const bool locked = IsLocked();
  LockID = lockID;
  SetHudWorldMapText(locked ? LOCKED_TEXT : areaText);
  // Shares the region's command rather than copying it. The list has one element even when myevent
  // is null, which is why GoToArea tests the front element as well as emptiness.
  MyEvent = {myevent};
  Log::Infof("Exit \"{}\": {}", entity().name, locked ? LOCKED_TEXT : areaText);
}

void TeleportRegion::OnTriggerExit2D(Collider2D& other) {
  if (other.entity().tag != "Player") return;
  SetHudWorldMapText("");
  LockID = -1;
}

bool TeleportRegion::GoToArea(const std::string& worldMapText) {
  // Both tests are needed: an exit whose lock is already open still sets LockID, say to 7, and
  // only the text tells that no key is due.
  if (LockID != -1 && worldMapText == LOCKED_TEXT) {
    GameData& record = GameDataHolder::instance;
    if (SceneVars::keyVarID < 0 || SceneVars::keyVarID >= GameData::VAR_COUNT) {
      // Without a key counter there is no key to spend; the HUD offers no button then.
      Log::Warning("GoToArea: a locked exit in an area without a key counter stays locked");
      return false;
    }
    if (record.gameVars[size_t(SceneVars::keyVarID)] <= 0) {
      // The HUD offers no button then; a press that slips through opens nothing.
      Log::Warning("GoToArea: no key for the locked exit");
      return false;
    }
    // The checks above ensure a valid index and at least one key, so the counter goes from 1 to 0
    // and not below.
    record.gameVars[size_t(SceneVars::keyVarID)] -= 1;
    GameData::SetFlag(record.locks, LockID, true);
    Log::Infof("Lock {} opened with a key", LockID);
  }
  if (MyEvent.empty() || !MyEvent.front()) return false;
  auto* runner = Engine::FindObjectOfType<DialogueHandler>();
  if (!runner) {
    Log::Error("GoToArea: no event runner in the scene");
    return false;
  }
  runner->StartEvent(MyEvent);
  return true;
}

}  // namespace halvik
