#pragma once
// A sound asset: a name, a length in seconds and, once a device is open, its decoded samples.
// Clips load by asset path ("Audio/TextScroll", "snd/Thunder"), trying .wav then .ogg, and
// are cached, so every caller of one path shares one clip.
#include "platform/scene/FieldTypes.h"

#include <filesystem>
#include <future>
#include <memory>
#include <string>
#include <string_view>

struct Mix_Chunk;
typedef struct _Mix_Music Mix_Music;

namespace halvik {

class SlicedDecode;

class AudioClip;
using AudioClipPtr = std::shared_ptr<AudioClip>;

class AudioClip {
 public:
  // Null when no such sound exists (logged once per path) or the path leaves the assets folder.
  // A file that is not a readable sound is a data error.
  static AudioClipPtr Load(std::string_view assetPath);
  // A silent clip of a given length, for code that times itself on a sound that is not there.
  static AudioClipPtr Silent(std::string name, float lengthSeconds);
  // Reads name and length from a .wav or .ogg header without decoding; throws DataError.
  static AudioClipPtr FromFile(const std::filesystem::path& file, std::string displayPath);

  const std::string& name() const { return name_; }  // file name without extension: "TextScroll"
  const std::string& path() const { return path_; }  // the asset path it was loaded by
  float length() const { return length_; }           // seconds
  int frequency() const { return frequency_; }       // samples per second of the file
  int channels() const { return channels_; }

  // Decoded for the open device on first use; null when there is no device or it cannot decode.
  Mix_Chunk* Samples();
  // The same without waiting: a long clip (music) is decoded on a worker thread, or, without
  // threads, an Ogg one a slice each call, so starting it never holds up a frame; null until
  // its samples are ready.
  Mix_Chunk* SamplesWhenReady();
  // Long clips decode on a worker thread (the default but in a browser) or in slices.
  static void SetDecodeThreads(bool on);

  // The file opened for streaming (Audio::StartStream): nothing is decoded ahead. Null when
  // there is no device or it cannot read the file.
  Mix_Music* Stream();

  // Frees decoded samples and open streams (the device is closing); names and lengths stay.
  static void ReleaseSamples();
  static void ClearCache();

  ~AudioClip();

 private:
  std::string name_;
  std::string path_;
  std::filesystem::path file_;
  float length_ = 0;
  int frequency_ = 0;
  int channels_ = 0;
  Mix_Chunk* chunk_ = nullptr;
  bool decodeFailed_ = false;
  Mix_Music* stream_ = nullptr;
  bool streamFailed_ = false;
  std::future<Mix_Chunk*> decoding_;  // on a worker thread
  std::unique_ptr<SlicedDecode> sliced_;  // without threads
  void TakeDecoded();
};

// A clip field in data: its asset path as a string, or null for none.
void ReadValue(const Json& j, AudioClipPtr& out, FieldContext& ctx);

}  // namespace halvik
