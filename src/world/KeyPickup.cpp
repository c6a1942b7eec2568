/*
 * Keeps two things in the record: the flag at keyID says that this key was taken and makes Start
 * hide it, while the gameVars entry chosen by SceneVars::keyVarID counts the area's keys. A touch
 * by the player changes both, or neither when the area has no valid counter.
 */
#include "world/KeyPickup.h"

#include "platform/core/Log.h"
#include "platform/physics/Collider2D.h"
#include "platform/scene/FieldTable.h"
#include "state/GameDataHolder.h"
#include "world/PickupSupport.h"
#include "world/SceneVars.h"

namespace halvik {

void KeyPickup::Fields(FieldTable<KeyPickup>& t) {
  t.Add("keyID", &KeyPickup::keyID);              // int 0..99, default 0
  t.Add("getKeySound", &KeyPickup::getKeySound);  // sound path, default none
}

void KeyPickup::Start() {
  if (GameData::GetFlag(GameDataHolder::instance.keys, keyID)) entity().SetActive(false);
}

void KeyPickup::OnTriggerEnter2D(Collider2D& other) {
  // The activeSelf test stops a touch that arrives after the switch-off from adding the same key
  // again.
  if (other.entity().tag != "Player" || !entity().activeSelf()) return;
  const int var = SceneVars::keyVarID;
  if (var < 0 || var >= GameData::VAR_COUNT) {
    // Taking it would lose the key for good: it waits for an area that counts keys.
    Log::Warningf("KeyPickup \"{}\": the area has no key counter (SceneVars.keyNameVar); the key stays", entity().name);
    return;
  }
  GameData& record = GameDataHolder::instance;
  PlayAtMainCamera(getKeySound, transform().position());
  record.gameVars[size_t(var)] += 1;
  GameData::SetFlag(record.keys, keyID, true);
  ShowFloatingText(transform().position() - Vec3(2, 0, 0), "<color=white>+Got a key!");
  Log::Infof("Key {} taken: {} in the area's counter", keyID, record.gameVars[size_t(var)]);
  entity().SetActive(false);
}

}  // namespace halvik
