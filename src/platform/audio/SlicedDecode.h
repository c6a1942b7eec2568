#pragma once
// Decodes an Ogg Vorbis file into samples for the open device a slice at a time, for builds
// without threads (a browser page): each Step decodes for a bounded time, so a long piece of
// music never holds up a frame.
#include <filesystem>
#include <memory>
#include <string>

struct Mix_Chunk;

namespace halvik {

class SlicedDecode {
 public:
  // Null, with the reason in `error`, when the file is no Ogg Vorbis stream or no device is open.
  static std::unique_ptr<SlicedDecode> Open(const std::filesystem::path& file, std::string* error);
  ~SlicedDecode();
  SlicedDecode(const SlicedDecode&) = delete;
  SlicedDecode& operator=(const SlicedDecode&) = delete;

  // Decodes for about `seconds` of real time (always at least one packet); true once the
  // whole file is decoded or decoding failed.
  bool Step(double seconds);
  // The samples, once Step said done: the caller owns them (Mix_FreeChunk frees them too).
  // Null when decoding failed, with the reason in `error`.
  Mix_Chunk* Take(std::string* error);

 private:
  SlicedDecode() = default;
  struct State;
  std::unique_ptr<State> s_;
};

}  // namespace halvik
