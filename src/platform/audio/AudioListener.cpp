#include "platform/audio/AudioListener.h"

#include "platform/core/ResetHooks.h"
#include "platform/scene/Object.h"

#include <algorithm>
#include <vector>

namespace halvik {
namespace {

// Every sound played asks for the listener: the enabled ones are kept here, in the order they
// were enabled, instead of searching the scene each time.
std::vector<Ref<AudioListener>>& Listeners() {
  static std::vector<Ref<AudioListener>> list;
  return list;
}

const bool registered = RegisterReset([] { Listeners().clear(); });

}  // namespace

AudioListener* AudioListener::main() {
  auto& list = Listeners();
  // A listener whose memory went without a disable reads null: drop it.
  std::erase_if(list, [](const Ref<AudioListener>& l) { return !l; });
  for (const Ref<AudioListener>& l : list)
    if (l->isActiveAndEnabled()) return l.get();
  return nullptr;
}

void AudioListener::OnEnable() {
  auto& list = Listeners();
  if (std::find(list.begin(), list.end(), this) == list.end()) list.emplace_back(this);
}

void AudioListener::OnDisable() { std::erase(Listeners(), Ref<AudioListener>(this)); }

}  // namespace halvik
