#pragma once
// Starts its particle systems (and sound) each time its entity becomes active, and switches
// the entity off once the longest of them is over: the sound's length, or a system's
// duration plus its start lifetime.
//
// Data fields:
//   "particles"  [{"entity": path}, ...]: the ParticleSystems to start, in order
//   "sound"      sound path, default none
//   "src"        {"entity": path}: the AudioSource, default the entity's own (added if none)
#include "platform/audio/AudioClip.h"
#include "platform/scene/Component.h"

#include <vector>

namespace halvik {

class AudioSource;
class ParticleSystem;

class PlayParticlesOnce : public Component {
 public:
  static constexpr float SOURCE_MIN_DISTANCE = 5;
  static constexpr float SOURCE_MAX_DISTANCE = 40;

  static void Fields(FieldTable<PlayParticlesOnce>& t);

  std::vector<Ref<ParticleSystem>> particles;
  AudioClipPtr sound;
  Ref<AudioSource> src;
  float maxTime = 0;  // seconds until the entity switches off, worked out on activation

  void Disable();

  void OnEnable() override;
  bool HandleMessage(std::string_view name, const MessageArg& arg) override;
};

}  // namespace halvik
