#include "game/Registry.h"

#include "platform/anim/RegisterAnim.h"
#include "platform/audio/RegisterAudio.h"
#include "platform/physics/RegisterPhysics.h"
#include "platform/render/RegisterRender.h"
#include "platform/ui/RegisterUI.h"
#include "player/RegisterPlayer.h"

namespace halvik {

void RegisterAllComponents() {
  static bool done = false;
  if (done) return;
  done = true;
  RegisterPhysicsComponents();
  RegisterRenderComponents();
  RegisterAnimComponents();
  RegisterAudioComponents();
  RegisterUIComponents();
  RegisterPlayerComponents();
}

}  // namespace halvik
