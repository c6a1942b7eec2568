#include "enemies/BossSupport.h"

#include "platform/core/Log.h"
#include "platform/scene/Engine.h"
#include "player/PlayerMovement.h"

namespace halvik {

void PlayAreaMusic() {
  // By name: the area settings live in a library built on this one.
  for (Entity* e : Engine::Entities()) {
    if (!e || !e->activeInHierarchy() || e->destroyRequested()) continue;
    for (const auto& c : e->components())
      if (c->TypeName() == "SceneVars" && c->enabled() && c->HandleMessage("PlayMusic", {})) return;
  }
  Log::Warning("No area settings to play the area's music");
}

void UnlockScreen() { PlayerMovement::LockScreen = false; }

}  // namespace halvik
