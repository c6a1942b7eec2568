#include "platform/ui/Fonts.h"

#include "platform/core/Log.h"
#include "platform/core/ResetHooks.h"
#include "platform/core/Resources.h"
#include "platform/core/Time.h"
#include "platform/render/Graphics.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <filesystem>
#include <list>
#include <map>
#include <set>
#include <tuple>
#include <unordered_map>

namespace halvik {
namespace {

constexpr const char* kSystemFolder = "/usr/share/fonts/truetype/dejavu/";
// Texts drawn lately are kept within these bounds (a counting number is a new text at each
// step), and those not drawn for ten seconds, as of a menu or an area left behind, are freed.
constexpr size_t kMaxTextures = 768;
constexpr int64_t kMaxPixels = 1 << 20;  // 4 MB of pictures
constexpr int64_t kUnusedFrames = 600;

constexpr uint32_t kWhite = 0xffffffff;

struct TextKey {
  TTF_Font* font;
  std::string text;
  uint32_t tint = kWhite;  // RGBA: the text made in that colour
  bool operator==(const TextKey&) const = default;
};
struct TextKeyHash {
  size_t operator()(const TextKey& k) const {
    return std::hash<std::string>()(k.text) ^ (size_t(k.font) * 31) ^ (size_t(k.tint) * 0x9e3779b97f4a7c15ull);
  }
};
struct CachedText {
  SDL_Texture* texture = nullptr;
  glm::ivec2 size{0};
  int64_t pixels() const { return int64_t(size.x) * size.y; }
  std::list<TextKey>::iterator age;
  int64_t lastUsed = 0;  // frame
};

struct State {
  bool ttfReady = false;
  std::map<std::tuple<std::string, int, int>, TTF_Font*> fonts;
  std::set<std::string> missing;  // families reported
  std::unordered_map<TextKey, CachedText, TextKeyHash> texts;
  std::list<TextKey> ages;  // most recently used first
  int64_t pixels = 0;       // of all the kept texts
  int generation = -1;
};

// Never destroyed: SDL objects it holds must outlive static destruction at exit.
State& S() {
  static State* s = new State;
  return *s;
}

void DropTextures(bool destroy) {
  State& s = S();
  if (destroy)
    for (auto& [k, t] : s.texts)
      Graphics::DestroyTexture(t.texture);
  s.texts.clear();
  s.ages.clear();
  s.pixels = 0;
}

// Frees the least recently drawn texts (at the back) until `incoming` more pixels fit and
// none is left unused too long.
void Evict(State& s, int64_t now, int64_t incoming) {
  while (!s.ages.empty()) {
    auto old = s.texts.find(s.ages.back());
    if (old != s.texts.end()) {
      const bool over = s.texts.size() >= kMaxTextures || s.pixels + incoming > kMaxPixels;
      if (!over && old->second.lastUsed >= now - kUnusedFrames) return;
      s.pixels -= old->second.pixels();
      Graphics::DestroyTexture(old->second.texture);
      s.texts.erase(old);
    }
    s.ages.pop_back();
  }
}

const bool resetRegistered = RegisterReset([] { S().missing.clear(); });

std::string FileName(std::string_view family, int style) {
  static const char* suffix[] = {"", "-Bold", "-Oblique", "-BoldOblique"};
  return std::string(family) + suffix[style & 3] + ".ttf";
}

// The font file of a family and style: assets/fonts/ first, then the system folder.
std::string FindFile(std::string_view family, int style) {
  std::string name = FileName(family, style);
  if (auto f = Resources::Find("fonts/" + name)) return f->string();
  std::string system = kSystemFolder + name;
  if (std::filesystem::exists(system)) return system;
  return {};
}

}  // namespace

TTF_Font* Fonts::Get(std::string_view family, int style, int pixelSize) {
  State& s = S();
  if (!s.ttfReady) {
    if (TTF_Init() != 0) {
      if (s.missing.insert("").second) Log::Errorf("Fonts: SDL_ttf cannot start: {}", TTF_GetError());
      return nullptr;
    }
    s.ttfReady = true;
  }
  if (family.empty()) family = kDefaultFamily;
  pixelSize = std::max(pixelSize, 1);
  auto key = std::make_tuple(std::string(family), style & 3, pixelSize);
  if (auto it = s.fonts.find(key); it != s.fonts.end()) return it->second;

  TTF_Font* font = nullptr;
  std::string file = FindFile(family, style);
  int synth = 0;
  if (file.empty() && style != Regular) {  // no styled file: draw the style from the regular one
    file = FindFile(family, Regular);
    synth = (style & Bold ? TTF_STYLE_BOLD : 0) | (style & Italic ? TTF_STYLE_ITALIC : 0);
  }
  if (file.empty() && family != kDefaultFamily) {
    if (s.missing.insert(std::string(family)).second)
      Log::Warningf("Fonts: no font \"{}\" in assets/fonts or {}; using {}", family, kSystemFolder, kDefaultFamily);
    font = Get(kDefaultFamily, style, pixelSize);
    s.fonts[key] = font;
    return font;
  }
  if (!file.empty()) font = TTF_OpenFont(file.c_str(), pixelSize);
  if (!font) {
    if (s.missing.insert(std::string(family) + "!").second)
      Log::Errorf("Fonts: cannot open \"{}\" ({}); labels stay empty", FileName(family, style),
                  file.empty() ? "no such file" : TTF_GetError());
  } else if (synth) {
    TTF_SetFontStyle(font, synth);
  }
  s.fonts[key] = font;
  return font;
}

glm::ivec2 Fonts::Measure(TTF_Font* font, std::string_view text) {
  if (!font || text.empty()) return {0, font ? TTF_FontHeight(font) : 0};
  int w = 0, h = 0;
  std::string str(text);
  TTF_SizeUTF8(font, str.c_str(), &w, &h);
  return {w, h};
}

int Fonts::LineSkip(TTF_Font* font) { return font ? TTF_FontLineSkip(font) : 0; }
int Fonts::Height(TTF_Font* font) { return font ? TTF_FontHeight(font) : 0; }

SDL_Texture* Fonts::Texture(TTF_Font* font, std::string_view text, glm::ivec2* size, SDL_Color* tint) {
  State& s = S();
  SDL_Renderer* renderer = Graphics::Renderer();
  if (!font || text.empty() || !renderer) return nullptr;
  if (s.generation != Graphics::Generation()) {  // a new renderer: the old textures are gone
    DropTextures(false);
    s.generation = Graphics::Generation();
  }
  const int64_t now = Time::frameCount;
  const uint32_t rgba = tint ? uint32_t(tint->r) << 24 | uint32_t(tint->g) << 16 | uint32_t(tint->b) << 8 | tint->a : kWhite;
  TextKey key{font, std::string(text), rgba};
  if (auto it = s.texts.find(key); it != s.texts.end()) {
    s.ages.splice(s.ages.begin(), s.ages, it->second.age);
    const bool steady = it->second.lastUsed >= now - 1;
    it->second.lastUsed = now;
    if (now % 60 == 0) Evict(s, now, 0);
    if (rgba == kWhite || it->second.texture) {
      if (rgba != kWhite) *tint = SDL_Color{255, 255, 255, 255};
      if (size) *size = it->second.size;
      return it->second.texture;
    }
    if (!steady) return Texture(font, text, size);
    // Asked in this colour last frame too: made in it now.
    s.ages.erase(it->second.age);
    s.texts.erase(it);
  } else if (rgba != kWhite) {
    // A colour that may change every frame (a fading text) is only noted the first time; the
    // white text is tinted by SDL meanwhile.
    s.ages.push_front(key);
    s.texts[key] = CachedText{nullptr, {0, 0}, s.ages.begin(), now};
    return Texture(font, text, size);
  }
  SDL_Surface* surface = TTF_RenderUTF8_Blended(font, key.text.c_str(), SDL_Color{255, 255, 255, 255});
  if (surface && rgba != kWhite && surface->format->format != SDL_PIXELFORMAT_ARGB8888) {
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(surface);
    surface = argb;
  }
  SDL_Texture* texture = nullptr;
  glm::ivec2 dims{0};
  if (surface && rgba != kWhite) {
    // White text tinted as SDL's colour and alpha modulation would, but once: a plain blend
    // of the result costs a fraction of a modulated one.
    const uint32_t ta = rgba & 0xff, colour = rgba >> 8;
    for (int y = 0; y < surface->h; ++y) {
      auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(surface->pixels) + y * surface->pitch);
      for (int x = 0; x < surface->w; ++x) row[x] = ((row[x] >> 24) * ta / 255) << 24 | colour;
    }
    *tint = SDL_Color{255, 255, 255, 255};
  }
  if (surface) {
    texture = SDL_CreateTextureFromSurface(renderer, surface);
    dims = {surface->w, surface->h};
    SDL_FreeSurface(surface);
    if (texture) SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
  }
  const int64_t pixels = int64_t(dims.x) * dims.y;
  Evict(s, now, pixels);
  s.ages.push_front(key);
  s.texts[key] = CachedText{texture, dims, s.ages.begin(), now};
  s.pixels += pixels;
  if (size) *size = dims;
  return texture;
}

size_t Fonts::CachedTextures() { return S().texts.size(); }
int64_t Fonts::CachedPixels() { return S().pixels; }

void Fonts::Clear() {
  State& s = S();
  DropTextures(s.generation == Graphics::Generation());
  std::set<TTF_Font*> open;  // fallback entries share font objects
  for (auto& [k, f] : s.fonts)
    if (f) open.insert(f);
  for (TTF_Font* f : open) TTF_CloseFont(f);
  s.fonts.clear();
}

}  // namespace halvik
