/*
 * Forwards collection sounds to AudioSource and sends "ShowText" to an entity from the "DMG" pool,
 * skipping the text when the pool gives null.
 */
#include "world/PickupSupport.h"

#include "platform/audio/AudioSource.h"
#include "platform/render/Camera.h"
#include "player/GameObjectPool.h"

namespace halvik {

void PlayAtMainCamera(const AudioClipPtr& clip, const Vec3& fallback) {
  AudioSource::PlayClipAtMainCamera(clip, fallback);
}

void ShowFloatingText(const Vec3& pos, const std::string& text) {
  if (Entity* e = GameObjectPool::GetInstance("DMG", pos, Quat(1, 0, 0, 0))) e->SendMessage("ShowText", text);
}

}  // namespace halvik
