/*
 * Restarts a set of child shots together and switches their root off when they are done. Awake
 * records the children and their places, and InitItem puts them back and fires them. The burst
 * then ends through EndBurst, called either by Update or by the timer, whichever comes first.
 */
#include "player/ShotBurst.h"

#include "platform/scene/FieldTable.h"
#include "player/BulletBehaviour.h"

namespace halvik {

void ShotBurst::Fields(FieldTable<ShotBurst>& t) {
  t.Add("lifeTime", &ShotBurst::lifeTime);  // seconds, default 3
}

bool ShotBurst::HandleMessage(std::string_view name, const MessageArg& arg) {
  static const MessageTable<ShotBurst> table{
      {"InitItem", &ShotBurst::InitItem},
      {"EndBurst", &ShotBurst::EndBurst},
  };
  return table.Call(*this, name, arg) || Component::HandleMessage(name, arg);
}

void ShotBurst::Awake() {
  // The template's layout, to put each shot back before the next burst.
  for (Entity* child : entity().children())
    if (child->GetComponent<BulletBehaviour>()) shots_.push_back({Ref<Entity>(child), child->transform().localPosition});
}

void ShotBurst::InitItem(const ItemMSG& msg) {
  for (Shot& shot : shots_) {
    Entity* e = shot.entity.get();
    if (!e) continue;
    // Moved while switched off, so a shot still out from the last burst comes back on already in
    // its place.
    e->SetActive(false);
    e->transform().localPosition = shot.localPosition;
    e->SetActive(true);
    // With facingLeft false, a shot at x = -1 is told true and one at x = 1 false.
    const bool behind = shot.localPosition.x < 0;
    e->SendMessage("InitItem", ItemMSG(msg.player.get(), behind ? !msg.facingLeft : msg.facingLeft, msg.handID));
  }
  firing_ = true;
  // A timer left over from an earlier use would cut this burst short.
  CancelInvoke("EndBurst");
  Invoke("EndBurst", lifeTime);
}

void ShotBurst::EndBurst() {
  CancelInvoke("EndBurst");
  firing_ = false;
  entity().SetActive(false);
}

void ShotBurst::Update() {
  if (!firing_) return;
  for (const Shot& shot : shots_)
    if (Entity* e = shot.entity.get(); e && e->activeSelf()) return;
  EndBurst();
}

}  // namespace halvik
