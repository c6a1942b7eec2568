/*
 * Enters the two audio component classes in the component registry, each under its own class name
 * as text.
 */
#include "platform/audio/RegisterAudio.h"

#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/scene/ComponentRegistry.h"

namespace halvik {

void RegisterAudioComponents() {
  ComponentRegistry::Add<AudioSource>("AudioSource");
  ComponentRegistry::Add<AudioListener>("AudioListener");
}

}  // namespace halvik
