/*
 * Keeps ready-made copies of pictures drawn stretched and tinted, so that a draw repeated
 * unchanged needn't be scaled each time. Find counts the consecutive frames each key is drawn in
 * and builds the copy on the CPU once the run is steady; until then it gives null. EndFrame has to
 * follow every frame, as it advances the number those runs are measured by and drops copies long
 * unused.
 */
#include "platform/render/StretchedPictures.h"

#include "platform/render/Graphics.h"

#include <unordered_map>

namespace halvik {
namespace {

struct Key {
  SDL_Texture* texture;
  glm::ivec4 src;
  glm::ivec2 size;
  uint32_t tint;
  bool operator==(const Key&) const = default;
};

struct KeyHash {
  size_t operator()(const Key& k) const {
    uint64_t h = uint64_t(uintptr_t(k.texture));
    for (int v : {k.src.x, k.src.y, k.src.z, k.src.w, k.size.x, k.size.y, int(k.tint)})
      h = (h ^ uint64_t(uint32_t(v))) * 1099511628211ull;
    return size_t(h);
  }
};

struct Entry {
  SDL_Texture* texture = nullptr;
  int64_t lastUsed = 0;
  int run = 0;  // frames running it was drawn in, this one included
};

constexpr int kMinPixels = 16 * 16;         // smaller parts cost little either way
constexpr int64_t kBudgetPixels = 2 << 20;  // 8 MB of pictures at most
constexpr int64_t kUnusedFrames = 180;

struct State {
  // An entry exists from its first draw, with a null texture while its run is counted.
  std::unordered_map<Key, Entry, KeyHash> entries;
  int64_t frame = 1;
  int shownRun = 0;  // frames running, up to the last, that were drawn and shown
  int64_t pixels = 0;
};

State& S() {
  static State* s = new State;  // SDL objects must outlive static destruction
  return *s;
}

// Takes the entry's own key, whose size is subtracted from the held total; erasing the entry is
// left to the caller.
void Free(State& s, Entry& e, const Key& k) {
  if (!e.texture) return;
  Graphics::DestroyTexture(e.texture);
  e.texture = nullptr;
  s.pixels -= int64_t(k.size.x) * k.size.y;
}

SDL_Texture* Make(SDL_Surface* picture, const Key& k) {
  if (k.src.x < 0 || k.src.y < 0 || k.src.z <= 0 || k.src.w <= 0 || k.src.x + k.src.z > picture->w ||
      k.src.y + k.src.w > picture->h)
    return nullptr;
  SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, k.size.x, k.size.y, 32, SDL_PIXELFORMAT_ARGB8888);
  if (!out) return nullptr;
  const uint32_t tr = (k.tint >> 24) & 0xff, tg = (k.tint >> 16) & 0xff, tb = (k.tint >> 8) & 0xff, ta = k.tint & 0xff;
  const auto* in = static_cast<const Uint32*>(picture->pixels);
  auto* px = static_cast<Uint32*>(out->pixels);
  const int inPitch = picture->pitch / 4, outPitch = out->pitch / 4;
  bool opaque = true;
  // The nearest texel to each pixel's centre, in SDL's own scaler's fixed point, so the copy
  // shows what SDL showed scaling the picture itself.
  const Uint32 incY = Uint32(k.src.w << 16) / Uint32(k.size.y), incX = Uint32(k.src.z << 16) / Uint32(k.size.x);
  for (int y = 0; y < k.size.y; ++y) {
    const Uint32* row = in + (k.src.y + int((incY / 2 + Uint32(y) * incY) >> 16)) * inPitch + k.src.x;
    for (int x = 0; x < k.size.x; ++x) {
      // For 16 texels over 64 pixels incX is 16384, so pixel 5 reads (8192 + 81920) >> 16 = texel
      // 1.
      const Uint32 c = row[(incX / 2 + Uint32(x) * incX) >> 16];
      const Uint32 a = ((c >> 24) & 0xff) * ta / 255, r = ((c >> 16) & 0xff) * tr / 255,
                   g = ((c >> 8) & 0xff) * tg / 255, b = (c & 0xff) * tb / 255;
      opaque = opaque && a == 0xff;
      px[y * outPitch + x] = a << 24 | r << 16 | g << 8 | b;
    }
  }
  SDL_Texture* t = Graphics::TextureFromPicture(out, opaque);
  SDL_FreeSurface(out);
  return t;
}

}  // namespace

SDL_Texture* StretchedPictures::Find(SDL_Texture* padded, const glm::ivec4& src, glm::ivec2 size, SDL_Color tint) {
  State& s = S();
  if (!padded || size.x * size.y < kMinPixels || size.x > 4096 || size.y > 4096) return nullptr;
  SDL_Surface* picture = Graphics::Picture(padded);
  if (!picture) return nullptr;
  const Key k{padded, src, size, uint32_t(tint.r) << 24 | uint32_t(tint.g) << 16 | uint32_t(tint.b) << 8 | tint.a};
  auto [it, fresh] = s.entries.try_emplace(k);
  Entry& e = it->second;
  // Several draws in one frame count once, and a skipped frame restarts the run at 1. Drawn in
  // frames 10, 11 and 12, the run is 3 in frame 12.
  if (e.lastUsed != s.frame) e.run = !fresh && e.lastUsed == s.frame - 1 ? e.run + 1 : 1;
  e.lastUsed = s.frame;
  const bool steady = e.run >= 3 && s.shownRun >= 2;  // drawn like this, and shown, two frames before
  // Over the budget nothing is evicted: the copy is just not made, and the next draw tries again.
  if (!e.texture && steady && s.pixels + int64_t(size.x) * size.y <= kBudgetPixels) {
    e.texture = Make(picture, k);
    if (e.texture) s.pixels += int64_t(size.x) * size.y;
  }
  return e.texture;
}

void StretchedPictures::EndFrame(bool shown) {
  State& s = S();
  s.shownRun = shown ? s.shownRun + 1 : 0;
  // Unused entries are swept every 60th frame: one last used in frame 100 survives 240 (100 is not
  // below 60) and goes at 300.
  if (++s.frame % 60 != 0) return;
  for (auto it = s.entries.begin(); it != s.entries.end();) {
    if (it->second.lastUsed < s.frame - kUnusedFrames) {
      Free(s, it->second, it->first);
      it = s.entries.erase(it);
    } else {
      ++it;
    }
  }
}

// The frame number runs on, but every key must earn its copy afresh.
void StretchedPictures::Clear() {
  State& s = S();
  for (auto& [k, e] : s.entries) Free(s, e, k);
  s.entries.clear();
  s.pixels = 0;
  s.shownRun = 0;
}

int64_t StretchedPictures::HeldPixels() { return S().pixels; }

}  // namespace halvik
