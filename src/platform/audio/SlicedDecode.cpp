/*
 * Turns an Ogg Vorbis file into a mixer chunk in short slices. Open asks the device for its format
 * and sets up a converter, repeated Step calls feed decoded bytes into it, and Take drains it once
 * Step has returned true. One State carries the file, the converter and any error from call to
 * call.
 */
#include "platform/audio/SlicedDecode.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <fmt/format.h>
#include <vorbis/vorbisfile.h>

#include <cstdio>

namespace halvik {

struct SlicedDecode::State {
  OggVorbis_File file{};
  // Tells the destructor whether ov_clear is due, which it is only after ov_fopen succeeded.
  bool fileOpen = false;
  SDL_AudioStream* stream = nullptr;  // the file's rate and channels to the device's
  bool done = false;
  std::string error;
};

std::unique_ptr<SlicedDecode> SlicedDecode::Open(const std::filesystem::path& file, std::string* error) {
  int rate = 0, channels = 0;
  Uint16 format = 0;
  if (!Mix_QuerySpec(&rate, &format, &channels)) {
    if (error) *error = "no sound device is open";
    return nullptr;
  }
  // Owned from here on, so each early return below releases what was opened so far.
  std::unique_ptr<SlicedDecode> d(new SlicedDecode);
  d->s_ = std::make_unique<State>();
  State& s = *d->s_;
  if (int e = ov_fopen(file.string().c_str(), &s.file); e != 0) {
    if (error) *error = fmt::format("not an Ogg Vorbis stream (vorbisfile error {})", e);
    return nullptr;
  }
  s.fileOpen = true;
  const vorbis_info* info = ov_info(&s.file, -1);
  if (!info || info->channels <= 0 || info->rate <= 0) {
    if (error) *error = "no channels or sample rate";
    return nullptr;
  }
  s.stream = SDL_NewAudioStream(AUDIO_S16LSB, Uint8(info->channels), int(info->rate), format, Uint8(channels), rate);
  if (!s.stream) {
    if (error) *error = std::string("cannot convert for the device: ") + SDL_GetError();
    return nullptr;
  }
  return d;
}

SlicedDecode::~SlicedDecode() {
  if (!s_) return;
  if (s_->stream) SDL_FreeAudioStream(s_->stream);
  if (s_->fileOpen) ov_clear(&s_->file);
}

bool SlicedDecode::Step(double seconds) {
  State& s = *s_;
  if (s.done) return true;
  const Uint64 frequency = SDL_GetPerformanceFrequency();
  const Uint64 until = SDL_GetPerformanceCounter() + Uint64(seconds * double(frequency));
  char buffer[16384];
  do {
    int section = 0;
    long n = ov_read(&s.file, buffer, int(sizeof buffer), 0 /* little-endian */, 2, 1, &section);
    // In a do-while, continue goes to the time test, so a run of gaps still respects the time
    // limit.
    if (n == OV_HOLE) continue;  // a gap in the stream: go on after it
    if (n < 0) {
      s.error = fmt::format("damaged Ogg Vorbis data (vorbisfile error {})", n);
      s.done = true;
      return true;
    }
    if (n == 0) {
      // The converter can hold back input while resampling. Without the flush the tail of the
      // sound could be missing.
      SDL_AudioStreamFlush(s.stream);
      s.done = true;
      return true;
    }
    if (SDL_AudioStreamPut(s.stream, buffer, int(n)) != 0) {
      s.error = std::string("cannot convert for the device: ") + SDL_GetError();
      s.done = true;
      return true;
    }
  } while (SDL_GetPerformanceCounter() < until);
  return false;
}

Mix_Chunk* SlicedDecode::Take(std::string* error) {
  State& s = *s_;
  // An error midway gives null even though earlier parts decoded: a partial sound is not handed
  // out.
  if (!s.done || !s.error.empty()) {
    if (error) *error = s.done ? s.error : "not decoded yet";
    return nullptr;
  }
  int bytes = SDL_AudioStreamAvailable(s.stream);
  // Allocated with SDL_malloc to match how Mix_FreeChunk frees it. An empty result still asks for
  // one byte and becomes a chunk of length 0.
  auto* samples = static_cast<Uint8*>(SDL_malloc(size_t(bytes > 0 ? bytes : 1)));
  if (!samples) {
    if (error) *error = "out of memory";
    return nullptr;
  }
  int got = bytes > 0 ? SDL_AudioStreamGet(s.stream, samples, bytes) : 0;
  Mix_Chunk* chunk = Mix_QuickLoad_RAW(samples, Uint32(got > 0 ? got : 0));
  if (!chunk) {
    // No chunk took the samples over, so they are freed here.
    SDL_free(samples);
    if (error) *error = Mix_GetError();
    return nullptr;
  }
  chunk->allocated = 1;  // Mix_FreeChunk frees the samples with the chunk
  return chunk;
}

}  // namespace halvik
