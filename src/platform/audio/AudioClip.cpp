/*
 * Turns sound files into shared clips whose length is known from the header alone, and decodes
 * their samples only when asked. Load resolves a path, looks in the mutex-guarded cache and
 * otherwise has FromFile parse the WAV or Ogg header. Samples decodes at once and Stream opens the
 * file for streaming, while SamplesWhenReady may spread the work over a worker thread or slices,
 * with TakeDecoded collecting the worker's result. Failures are remembered so they are not
 * retried, until ReleaseSamples frees the listed clips' mixer data and clears their flags for the
 * next device.
 */
#include "platform/audio/AudioClip.h"

#include "platform/audio/Audio.h"
#include "platform/audio/SlicedDecode.h"
#include "platform/core/Log.h"
#include "platform/core/ResetHooks.h"
#include "platform/core/Resources.h"

#include <SDL_mixer.h>

#include <cctype>
#include <cstring>
#include <fstream>
#include <mutex>
#include <set>
#include <unordered_map>
#include <vector>
#include <nlohmann/json.hpp>

namespace halvik {
namespace {

#ifdef __EMSCRIPTEN__
constexpr bool kDecodeThreads = false;  // a page on a plain static host has no threads
#else
constexpr bool kDecodeThreads = true;
#endif
// Starts at the build's default; SetDecodeThreads changes it until the next reset.
bool decodeThreads = kDecodeThreads;

struct Cache {
  std::mutex mutex;
  std::unordered_map<std::string, AudioClipPtr> byFile;  // by resolved file: the root may change
  std::set<std::string> reportedMissing;
  std::vector<std::weak_ptr<AudioClip>> all;  // for releasing samples when the device closes
};
Cache& C() {
  static Cache c;
  return c;
}

// Missing sounds are reported once per run of a test or a play session.
const bool resetRegistered = RegisterReset([] {
  decodeThreads = kDecodeThreads;
  std::lock_guard lock(C().mutex);
  C().reportedMissing.clear();
});

// Little-endian reads. The top byte is widened to unsigned first, as a value of 128 or more
// shifted by 24 would not fit an int.
uint32_t U32(const unsigned char* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (uint32_t(p[3]) << 24); }
uint16_t U16(const unsigned char* p) { return uint16_t(p[0] | (p[1] << 8)); }
uint64_t U64(const unsigned char* p) { return uint64_t(U32(p)) | (uint64_t(U32(p + 4)) << 32); }

struct Header {
  int frequency = 0;
  int channels = 0;
  double seconds = 0;
};

// RIFF WAVE: the fmt chunk gives the frame size and rate, the data chunk the frame count.
bool ReadWav(const std::vector<unsigned char>& b, Header& h, std::string& why) {
  if (b.size() < 12 || std::memcmp(b.data(), "RIFF", 4) != 0 || std::memcmp(b.data() + 8, "WAVE", 4) != 0) {
    why = "not a RIFF WAVE file";
    return false;
  }
  size_t pos = 12;
  int blockAlign = 0;
  bool haveFmt = false;
  while (pos + 8 <= b.size()) {
    const unsigned char* c = b.data() + pos;
    uint64_t size = U32(c + 4);
    size_t body = pos + 8;
    if (std::memcmp(c, "fmt ", 4) == 0) {
      if (size < 16 || body + 16 > b.size()) break;
      h.channels = U16(b.data() + body + 2);
      h.frequency = int(U32(b.data() + body + 4));
      blockAlign = U16(b.data() + body + 12);
      haveFmt = true;
    } else if (std::memcmp(c, "data", 4) == 0) {
      if (!haveFmt) {
        why = "data chunk before fmt chunk";
        return false;
      }
      if (h.frequency <= 0 || blockAlign <= 0 || h.channels <= 0) {
        why = "fmt chunk with no sample rate or frame size";
        return false;
      }
      // A streamed writer may leave the size unset; the file's end bounds it.
      uint64_t available = b.size() - body;
      uint64_t bytes = std::min<uint64_t>(size, available);
      // Whole frames only: 176400 bytes at 4 per frame are 44100 frames, 1 second at 44100 Hz.
      h.seconds = double(bytes / uint64_t(blockAlign)) / h.frequency;
      return true;
    }
    // Chunks start on even offsets: a 5-byte body is followed by one pad byte.
    pos = body + size + (size & 1);
  }
  why = haveFmt ? "no data chunk" : "no fmt chunk";
  return false;
}

// Ogg Vorbis: the identification header gives the rate, the last page's granule position the
// sample count.
bool ReadOgg(const std::vector<unsigned char>& b, Header& h, std::string& why) {
  // At least 28 bytes also keeps b[26] and the subtraction of 27 below in range.
  if (b.size() < 28 || std::memcmp(b.data(), "OggS", 4) != 0) {
    why = "not an Ogg file";
    return false;
  }
  size_t segments = b[26];
  // The page header is 27 bytes plus one byte per segment, so with one segment the packet starts
  // at 28.
  size_t packet = 27 + segments;
  if (packet + 16 > b.size() || b[packet] != 1 || std::memcmp(b.data() + packet + 1, "vorbis", 6) != 0) {
    why = "not an Ogg Vorbis stream";
    return false;
  }
  h.channels = b[packet + 11];
  h.frequency = int(U32(b.data() + packet + 12));
  if (h.frequency <= 0) {
    why = "Vorbis header with no sample rate";
    return false;
  }
  // Searches backwards from the last place a 27-byte page header fits, so the final page is met
  // first: in 100 bytes the search starts at 73.
  for (size_t i = b.size() - 27 + 1; i-- > 0;) {
    if (std::memcmp(b.data() + i, "OggS", 4) == 0 && b[i + 4] == 0) {
      uint64_t granule = U64(b.data() + i + 6);
      if (granule == ~uint64_t(0)) continue;  // a page where no packet ends
      // The granule counts samples per channel: 88200 at 44100 Hz is 2 seconds.
      h.seconds = double(granule) / h.frequency;
      return true;
    }
  }
  why = "no end page";
  return false;
}

std::string NameOf(const std::filesystem::path& file) { return file.stem().string(); }

}  // namespace

// Collecting first waits for a running worker, so its chunk is freed here too rather than lost.
AudioClip::~AudioClip() {
  TakeDecoded();
  if (chunk_ && Audio::IsOpen()) Mix_FreeChunk(chunk_);
  if (stream_ && Audio::IsOpen()) Mix_FreeMusic(stream_);
}

AudioClipPtr AudioClip::FromFile(const std::filesystem::path& file, std::string displayPath) {
  std::ifstream in(file, std::ios::binary);
  if (!in) throw DataError(fmt::format("{}: cannot be read", displayPath));
  std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  Header h;
  std::string why;
  std::string ext = file.extension().string();
  for (char& ch : ext) ch = char(std::tolower(static_cast<unsigned char>(ch)));
  bool ok = ext == ".ogg" ? ReadOgg(bytes, h, why) : ReadWav(bytes, h, why);
  if (!ok) throw DataError(fmt::format("{}: not a readable sound: {}", displayPath, why));
  auto clip = std::make_shared<AudioClip>();
  clip->name_ = NameOf(file);
  clip->path_ = std::move(displayPath);
  clip->file_ = file;
  clip->length_ = float(h.seconds);
  clip->frequency_ = h.frequency;
  clip->channels_ = h.channels;
  return clip;
}

AudioClipPtr AudioClip::Load(std::string_view assetPath) {
  auto file = Resources::Find(assetPath, {".wav", ".ogg"});  // logs a path that leaves the assets
  Cache& c = C();
  if (!file) {
    if (Resources::IsSafe(assetPath)) {
      std::lock_guard lock(c.mutex);
      if (c.reportedMissing.insert(std::string(assetPath)).second)
        Log::Warningf("No sound at \"{}\" (looked for assets/{}.wav and .ogg)", assetPath, assetPath);
    }
    return nullptr;
  }
  // Different spellings that resolve to one file share a clip, which keeps the path_ of its first
  // load.
  std::string key = file->lexically_normal().string();
  {
    std::lock_guard lock(c.mutex);
    if (auto it = c.byFile.find(key); it != c.byFile.end()) return it->second;
  }
  AudioClipPtr clip;
  try {
    clip = FromFile(*file, "assets/" + std::string(assetPath) + file->extension().string());
  } catch (const DataError& e) {
    Log::DataErrorReport(e.what());
    return nullptr;
  }
  clip->path_ = std::string(assetPath);
  std::lock_guard lock(c.mutex);
  // The lock was free while the file was read, so another thread may have added it; the first clip
  // in wins and this one is dropped.
  auto [it, inserted] = c.byFile.emplace(key, clip);
  if (inserted) c.all.push_back(clip);
  return it->second;
}

// A negative length becomes 0. The failed flag makes the sample calls return null, and the empty
// file_ does so for Stream.
AudioClipPtr AudioClip::Silent(std::string name, float lengthSeconds) {
  auto clip = std::make_shared<AudioClip>();
  clip->name_ = std::move(name);
  clip->length_ = std::max(lengthSeconds, 0.0f);
  clip->decodeFailed_ = true;  // nothing to decode
  return clip;
}

// get() blocks until the worker is done and leaves the future invalid, so a second call returns at
// once.
void AudioClip::TakeDecoded() {
  if (!decoding_.valid()) return;
  chunk_ = decoding_.get();
  if (!chunk_) {
    decodeFailed_ = true;
    Log::Errorf("{}: the sound device cannot decode it", file_.string());
  }
}

// Takes a worker's result, waiting if need be, before loading, so the file is not decoded twice; a
// half-done sliced decode is thrown away.
Mix_Chunk* AudioClip::Samples() {
  TakeDecoded();
  sliced_.reset();
  if (chunk_ || decodeFailed_ || !Audio::IsOpen()) return chunk_;
  chunk_ = Mix_LoadWAV(file_.string().c_str());
  if (!chunk_) {
    decodeFailed_ = true;
    Log::Errorf("{}: the sound device cannot decode it: {}", file_.string(), Mix_GetError());
  }
  return chunk_;
}

Mix_Music* AudioClip::Stream() {
  if (stream_ || streamFailed_ || !Audio::IsOpen() || file_.empty()) return stream_;
  stream_ = Mix_LoadMUS(file_.string().c_str());
  if (!stream_) {
    streamFailed_ = true;
    Log::Errorf("{}: the sound device cannot stream it: {}", file_.string(), Mix_GetError());
  }
  return stream_;
}

Mix_Chunk* AudioClip::SamplesWhenReady() {
  constexpr float kLongSeconds = 3;  // shorter sounds decode in well under a millisecond
  if (chunk_ || decodeFailed_ || !Audio::IsOpen()) return chunk_;
  if (length_ < kLongSeconds) return Samples();
  // A worker already started is seen through below even if threads have since been turned off.
  if (!decodeThreads && !decoding_.valid()) {
    constexpr double kSliceSeconds = 0.003;  // of each frame's 16.7 ms
    std::string why;
    if (!sliced_ && file_.extension() != ".ogg") return Samples();  // a WAV file is only copied
    if (!sliced_ && !(sliced_ = SlicedDecode::Open(file_, &why))) {
      decodeFailed_ = true;
      Log::Errorf("{}: the sound device cannot decode it: {}", file_.string(), why);
      return nullptr;
    }
    if (!sliced_->Step(kSliceSeconds)) return nullptr;
    chunk_ = sliced_->Take(&why);
    sliced_.reset();
    if (!chunk_) {
      decodeFailed_ = true;
      Log::Errorf("{}: the sound device cannot decode it: {}", file_.string(), why);
    }
    return chunk_;
  }
  if (!decoding_.valid()) {
    // The worker gets its own copy of the path, so it touches no member of the clip.
    decoding_ = std::async(std::launch::async, [file = file_.string()] { return Mix_LoadWAV(file.c_str()); });
  }
  if (decoding_.wait_for(std::chrono::seconds(0)) != std::future_status::ready) return nullptr;
  TakeDecoded();
  return chunk_;
}

// Silent clips are not in the list, so their failed flag stays set.
void AudioClip::ReleaseSamples() {
  Cache& c = C();
  std::lock_guard lock(c.mutex);
  std::erase_if(c.all, [](const std::weak_ptr<AudioClip>& w) { return w.expired(); });
  for (auto& w : c.all)
    if (auto clip = w.lock()) {
      // Waits for a running decode, so no worker is still using the mixer when Shutdown closes it.
      clip->TakeDecoded();
      clip->sliced_.reset();
      if (clip->chunk_) Mix_FreeChunk(clip->chunk_);
      if (clip->stream_) Mix_FreeMusic(clip->stream_);
      clip->chunk_ = nullptr;
      clip->stream_ = nullptr;
      clip->decodeFailed_ = false;
      clip->streamFailed_ = false;
    }
}

void AudioClip::SetDecodeThreads(bool on) { decodeThreads = on; }

// Clips still held elsewhere live on and stay in the weak list, so ReleaseSamples reaches them;
// the next Load of their file makes a new clip.
void AudioClip::ClearCache() {
  std::lock_guard lock(C().mutex);
  C().byFile.clear();
}

void ReadValue(const Json& j, AudioClipPtr& out, FieldContext&) {
  if (j.is_null()) {
    out = nullptr;
    return;
  }
  if (!j.is_string()) throw FieldError("expects a sound path such as \"Audio/TextScroll\"");
  std::string path = j.get<std::string>();
  if (path.empty()) {
    out = nullptr;
    return;
  }
  out = AudioClip::Load(path);
  // Load itself only logs and returns null; here a named sound that cannot be loaded fails the
  // field.
  if (!out) throw FieldError(fmt::format("names no sound: \"{}\"", path));
}

}  // namespace halvik
