/*
 * Notes the game time when the root wakes, keeps its entity through scene loads, and destroys it
 * on request, by the static call or the "DestroyMe" message.
 */
#include "world/BoilerRoot.h"

#include "platform/core/Log.h"
#include "platform/core/ResetHooks.h"
#include "platform/core/Time.h"
#include "platform/scene/Engine.h"

namespace halvik {

float BoilerRoot::START_TIME = 0;

namespace {
const bool registered = RegisterReset([] { BoilerRoot::START_TIME = 0; });
}

void BoilerRoot::Awake() {
  // NPC subtracts this from Time::time to keep characters quiet for the first 2 seconds.
  START_TIME = Time::time;
  Engine::DontDestroyOnLoad(&entity());
  Log::Infof("Persistent root made at {:.2f} s", START_TIME);
}

void BoilerRoot::DestroyMe() {
  if (auto* root = Engine::FindObjectOfType<BoilerRoot>(true)) Engine::Destroy(&root->entity());
}

bool BoilerRoot::HandleMessage(std::string_view name, const MessageArg& arg) {
  static const MessageTable<BoilerRoot> table{{"DestroyMe", &BoilerRoot::DestroyMeMessage}};
  return table.Call(*this, name, arg) || Component::HandleMessage(name, arg);
}

}  // namespace halvik
