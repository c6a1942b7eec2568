/*
 * Wraps SDL_mixer's channels and its one music stream behind voices, all working on one shared
 * State. Init must succeed before Start or StartStream gives a voice; each play takes a fresh
 * serial and records it as the owner of its channel or of the stream. Later calls compare a
 * voice's serial with that record through Owns, so a stale voice does nothing to the sound that
 * replaced it. Shutdown stops playback, frees clip samples and then closes the device.
 */
#include "platform/audio/Audio.h"

#include "platform/audio/AudioClip.h"
#include "platform/core/Log.h"
#include "platform/core/ResetHooks.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <vector>

namespace halvik {
namespace {
// Read by clips as they are freed, possibly during exit: a plain flag with no destructor.
std::atomic<bool> deviceOpen{false};

struct State {
  bool open = false;
  float master = 1;
  bool muted = false;
  float groups[2] = {1, 1};  // by Audio::Group
  uint64_t nextSerial = 1;
  std::vector<uint64_t> owners;  // serial of the play that holds each channel, 0 when free
  uint64_t streamOwner = 0;      // serial of the play that holds the stream, 0 when free
};
// The voice channel number of the stream: past any mixer channel.
constexpr int kStreamChannel = 1 << 20;
// Built on first use, so it is ready whichever static initialiser asks first.
State& S() {
  static State s;
  return s;
}
// The volume settings return to full between tests; an open device stays open.
const bool resetRegistered = RegisterReset([] {
  S().master = 1;
  S().muted = false;
  S().groups[0] = S().groups[1] = 1;
});
// Maps 0..1 onto the mixer's 0..128, clamped first: 0.5 gives 64 and 1.7 gives 128.
int MixVolume(float volume) {
  return int(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}
}  // namespace

bool Audio::Init(const AudioConfig& config, std::string* error) {
  State& s = S();
  if (s.open) return true;
  auto fail = [&](const std::string& what) {
    if (error) *error = what + ": " + SDL_GetError();
    return false;
  };
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return fail("no audio subsystem");
  Mix_Init(MIX_INIT_OGG);
  if (Mix_OpenAudio(config.frequency, AUDIO_S16SYS, config.channels, config.chunkSize) != 0) {
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return fail("no audio device");
  }
  // Asks for at least one channel; the owner table takes the count the mixer really granted.
  int voices = Mix_AllocateChannels(std::max(config.voices, 1));
  s.owners.assign(size_t(voices), 0);
  s.open = true;
  deviceOpen = true;
  return true;
}

void Audio::Shutdown() {
  State& s = S();
  if (!s.open) return;
  Mix_HaltChannel(-1);
  Mix_HaltMusic();
  std::fill(s.owners.begin(), s.owners.end(), 0);
  s.streamOwner = 0;
  // Samples go after playback has stopped, as a chunk in use must not be freed, and while the
  // mixer is still open.
  AudioClip::ReleaseSamples();
  Mix_CloseAudio();
  Mix_Quit();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
  s.open = false;
  deviceOpen = false;
}

bool Audio::IsOpen() { return deviceOpen; }

void Audio::SetMasterVolume(float volume) { S().master = std::clamp(volume, 0.0f, 1.0f); }
float Audio::masterVolume() { return S().master; }
void Audio::SetMuted(bool muted) { S().muted = muted; }
bool Audio::muted() { return S().muted; }
void Audio::SetGroupVolume(Group group, float volume) {
  // Clamp would let a NaN through, so a value that is not finite counts as full volume.
  S().groups[size_t(group)] = std::isfinite(volume) ? std::clamp(volume, 0.0f, 1.0f) : 1.0f;
}
float Audio::groupVolume(Group group) { return S().groups[size_t(group)]; }

Audio::Voice Audio::Start(Mix_Chunk* chunk, int loops, float volume) {
  State& s = S();
  if (!s.open || !chunk) return {};
  int channel = Mix_PlayChannel(-1, chunk, loops);
  if (channel < 0 || size_t(channel) >= s.owners.size()) return {};
  // A channel keeps the volume of its last sound, so each play sets it.
  Mix_Volume(channel, MixVolume(volume));
  Voice v{channel, s.nextSerial++};
  s.owners[size_t(channel)] = v.serial;
  return v;
}

Audio::Voice Audio::StartStream(Mix_Music* music, int loops, float volume) {
  State& s = S();
  if (!s.open || !music) return {};
  if (Mix_PlayMusic(music, loops) != 0) return {};
  Mix_VolumeMusic(MixVolume(volume));
  // The new serial disowns the voice of the previous stream.
  s.streamOwner = s.nextSerial++;
  return Voice{kStreamChannel, s.streamOwner};
}

bool Audio::Owns(const Voice& voice) {
  State& s = S();
  if (voice.channel == kStreamChannel) return s.open && voice.serial != 0 && s.streamOwner == voice.serial;
  return s.open && voice.channel >= 0 && size_t(voice.channel) < s.owners.size() &&
         s.owners[size_t(voice.channel)] == voice.serial;
}

// A sound that ended by itself stays owned until its channel is reused, so the mixer is asked too.
// A paused voice still counts as sounding.
bool Audio::IsSounding(const Voice& voice) {
  if (voice.channel == kStreamChannel) return Owns(voice) && Mix_PlayingMusic();
  return Owns(voice) && Mix_Playing(voice.channel);
}

// The voice is cleared even when it no longer owns its channel, but then nothing is stopped.
void Audio::Halt(Voice& voice) {
  if (voice.channel == kStreamChannel) {
    if (Owns(voice)) {
      Mix_HaltMusic();
      S().streamOwner = 0;
    }
  } else if (Owns(voice)) {
    Mix_HaltChannel(voice.channel);
    S().owners[size_t(voice.channel)] = 0;
  }
  voice = {};
}

void Audio::SetVolume(const Voice& voice, float volume) {
  if (!Owns(voice)) return;
  if (voice.channel == kStreamChannel) Mix_VolumeMusic(MixVolume(volume));
  else Mix_Volume(voice.channel, MixVolume(volume));
}

void Audio::Pause(const Voice& voice) {
  if (!Owns(voice)) return;
  if (voice.channel == kStreamChannel) Mix_PauseMusic();
  else Mix_Pause(voice.channel);
}

void Audio::Resume(const Voice& voice) {
  if (!Owns(voice)) return;
  if (voice.channel == kStreamChannel) Mix_ResumeMusic();
  else Mix_Resume(voice.channel);
}

}  // namespace halvik
