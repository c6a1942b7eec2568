#pragma once
// The sound device and the global volume. A headless run never calls Init: every source then
// keeps its timing (isPlaying, time) without a sound being heard, so game logic runs the same.
#include <cstdint>
#include <string>

struct Mix_Chunk;
typedef struct _Mix_Music Mix_Music;

namespace halvik {

struct AudioConfig {
  int frequency = 44100;  // output sample rate, Hz
  int channels = 2;       // 1 mono, 2 stereo
  int chunkSize = 1024;   // samples per mixing buffer; smaller is lower latency
  int voices = 64;        // sounds that can play at once
};

class Audio {
 public:
  // Opens the sound device; false, with a one-line reason, when there is none (the game goes on
  // silent).
  static bool Init(const AudioConfig& config, std::string* error);
  static void Shutdown();
  static bool IsOpen();

  // Master volume 0..1 and mute, applied on top of every source's own volume.
  static void SetMasterVolume(float volume);
  static float masterVolume();
  static void SetMuted(bool muted);
  static bool muted();

  // Each source plays through one group, whose volume 0..1 (the player's music and effects
  // settings) applies on top of the master volume.
  enum class Group { Effects, Music };
  static void SetGroupVolume(Group group, float volume);
  static float groupVolume(Group group);

  // A playing sound on one mixer channel. The serial tells whether the channel still belongs to
  // this play: a finished channel is handed to later sounds.
  struct Voice {
    int channel = -1;
    uint64_t serial = 0;
    explicit operator bool() const { return channel >= 0; }
  };
  // loops: 0 once, -1 for ever. Empty voice when no device or no free channel.
  static Voice Start(Mix_Chunk* chunk, int loops, float volume);
  // The one streamed track, for music: decoded while it plays, so a song of minutes costs
  // kilobytes instead of the megabytes of its samples. A new stream ends the one that plays.
  static Voice StartStream(Mix_Music* music, int loops, float volume);
  static bool Owns(const Voice& voice);        // still ours (and not halted by us)
  static bool IsSounding(const Voice& voice);  // ours and the mixer still plays it
  static void Halt(Voice& voice);              // clears the voice
  static void SetVolume(const Voice& voice, float volume);
  static void Pause(const Voice& voice);
  static void Resume(const Voice& voice);
};

}  // namespace halvik
