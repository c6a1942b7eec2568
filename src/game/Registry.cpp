#include "game/Registry.h"

#include "platform/anim/RegisterAnim.h"
#include "platform/audio/RegisterAudio.h"
#include "platform/render/RegisterRender.h"
#include "player/RegisterPlayer.h"

namespace halvik {

void RegisterAllComponents() {
  static bool done = false;
  if (done) return;
  done = true;
  RegisterRenderComponents();
  RegisterAnimComponents();
  RegisterAudioComponents();
  RegisterPlayerComponents();
}

}  // namespace halvik
