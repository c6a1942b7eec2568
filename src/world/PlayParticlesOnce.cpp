#include "world/PlayParticlesOnce.h"

#include "platform/audio/AudioSource.h"
#include "platform/render/ParticleSystem.h"
#include "platform/scene/FieldTable.h"

#include <algorithm>
#include <nlohmann/json.hpp>

namespace halvik {

void PlayParticlesOnce::Fields(FieldTable<PlayParticlesOnce>& t) {
  // [{"entity": path}, ...], default none. Sized first and filled in place: each reference is
  // resolved into its own element once the prefab is whole.
  t.Add("particles", &PlayParticlesOnce::particles, [](PlayParticlesOnce& self, const Json& j, FieldContext& ctx) {
    if (!j.is_array()) throw FieldError("expects a list of {\"entity\": \"path\"}");
    self.particles.assign(j.size(), Ref<ParticleSystem>());
    for (size_t i = 0; i < j.size(); ++i) ReadValue(j[i], self.particles[i], ctx);
  });
  t.Add("sound", &PlayParticlesOnce::sound);          // sound path, default none
  t.Add("src", &PlayParticlesOnce::src);              // AudioSource, default own or added
}

void PlayParticlesOnce::OnEnable() {
  // 1.
  if (!src) src = GetComponent<AudioSource>();
  if (!src) {
    auto* added = entity().AddComponent<AudioSource>();
    added->minDistance = SOURCE_MIN_DISTANCE;
    added->maxDistance = SOURCE_MAX_DISTANCE;
    src = added;
  }
  // 2. The clip only: a source that plays on activation plays it.
  maxTime = 0;
  if (sound) {
    src->clip = sound;
    maxTime = sound->length();
  }
  // 3.
  for (const auto& ref : particles)
    if (ParticleSystem* ps = ref.get()) {
      ps->Play();
      maxTime = std::max(maxTime, ps->duration + ps->startLifetime.constant());
    }
  // 4. A call left from an earlier activation would switch this one off early.
  CancelInvoke("Disable");
  Invoke("Disable", maxTime);
}

void PlayParticlesOnce::Disable() { entity().SetActive(false); }

bool PlayParticlesOnce::HandleMessage(std::string_view name, const MessageArg& arg) {
  static const MessageTable<PlayParticlesOnce> table{{"Disable", &PlayParticlesOnce::Disable}};
  return table.Call(*this, name, arg) || Component::HandleMessage(name, arg);
}

}  // namespace halvik
