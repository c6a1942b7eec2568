// Templates: JSON made into an entity tree inside a fresh engine; a refusal is DataError.
#include "FuzzSupport.h"
#include "events/RegisterEvents.h"
#include "platform/anim/RegisterAnim.h"
#include "platform/audio/RegisterAudio.h"
#include "platform/physics/RegisterPhysics.h"
#include "platform/render/RegisterRender.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Prefabs.h"
#include "platform/ui/RegisterUI.h"

#include <nlohmann/json.hpp>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace halvik;
  fuzz::QuietLog();
  Json json = Json::parse(fuzz::AsText(data, size), nullptr, false);
  if (json.is_discarded()) return 0;
  static bool registered = [] {
    RegisterPhysicsComponents();
    RegisterRenderComponents();
    RegisterAnimComponents();
    RegisterAudioComponents();
    RegisterUIComponents();
    RegisterEventComponents();
    return true;
  }();
  (void)registered;
  Engine::Reset();
  try {
    Prefabs::Build(json, "prefabs/Fuzz.json", nullptr);
    // A few frames wake and tick what was made.
    for (int i = 0; i < 3; ++i) Engine::Step(1.0f / 60.0f);
  } catch (const DataError&) {
  }
  Engine::Reset();
  return 0;
}
