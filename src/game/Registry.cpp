/*
 * Runs the registration function of each platform library and then of each game library, once per
 * process, with a static flag turning later calls into no-ops.
 */
#include "game/Registry.h"

#include "platform/anim/RegisterAnim.h"
#include "platform/audio/RegisterAudio.h"
#include "platform/physics/RegisterPhysics.h"
#include "platform/render/RegisterRender.h"
#include "platform/ui/RegisterUI.h"
#include "enemies/RegisterEnemies.h"
#include "events/RegisterEvents.h"
#include "player/RegisterPlayer.h"
#include "world/RegisterWorld.h"
#include "menus/RegisterMenus.h"

namespace halvik {

void RegisterAllComponents() {
  static bool done = false;
  if (done) return;
  // Set before the calls below, so a nested call would return at once instead of registering
  // twice.
  done = true;
  RegisterPhysicsComponents();
  RegisterRenderComponents();
  RegisterAnimComponents();
  RegisterAudioComponents();
  RegisterUIComponents();
  RegisterEventComponents();
  RegisterPlayerComponents();
  RegisterEnemyComponents();
  RegisterWorldComponents();
  RegisterMenuComponents();
}

}  // namespace halvik
