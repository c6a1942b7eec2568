#pragma once
// Plays one clip at a time from an entity. Playback runs on real time (the time scale never
// slows a sound), and its timing is kept even when no sound device is open: isPlaying stays
// true for the clip's length, so game logic waiting on a sound behaves the same headless.
//
// Data fields (prefab and map data):
//   "clip"         sound path, "Audio/TextScroll"; none by default
//   "volume"       0..1, default 1
//   "loop"         bool, default false: starts again at the end until stopped
//   "playOnAwake"  bool, default true: plays its clip whenever the source becomes enabled
//   "mute"         bool, default false
//   "spatialBlend" 0 (plain, the default) .. 1 (fully attenuated by distance to the listener)
//   "minDistance"  units, default 1: within it the sound is at full volume
//   "maxDistance"  units, default 500: beyond it the sound gets no quieter
//   "stream"       bool, default false: plays as the one streamed track (music), decoded while
//                  it plays; starting another streamed source ends it
//   "group"        "Effects" (default) or "Music": whose volume setting applies
#include "platform/audio/Audio.h"
#include "platform/audio/AudioClip.h"
#include "platform/scene/Component.h"
#include "platform/scene/FieldTypes.h"

namespace halvik {

class AudioSource : public Component {
 public:
  static void Fields(FieldTable<AudioSource>& t);

  AudioClipPtr clip;
  float volume = 1;
  bool loop = false;
  bool playOnAwake = true;
  bool mute = false;
  float spatialBlend = 0;
  float minDistance = 1;
  float maxDistance = 500;
  bool stream = false;
  Audio::Group group = Audio::Group::Effects;

  // Starts the clip from its beginning (again, when it already plays).
  void Play();
  void Stop();
  void Pause();
  void UnPause();

  bool isPlaying() const;  // false while paused and after a clip that does not loop has ended
  bool isPaused() const { return paused_; }
  float time() const;      // seconds into the clip
  // 0..1 as mixed now: volume, mute, the master volume and the distance to the listener.
  float effectiveVolume() const;

  // A one-shot sound at a world position on a temporary entity ("One shot audio") that
  // removes itself when the sound ends. Fully spatial, so a listener there hears it at
  // `volume`. Returns the temporary source, or null for no clip.
  static AudioSource* PlayClipAtPoint(const AudioClipPtr& clip, const Vec3& position, float volume = 1);
  // At the main camera (where the listener is), or at `fallback` without one.
  static AudioSource* PlayClipAtMainCamera(const AudioClipPtr& clip, const Vec3& fallback = Vec3(0));

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

  // Engine side: once a frame, keeps the mixer in step with the fields and the listener.
  static void SyncAll();

 private:
  float Elapsed() const;  // real seconds since Play, paused spans left out
  void Sync();
  void StartVoice();  // the sound device's voice for playingClip_, once its samples are ready

  bool started_ = false;      // Play called and not stopped or ended
  bool paused_ = false;
  bool awakePending_ = false;  // enabled with no clip yet: plays if one arrives this frame
  bool oneShot_ = false;
  float startTime_ = 0;   // Time::unscaledTime at Play, moved on by pauses
  float pausedAt_ = 0;
  AudioClipPtr playingClip_;  // the clip Play started; a new clip stops it
  Audio::Voice voice_;
  bool voiceLoops_ = false;
  bool voicePending_ = false;  // started while its samples were still being decoded
  float appliedVolume_ = -1;
};

HALVIK_ENUM_NAMES(Audio::Group, "Effects", "Music");

}  // namespace halvik
