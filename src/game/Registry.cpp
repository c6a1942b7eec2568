#include "game/Registry.h"

#include "platform/audio/RegisterAudio.h"

namespace halvik {

void RegisterAllComponents() {
  static bool done = false;
  if (done) return;
  done = true;
  RegisterAudioComponents();
}

}  // namespace halvik
