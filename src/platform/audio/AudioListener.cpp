#include "platform/audio/AudioListener.h"

#include "platform/scene/Engine.h"

namespace halvik {

AudioListener* AudioListener::main() {
  for (AudioListener* l : Engine::FindObjectsOfType<AudioListener>())
    if (l->enabled()) return l;
  return nullptr;
}

}  // namespace halvik
