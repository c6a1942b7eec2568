/*
 * Plays clips through the mixer while keeping its own clock, so what a caller sees comes from
 * start and pause times and not from the device. Play notes the start and asks for a voice. Once a
 * frame a late engine hook runs Sync on the sources in a shared list, which Awake fills and
 * OnDestroy empties. Sync starts voices that waited for their samples, ends sounds that ran out or
 * lost their clip, and passes volume changes on.
 */
#include "platform/audio/AudioSource.h"

#include "platform/audio/AudioListener.h"
#include "platform/core/Log.h"
#include "platform/core/ResetHooks.h"
#include "platform/core/Time.h"
#include "platform/render/Camera.h"
#include "platform/scene/Engine.h"
#include "platform/scene/FieldTable.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace halvik {
namespace {
struct Sources {
  // These pointers own nothing, so a source must take itself out in OnDestroy.
  std::vector<AudioSource*> live;  // awoken and not destroyed, creation order
  bool hookInstalled = false;
};
Sources& L() {
  static Sources s;
  return s;
}
// Engine::Reset drops every hook; the next source installs it again.
const bool resetRegistered = RegisterReset([] {
  L().hookInstalled = false;
  L().live.clear();
});
void EnsureHook() {
  // Without this check each new source would add a hook, and Sync would run several times a frame.
  if (L().hookInstalled) return;
  L().hookInstalled = true;
  Engine::AddHook(Engine::Phase::Late, [] { AudioSource::SyncAll(); });
}
}  // namespace

void AudioSource::Fields(FieldTable<AudioSource>& t) {
  t.Add("clip", &AudioSource::clip);                // sound path, none by default
  t.Add("volume", &AudioSource::volume);            // 0..1, default 1
  t.Add("loop", &AudioSource::loop);                // default false
  t.Add("playOnAwake", &AudioSource::playOnAwake);  // default true
  t.Add("mute", &AudioSource::mute);                // default false
  t.Add("spatialBlend", &AudioSource::spatialBlend);  // 0 plain .. 1 by distance, default 0
  t.Add("minDistance", &AudioSource::minDistance);  // units, default 1
  t.Add("maxDistance", &AudioSource::maxDistance);  // units, default 500
  t.Add("stream", &AudioSource::stream);            // default false: the one streamed track (music)
  t.Add("group", &AudioSource::group);              // "Effects" (default) or "Music"
}

void AudioSource::Awake() {
  EnsureHook();
  L().live.push_back(this);
}

void AudioSource::OnEnable() {
  if (!playOnAwake) return;
  if (clip) Play();
  else awakePending_ = true;  // a clip given later this frame still plays
}

void AudioSource::OnDisable() { Stop(); }

void AudioSource::OnDestroy() {
  Stop();
  std::erase(L().live, this);
}

// While paused the clock stands at pausedAt_. Started at 10, paused at 12 and resumed at 15,
// startTime_ becomes 13, so at 16 this gives 3.
float AudioSource::Elapsed() const { return (paused_ ? pausedAt_ : Time::unscaledTime) - startTime_; }

void AudioSource::Play() {
  awakePending_ = false;
  if (!clip) return;
  if (!isActiveAndEnabled()) {
    Log::Warningf("Can not play a disabled audio source ({} on \"{}\")", clip->name(), entity().name);
    return;
  }
  // Halted before voice_ is overwritten, so a replay does not overlap the sound it restarts.
  Audio::Halt(voice_);
  started_ = true;
  paused_ = false;
  playingClip_ = clip;
  startTime_ = Time::unscaledTime;
  appliedVolume_ = effectiveVolume();
  voiceLoops_ = loop;
  // Set before StartVoice, which clears it once it has asked for a voice. While samples are still
  // decoding it stays set and Sync tries again.
  voicePending_ = true;
  StartVoice();
}

void AudioSource::StartVoice() {
  if (stream) {
    voice_ = Audio::StartStream(playingClip_->Stream(), voiceLoops_ ? -1 : 0, appliedVolume_);
    voicePending_ = false;
    return;
  }
  if (Mix_Chunk* samples = playingClip_->SamplesWhenReady()) {
    voice_ = Audio::Start(samples, voiceLoops_ ? -1 : 0, appliedVolume_);
    voicePending_ = false;
  }
}

// Also cancels a start still waiting for a clip or for samples, so nothing begins to sound after a
// disable.
void AudioSource::Stop() {
  awakePending_ = false;
  started_ = false;
  paused_ = false;
  playingClip_ = nullptr;
  voicePending_ = false;
  Audio::Halt(voice_);
}

void AudioSource::Pause() {
  // A second Pause ends here too, so pausedAt_ keeps the time of the first.
  if (!isPlaying()) return;
  paused_ = true;
  pausedAt_ = Time::unscaledTime;
  Audio::Pause(voice_);
}

void AudioSource::UnPause() {
  if (!paused_) return;
  startTime_ += Time::unscaledTime - pausedAt_;
  paused_ = false;
  Audio::Resume(voice_);
}

bool AudioSource::isPlaying() const {
  if (!started_ || paused_ || !clip || clip != playingClip_) return false;
  // Elapsed is not wrapped at the clip's length: clearing loop 25 seconds into a 10 second clip
  // ends it at the next Sync, not at the end of the pass.
  return loop || Elapsed() < clip->length();
}

float AudioSource::time() const {
  if (!started_ || !clip || clip != playingClip_) return 0;
  float e = Elapsed();
  float length = clip->length();
  // A 4 second clip looping for 10 seconds is at 2. The length test keeps fmod from dividing by
  // zero.
  if (loop) return length > 0 ? std::fmod(e, length) : 0;
  return e < length ? e : 0;
}

float AudioSource::effectiveVolume() const {
  if (mute || Audio::muted()) return 0;
  float v = std::clamp(volume, 0.0f, 1.0f) * Audio::masterVolume() * Audio::groupVolume(group);
  float blend = std::clamp(spatialBlend, 0.0f, 1.0f);
  if (blend > 0)
    if (AudioListener* listener = AudioListener::main()) {
      // Inverse-distance roll-off: full inside minDistance, no quieter past maxDistance.
      float d = glm::length(transform().position() - listener->transform().position());
      float near = std::max(minDistance, 0.0001f);
      // A maxDistance below minDistance would otherwise push the gain above 1.
      float far = std::max(maxDistance, near);
      // With distances 1 and 500, a listener 4 units away gives 0.25, and one 1000 units away
      // gives 1/500. At a blend of 0.5 the gain of 0.25 scales the volume by 0.625.
      float gain = d <= near ? 1.0f : near / std::min(d, far);
      v *= (1 - blend) + blend * gain;
    }
  return v;
}

void AudioSource::Sync() {
  if (awakePending_) {
    // The wait for a late clip ends with this Sync, whether or not one came.
    awakePending_ = false;
    if (clip && isActiveAndEnabled()) Play();
  }
  if (!started_) return;
  // isPlaying is also false during a pause, so without the paused_ test a pause would count as the
  // end.
  if (clip != playingClip_ || (!paused_ && !isPlaying())) {
    // Ended, or a new clip was given: the old sound stops.
    started_ = false;
    playingClip_ = nullptr;
    voicePending_ = false;
    Audio::Halt(voice_);
    if (oneShot_) Engine::Destroy(&entity());
    return;
  }
  // The end is handled above this line, so sounds run out and one-shots are removed without a
  // device too.
  if (!Audio::IsOpen()) return;
  if (voicePending_) {
    if (!paused_) StartVoice();  // late by the decoding time, a frame or two
    return;
  }
  if (loop && !voiceLoops_ && !paused_ && !Audio::IsSounding(voice_)) {
    // Set to loop after it started: play on from the top when the pass ends.
    voiceLoops_ = true;
    appliedVolume_ = effectiveVolume();
    if (stream) voice_ = Audio::StartStream(clip->Stream(), -1, appliedVolume_);
    else if (Mix_Chunk* samples = clip->Samples()) voice_ = Audio::Start(samples, -1, appliedVolume_);
  }
  float v = effectiveVolume();
  // appliedVolume_ moves only when a change is sent, so slow drift adds up until it passes the
  // threshold and is not lost.
  if (std::abs(v - appliedVolume_) > 0.001f) {
    Audio::SetVolume(voice_, v);
    appliedVolume_ = v;
  }
}

void AudioSource::SyncAll() {
  // A copy is walked because Sync can start or destroy things that may change the live list
  // meanwhile.
  std::vector<Ref<AudioSource>> sources(L().live.begin(), L().live.end());
  for (const Ref<AudioSource>& ref : sources)
    if (AudioSource* s = ref.get(); s && !s->destroyRequested()) s->Sync();
}

AudioSource* AudioSource::PlayClipAtMainCamera(const AudioClipPtr& clip, const Vec3& fallback) {
  Camera* cam = Camera::main();
  return PlayClipAtPoint(clip, cam ? cam->transform().position() : fallback);
}

AudioSource* AudioSource::PlayClipAtPoint(const AudioClipPtr& clip, const Vec3& position, float volume) {
  if (!clip) return nullptr;
  Entity* e = Engine::CreateEntity("One shot audio");
  e->transform().SetPosition(position);
  auto* source = e->AddComponent<AudioSource>();
  source->clip = clip;
  source->volume = volume;
  source->spatialBlend = 1;
  source->oneShot_ = true;
  // If OnEnable ran before the clip was set, it left a pending start. Play clears it, so Sync does
  // not start the sound again.
  source->Play();
  return source;
}

}  // namespace halvik
