#pragma once
// What the pick-ups share: the collection sound at the main camera and the floating text
// from the "DMG" pool.
#include "platform/audio/AudioClip.h"
#include "platform/scene/Transform.h"

#include <string>

namespace halvik {

void PlayAtMainCamera(const AudioClipPtr& clip, const Vec3& fallback);
// Takes a floating text from the "DMG" pool at `pos` and shows `text` (the pool logs when it
// has no copy to give).
void ShowFloatingText(const Vec3& pos, const std::string& text);

}  // namespace halvik
