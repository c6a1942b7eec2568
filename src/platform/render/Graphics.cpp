/*
 * Runs all drawing through one SDL renderer, made either for a window or for a surface in memory.
 * Screen drawing gathers in a DrawList that is executed at Present, or sooner when pixels are
 * read, a texture it still needs is destroyed or it grows too large; drawing into a texture goes
 * straight to SDL. Present skips drawing and showing when the list equals the one shown before,
 * which relies on the dirty flag and texture epoch being kept up to date. The functions share one
 * State, so Init comes before drawing, and cached texture pointers hold only while the generation
 * stays the same.
 */
#include "platform/render/Graphics.h"

#include "platform/core/Log.h"
#include "platform/core/Resources.h"
#include "platform/render/DrawList.h"
#include "platform/render/StretchedPictures.h"
#include "platform/render/WindowRenderer.h"

#include <SDL.h>
#include <SDL_image.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <map>
#include <thread>
#include <unordered_map>

namespace halvik {
namespace {

struct State {
  GraphicsConfig config;
  SDL_Window* window = nullptr;
  SDL_Renderer* renderer = nullptr;
  SDL_Surface* surface = nullptr;  // headless target
  bool initialised = false;
  bool fullscreen = false;
  // Raised by Init and by ClearTextureCache, so a Shutdown followed by an Init moves it by two.
  int generation = 0;
  // The list being collected, and the list of the last Present, which is kept only to compare the
  // next one with.
  DrawList frame, shown;
  SDL_Texture* target = nullptr;  // being drawn into; null: the screen
  bool dirty = true;              // the screen must be drawn and shown whatever the frame holds
  // Equal values mean no texture was destroyed or made a render target since the last Present.
  // Equal lists alone can't tell that, since the picture behind an unchanged pointer may differ.
  uint64_t epoch = 0, shownEpoch = 0;  // counts changes to textures' pictures
  bool lastShown = false;
  int64_t frames = 0;  // presented or not
  Uint64 lastPresent = 0;
  // Plain and padded textures share this map, the padded ones under a "padded:" prefix. A null
  // value records a load that failed.
  std::unordered_map<std::string, SDL_Texture*> textures;
  // Padded textures keep their picture, for variants and opacity.
  struct Padded {
    SDL_Surface* picture = nullptr;  // ARGB8888, not padded
    struct Variant {
      SDL_Texture* texture = nullptr;
      int64_t lastUsed = 0;  // frame
    };
    // A null texture is stored too, for a copy that was too large or could not be made.
    std::map<int, Variant> variants;  // by scale and flags
    std::unordered_map<uint64_t, int> opaque;  // coverage of rectangles, see Coverage
  };
  std::unordered_map<SDL_Texture*, Padded> padded;
};

// Never destroyed: SDL objects it holds must outlive static destruction at exit.
State& S() {
  static State* s = new State;
  return *s;
}

// Exposed, resized, restored, or the renderer's targets lost: what the window shows must be
// drawn again.
int WatchWindow(void*, SDL_Event* e) {
  if (e->type == SDL_WINDOWEVENT || e->type == SDL_RENDER_TARGETS_RESET || e->type == SDL_RENDER_DEVICE_RESET)
    S().dirty = true;
  // SDL ignores what an event watch returns, so 0 does not keep the event from the queue.
  return 0;
}

// A frame larger than this is drawn as it goes (a caller that never presents).
constexpr size_t kMaxPendingVertices = size_t(1) << 22;

}  // namespace

bool Graphics::Init(const GraphicsConfig& config, std::string* error) {
  State& s = S();
  // While already initialised the new config is ignored; Shutdown must come first for it to take
  // effect.
  if (s.initialised) return true;
  s.config = config;
  s.fullscreen = false;  // a new window opens as a window
  // The message is copied into a string before Shutdown runs, so SDL calls made while tearing down
  // can't replace it. Shutdown tests each pointer, which lets it clean up after a failure at any
  // step.
  auto fail = [&](const std::string& why) {
    if (error) *error = why;
    Shutdown();
    return false;
  };
  if (config.headless) {
    if (SDL_InitSubSystem(SDL_INIT_EVENTS | SDL_INIT_TIMER) != 0) return fail(SDL_GetError());
    s.surface = SDL_CreateRGBSurfaceWithFormat(0, config.width, config.height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!s.surface) return fail(SDL_GetError());
    s.renderer = SDL_CreateSoftwareRenderer(s.surface);
    if (!s.renderer) return fail(SDL_GetError());
  } else {
    // Has to be set before the video subsystem starts, because the table of sequences is read
    // then.
    if (!config.composedText) setenv("XCOMPOSEFILE", "/dev/null", 0);  // a player's own choice stands
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER) != 0)
      return fail(std::string("no display could be opened (") + SDL_GetError() + "); run with --headless to play without a window");
    s.window = SDL_CreateWindow(config.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, config.width,
                                config.height, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!s.window)
      return fail(std::string("no window could be opened (") + SDL_GetError() + "); run with --headless to play without a window");
    s.renderer = CreateWindowRenderer(s.window, config.vsync, config.softwareRenderer);
    if (!s.renderer) return fail(std::string("no renderer could be made: ") + SDL_GetError());
  }
  if (s.window) SDL_AddEventWatch(WatchWindow, nullptr);
  // SDL reads this hint when a texture is created, so it must be in place before the first picture
  // is loaded.
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
  SDL_SetRenderDrawBlendMode(s.renderer, SDL_BLENDMODE_BLEND);
  ++s.generation;
  s.lastPresent = 0;
  s.frame.Reset();
  s.shown.Reset();
  s.target = nullptr;
  s.dirty = true;
  s.initialised = true;
  return true;
}

// Order matters here. ClearTextureCache may still execute pending drawing, so it needs a live
// renderer, and SDL frees a renderer's textures along with it, so destroying them afterwards would
// touch freed memory. The surface and the window go last because the renderer draws into them.
// Setting the pointers to null makes a second call harmless.
void Graphics::Shutdown() {
  State& s = S();
  ClearTextureCache();
  if (s.window) SDL_DelEventWatch(WatchWindow, nullptr);
  s.frame.Reset();
  s.shown.Reset();
  if (s.renderer) SDL_DestroyRenderer(s.renderer);
  if (s.surface) SDL_FreeSurface(s.surface);
  if (s.window) SDL_DestroyWindow(s.window);
  s.renderer = nullptr;
  s.surface = nullptr;
  s.window = nullptr;
  s.initialised = false;
}

bool Graphics::IsInitialised() { return S().initialised; }
bool Graphics::IsHeadless() { return S().config.headless; }
SDL_Renderer* Graphics::Renderer() { return S().renderer; }
SDL_Window* Graphics::Window() { return S().window; }

// With a renderer this is its real output in pixels, which on a high-density display can exceed
// the window size that was asked for. Without one it falls back to the configured size.
glm::ivec2 Graphics::ScreenSize() {
  State& s = S();
  if (!s.renderer) return {s.config.width, s.config.height};
  int w = 0, h = 0;
  SDL_GetRendererOutputSize(s.renderer, &w, &h);
  return {w, h};
}

// Only formats of four bytes per pixel are passed on. A 16-bit RGB565 window, for example, gets
// ARGB8888 here and SDL converts when copying.
uint32_t Graphics::ScreenFormat() {
  State& s = S();
  if (s.window) {
    const Uint32 f = SDL_GetWindowPixelFormat(s.window);
    if (f != SDL_PIXELFORMAT_UNKNOWN && SDL_BYTESPERPIXEL(f) == 4) return f;
  }
  return SDL_PIXELFORMAT_ARGB8888;  // the headless surface's
}

void Graphics::Clear() { Clear(SDL_Color{0, 0, 0, 255}); }

void Graphics::Clear(SDL_Color color) {
  State& s = S();
  if (!s.renderer) return;
  if (s.target) {
    SDL_SetRenderDrawColor(s.renderer, color.r, color.g, color.b, color.a);
    SDL_RenderClear(s.renderer);
    return;
  }
  // Whatever the frame drew before is painted over.
  if (s.frame.executed() > 0) s.dirty = true;
  // The renderer may already have received part of this frame, so dirty was set above: Present
  // then draws and shows the result even if the new list equals the last one.
  s.frame.Reset();
  s.frame.Clear(color);
}

void Graphics::SetClipRect(const SDL_Rect* rect) {
  State& s = S();
  if (!s.renderer) return;
  if (s.target) SDL_RenderSetClipRect(s.renderer, rect);
  else s.frame.Clip(rect);
}

void Graphics::DrawGeometry(SDL_Texture* texture, const SDL_Vertex* vertices, int vertexCount, const int* indices,
                            int indexCount) {
  State& s = S();
  if (!s.renderer) return;
  if (s.target) {
    DrawList::DrawGeometry(s.renderer, texture, vertices, vertexCount, indices, indexCount);
    return;
  }
  s.frame.Geometry(texture, vertices, vertexCount, indices, indexCount);
  // The limit is 4,194,304 vertices. Once the list has been executed and emptied it no longer
  // describes the whole frame, so comparing it proves nothing and dirty forces Present to show the
  // screen.
  if (s.frame.vertexCount() > kMaxPendingVertices) {
    s.frame.Execute(s.renderer);
    s.frame.Reset();
    s.dirty = true;
  }
}

void Graphics::SetRenderTarget(SDL_Texture* texture) {
  State& s = S();
  if (!s.renderer) return;
  SDL_SetRenderTarget(s.renderer, texture);
  s.target = texture;
  // Whatever is drawn into the texture leaves its pointer unchanged, so a screen list using it
  // would still compare equal. Raising the epoch makes Present draw the frame anyway.
  if (texture) ++s.epoch;
}

// Null is accepted, so the caches can pass on their failed entries. Textures drawn to the screen
// should be freed through here rather than by SDL directly, or the pending list could be left with
// a dangling pointer.
void Graphics::DestroyTexture(SDL_Texture* texture) {
  if (!texture) return;
  State& s = S();
  // A cache may free a texture this frame has already drawn with: draw that much first.
  if (s.renderer && s.frame.Pending(texture)) s.frame.Execute(s.renderer);
  ++s.epoch;  // a new texture may come back at the same address
  SDL_DestroyTexture(texture);
}

void Graphics::DrawPending() {
  State& s = S();
  // The list is not reset, so Present still has the whole frame to compare the next one with. A
  // nonzero executed count makes Present show this frame even if it matches the last.
  if (s.renderer) s.frame.Execute(s.renderer);
}

bool Graphics::lastFrameShown() { return S().lastShown; }

namespace {

// Enlarged copies are many times their picture's size: those not drawn for a few seconds (an
// area left behind) are freed, and made again if they are needed.
void DropUnusedVariants() {
  // Five seconds at 60 frames per second. Present checks on every 60th frame, so a copy last asked
  // for in frame 100 is too old from frame 401 and goes at frame 420.
  constexpr int64_t kUnusedFrames = 300;
  State& s = S();
  for (auto& [t, p] : s.padded)
    for (auto it = p.variants.begin(); it != p.variants.end();) {
      if (it->second.lastUsed < s.frames - kUnusedFrames) {
        Graphics::DestroyTexture(it->second.texture);
        // Null entries are dropped as well, so their copy is attempted afresh at the next request.
        // Erase returns the following entry, which is why only the other branch advances.
        it = p.variants.erase(it);
      } else {
        ++it;
      }
    }
}

}  // namespace

void Graphics::Present() {
  State& s = S();
  if (!s.renderer) return;
  // The list comparison comes last, so it runs only when none of the other reasons has already
  // decided that the frame must be shown.
  s.lastShown = s.dirty || s.frame.executed() > 0 || s.epoch != s.shownEpoch || !(s.frame == s.shown);
  if (s.lastShown) {
    s.frame.Execute(s.renderer);
    SDL_RenderPresent(s.renderer);
  }
  // The finished list must be handed over before the working one is emptied; in the other order
  // there would be nothing to compare the next frame with.
  s.shown.Swap(s.frame);
  s.frame.Reset();
  StretchedPictures::EndFrame(s.lastShown);
  if (++s.frames % 60 == 0) DropUnusedVariants();
  // Taken after DropUnusedVariants, whose DestroyTexture calls raise the epoch, so freeing idle
  // copies alone does not force the next frame to be drawn.
  s.shownEpoch = s.epoch;
  s.dirty = false;
  // Headless runs are not paced at all and go as fast as they can.
  if (!s.window || s.config.maxFps <= 0) return;
  // vsync may be off, refused by the driver or absent (software renderer): cap by the clock.
  const Uint64 freq = SDL_GetPerformanceFrequency();
  // Length of a frame in counter ticks: at 1,000,000,000 ticks per second and 60 frames per second
  // it is 16,666,666.
  const Uint64 frame = freq / Uint64(s.config.maxFps);
  Uint64 now = SDL_GetPerformanceCounter();
  // Zero means nothing was presented since Init, so the first frame does not wait. Otherwise only
  // the remainder is slept: 10 ms of work at 60 frames per second leaves about 6.7 ms.
  if (s.lastPresent != 0 && now - s.lastPresent < frame) {
    // Sleep, never spin: the kernel's timers are good to a tenth of a millisecond.
    std::this_thread::sleep_for(std::chrono::nanoseconds((frame - (now - s.lastPresent)) * 1000000000 / freq));
    // Read again so the next interval counts from the real wake-up time; a sleep that ran long is
    // not made up for by a shorter frame.
    now = SDL_GetPerformanceCounter();
  }
  s.lastPresent = now;
}

// Nothing needs updating, because ScreenSize asks the renderer when called and WatchWindow marks
// the screen for redrawing.
void Graphics::OnResized() {}

void Graphics::ToggleFullscreen() { SetFullscreen(!S().fullscreen); }

void Graphics::SetFullscreen(bool on) {
  State& s = S();
  s.fullscreen = on;  // kept headless too, so a run without a window reports what it was asked
  if (s.window && SDL_SetWindowFullscreen(s.window, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0)
    Log::Warningf("Full screen could not be {}: {}", on ? "entered" : "left", SDL_GetError());
}

bool Graphics::IsFullscreen() { return S().fullscreen; }

bool Graphics::SaveScreenshot(const std::string& path) {
  SDL_Renderer* r = Renderer();
  if (!r) {
    Log::Errorf("Screenshot {}: no renderer", path);
    return false;
  }
  // The current frame may still be waiting in the list, and without this the picture would lack
  // it.
  DrawPending();
  glm::ivec2 size = ScreenSize();
  SDL_Surface* shot = SDL_CreateRGBSurfaceWithFormat(0, size.x, size.y, 32, SDL_PIXELFORMAT_ARGB8888);
  if (!shot) return false;
  // The surface and the read use the same format, so the pixels land unconverted, and passing the
  // pitch respects any padding between rows. The PNG is written only if the read succeeded.
  bool ok = SDL_RenderReadPixels(r, nullptr, SDL_PIXELFORMAT_ARGB8888, shot->pixels, shot->pitch) == 0 &&
            IMG_SavePNG(shot, path.c_str()) == 0;
  if (!ok) Log::Errorf("Screenshot {}: {}", path, SDL_GetError());
  SDL_FreeSurface(shot);
  return ok;
}

SDL_Texture* Graphics::LoadTexture(std::string_view assetPath) {
  State& s = S();
  std::string key(assetPath);
  // A stored null counts as found, so a failed path stays null without touching the disk until
  // ClearTextureCache.
  if (auto it = s.textures.find(key); it != s.textures.end()) return it->second;
  SDL_Texture* texture = nullptr;
  if (s.renderer) {
    if (auto file = Resources::Find(assetPath, {".png"})) {
      texture = IMG_LoadTexture(s.renderer, file->c_str());
      if (!texture) Log::Errorf("assets/{}: {}", assetPath, IMG_GetError());
      else SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    } else {
      Log::Errorf("assets/{}: no such picture", assetPath);
    }
  }
  s.textures[key] = texture;  // a missing picture is reported once
  return texture;
}

SDL_Texture* Graphics::LoadPaddedTexture(std::string_view assetPath) {
  State& s = S();
  std::string key = "padded:" + std::string(assetPath);
  if (auto it = s.textures.find(key); it != s.textures.end()) return it->second;
  SDL_Texture* texture = nullptr;
  if (s.renderer) {
    if (auto file = Resources::Find(assetPath, {".png"})) {
      SDL_Surface* img = IMG_Load(file->c_str());
      SDL_Surface* src = img ? SDL_ConvertSurfaceFormat(img, SDL_PIXELFORMAT_ARGB8888, 0) : nullptr;
      // Each of these steps runs only if the one before it succeeded. A 16x16 picture gets a 17x17
      // surface.
      SDL_Surface* pad = src ? SDL_CreateRGBSurfaceWithFormat(0, src->w + 1, src->h + 1, 32, SDL_PIXELFORMAT_ARGB8888) : nullptr;
      if (pad) {
        // With blending on, translucent pixels would be mixed with the empty surface; switched
        // off, colour and alpha are copied exactly.
        SDL_SetSurfaceBlendMode(src, SDL_BLENDMODE_NONE);
        SDL_SetSurfaceBlendMode(pad, SDL_BLENDMODE_NONE);
        SDL_Rect whole{0, 0, src->w, src->h};
        SDL_BlitSurface(src, nullptr, pad, &whole);
        SDL_Rect lastCol{src->w - 1, 0, 1, src->h}, spareCol{src->w, 0, 1, src->h};
        SDL_BlitSurface(src, &lastCol, pad, &spareCol);
        // Taken from the padded surface after its spare column is filled, one pixel wider than the
        // picture, so the corner is filled too. For 16x16, column 15 goes to column 16, then 17
        // pixels of row 15 go to row 16.
        SDL_Rect lastRow{0, src->h - 1, src->w + 1, 1}, spareRow{0, src->h, src->w + 1, 1};
        SDL_BlitSurface(pad, &lastRow, pad, &spareRow);
        texture = SDL_CreateTextureFromSurface(s.renderer, pad);
        if (texture) {
          // The cache takes over the converted picture, which ClearTextureCache frees later.
          // Setting src to null keeps the cleanup below from freeing it now.
          s.padded[texture].picture = src;
          src = nullptr;
        }
      }
      if (!texture) Log::Errorf("assets/{}: {}", assetPath, img ? SDL_GetError() : IMG_GetError());
      else SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
      if (pad) SDL_FreeSurface(pad);
      if (src) SDL_FreeSurface(src);
      if (img) SDL_FreeSurface(img);
    } else {
      Log::Errorf("assets/{}: no such picture", assetPath);
    }
  }
  s.textures[key] = texture;
  return texture;
}

// A padded texture's size includes its spare column and row, so a 16x16 picture reports 17x17.
// Null gives {0, 0}.
glm::ivec2 Graphics::TextureSize(SDL_Texture* texture) {
  int w = 0, h = 0;
  if (texture) SDL_QueryTexture(texture, nullptr, nullptr, &w, &h);
  return {w, h};
}

// Padded textures are also entries of the textures map, so the first loop frees only their
// variants and pictures, and the second frees the textures themselves once.
void Graphics::ClearTextureCache() {
  StretchedPictures::Clear();
  for (auto& [t, p] : S().padded) {
    for (auto& [k, v] : p.variants) DestroyTexture(v.texture);
    if (p.picture) SDL_FreeSurface(p.picture);
  }
  S().padded.clear();
  for (auto& [k, t] : S().textures) DestroyTexture(t);
  S().textures.clear();
  ++S().generation;
}

int Graphics::Generation() { return S().generation; }

SDL_Texture* Graphics::TextureVariant(SDL_Texture* padded, int scale, bool opaque, bool flipX, bool flipY) {
  State& s = S();
  auto it = s.padded.find(padded);
  if (it == s.padded.end() || !it->second.picture || scale < 1) return nullptr;
  auto& p = it->second;
  // The flags fill the three bits below the scale, so no two combinations share a key: scale 3,
  // opaque and flipped vertically is 24 + 1 + 4 = 29.
  const int key = scale * 8 + (opaque ? 1 : 0) + (flipX ? 2 : 0) + (flipY ? 4 : 0);
  if (auto v = p.variants.find(key); v != p.variants.end()) {
    // Asking for a copy renews its life; holding the pointer without asking again does not keep
    // DropUnusedVariants from freeing it.
    v->second.lastUsed = s.frames;
    return v->second.texture;
  }
  SDL_Texture* texture = nullptr;
  const int w = p.picture->w * scale, h = p.picture->h * scale;
  // Larger pictures are drawn scaled instead: they are backdrops, drawn whole and held still,
  // where an enlarged copy would cost megabytes to save little.
  constexpr int kMaxPixels = 512 * 512;
  // The limit is 262,144 pixels: a 100x100 picture fits at scale 5 (250,000) but not at scale 6
  // (360,000).
  if (w * h <= kMaxPixels) {
    if (SDL_Surface* big = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888)) {
      const auto* src = static_cast<const Uint32*>(p.picture->pixels);
      auto* dst = static_cast<Uint32*>(big->pixels);
      // Pitches are in bytes and may include padding, so they are turned into pixels of four bytes
      // for the index arithmetic.
      const int srcPitch = p.picture->pitch / 4, dstPitch = big->pitch / 4;
      // Each picture row widened once, then copied down for the other rows of its scale.
      for (int sy = 0; sy < p.picture->h; ++sy) {
        // Flipping only changes which row is read: with 16 rows, output row 0 comes from row 15.
        const Uint32* in = src + (flipY ? p.picture->h - 1 - sy : sy) * srcPitch;
        Uint32* out = dst + sy * scale * dstPitch;
        for (int sx = 0; sx < p.picture->w; ++sx) {
          const Uint32 c = in[flipX ? p.picture->w - 1 - sx : sx];
          for (int k = 0; k < scale; ++k) out[sx * scale + k] = c;
        }
        // The widened row is itself the first copy, hence the start at 1. At scale 3, picture row
        // 2 fills rows 6 to 8.
        for (int k = 1; k < scale; ++k) std::memcpy(out + k * dstPitch, out, size_t(w) * 4);
      }
      texture = TextureFromPicture(big, opaque);
      SDL_FreeSurface(big);
    }
  }
  // A null is remembered too, so a picture that is too large is not tried again on each draw.
  p.variants[key] = {texture, s.frames};
  return texture;
}

SDL_Texture* Graphics::TextureFromPicture(SDL_Surface* picture, bool opaque) {
  SDL_Renderer* r = Renderer();
  if (!r || !picture) return nullptr;
  // Only opaque textures are converted, since the screen's format may carry no alpha and blending
  // needs it. The caller keeps ownership of its picture; only the converted copy is freed here.
  SDL_Surface* own = opaque && ScreenFormat() != picture->format->format
                         ? SDL_ConvertSurfaceFormat(picture, ScreenFormat(), 0)
                         : nullptr;
  SDL_Texture* texture = SDL_CreateTextureFromSurface(r, own ? own : picture);
  if (own) SDL_FreeSurface(own);
  if (texture) SDL_SetTextureBlendMode(texture, opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
  return texture;
}

namespace {

// 1: every pixel opaque, 2: every pixel clear, 0: mixed or outside the picture.
int Coverage(SDL_Surface* picture, std::unordered_map<uint64_t, int>& cache, const glm::ivec4& rect) {
  // Packs x, y, width and height into 16 bits each: {1, 2, 16, 16} becomes 0x0010001000020001.
  // Values have to fit in 16 bits to be told apart.
  uint64_t key = uint64_t(uint16_t(rect.x)) | uint64_t(uint16_t(rect.y)) << 16 | uint64_t(uint16_t(rect.z)) << 32 |
                 uint64_t(uint16_t(rect.w)) << 48;
  if (auto o = cache.find(key); o != cache.end()) return o->second;
  int result = 0;
  if (rect.x >= 0 && rect.y >= 0 && rect.z > 0 && rect.w > 0 && rect.x + rect.z <= picture->w &&
      rect.y + rect.w <= picture->h) {
    bool opaque = true, clear = true;
    const auto* px = static_cast<const Uint32*>(picture->pixels);
    const int pitch = picture->pitch / 4;
    // Stops after the first row that has ruled out both answers, so mixed rectangles are usually
    // settled early.
    for (int y = rect.y; (opaque || clear) && y < rect.y + rect.w; ++y)
      for (int x = rect.x; x < rect.x + rect.z; ++x) {
        Uint32 a = px[y * pitch + x] >> 24;
        opaque = opaque && a == 0xff;
        clear = clear && a == 0;
      }
    result = opaque ? 1 : clear ? 2 : 0;
  }
  // Kept as long as the padded entry, so pixels changed through Picture would not alter an answer
  // already given.
  cache[key] = result;
  return result;
}

}  // namespace

// False for an unknown texture or a rectangle reaching outside the picture, spare column and row
// included. A false here does not mean transparent: a mixed rectangle gets false from both this
// and IsTransparent, which share one cache.
bool Graphics::IsOpaque(SDL_Texture* padded, const glm::ivec4& rect) {
  auto it = S().padded.find(padded);
  return it != S().padded.end() && it->second.picture && Coverage(it->second.picture, it->second.opaque, rect) == 1;
}

bool Graphics::IsTransparent(SDL_Texture* padded, const glm::ivec4& rect) {
  auto it = S().padded.find(padded);
  return it != S().padded.end() && it->second.picture && Coverage(it->second.picture, it->second.opaque, rect) == 2;
}

// The cache keeps ownership and frees the surface in ClearTextureCache, so callers must neither
// free it nor hold it past a change of generation.
SDL_Surface* Graphics::Picture(SDL_Texture* padded) {
  auto it = S().padded.find(padded);
  return it != S().padded.end() ? it->second.picture : nullptr;
}

glm::u8vec4 Graphics::ReadPixel(int x, int y) {
  SDL_Renderer* r = Renderer();
  glm::ivec2 size = ScreenSize();
  // Tested before DrawPending, so asking for a point outside does not force the frame to be drawn
  // early.
  if (!r || x < 0 || y < 0 || x >= size.x || y >= size.y) return {0, 0, 0, 0};
  DrawPending();
  SDL_Rect rect{x, y, 1, 1};
  Uint32 pixel = 0;
  // RGBA8888 is a packed value with red in its top byte whatever the machine's byte order, so the
  // shifts below hold everywhere: 0xFF800040 gives {255, 128, 0, 64}.
  if (SDL_RenderReadPixels(r, &rect, SDL_PIXELFORMAT_RGBA8888, &pixel, 4) != 0) return {0, 0, 0, 0};
  return {Uint8(pixel >> 24), Uint8(pixel >> 16), Uint8(pixel >> 8), Uint8(pixel)};
}

}  // namespace halvik
