#include "platform/render/SkyRenderer.h"

#include "platform/render/Camera.h"
#include "platform/render/Graphics.h"
#include "platform/scene/FieldTable.h"

#include "platform/core/ResetHooks.h"

#include <algorithm>
#include <cmath>

namespace halvik {

namespace {
// The enabled skies, oldest first: the newest is the scene's skybox, and when it is switched
// off the one enabled before it takes over (an area may hold one sky per story state).
std::vector<SkyRenderer*>& Enabled() {
  static std::vector<SkyRenderer*> skies;
  return skies;
}
const bool registered = RegisterReset([] { Enabled().clear(); });
}  // namespace

SkyRenderer::SkyRenderer() { sortingOrder = -32768; }

void SkyRenderer::Fields(FieldTable<SkyRenderer>& t) {
  t.Inherit<Renderer>();                          // sortingOrder default -32768: behind all
  t.Add("layers", &SkyRenderer::layers);          // sprites, base first
  t.Add("parameters", &SkyRenderer::parameters);  // material floats turning each layer
}

void SkyRenderer::OnEnable() {
  material();  // made if none
  Enabled().push_back(this);
  RenderSettings::skybox = sharedMaterial();
}

void SkyRenderer::OnDisable() {
  auto& skies = Enabled();
  skies.erase(std::remove(skies.begin(), skies.end(), this), skies.end());
  if (RenderSettings::skybox != sharedMaterial()) return;
  if (skies.empty())
    RenderSettings::skybox.reset();
  else
    RenderSettings::skybox = skies.back()->sharedMaterial();
}

SkyRenderer::~SkyRenderer() {
  auto& skies = Enabled();
  skies.erase(std::remove(skies.begin(), skies.end(), this), skies.end());
  if (cacheGeneration_ == Graphics::Generation()) Graphics::DestroyTexture(cache_);
}

bool SkyRenderer::Draw(RenderView& view, QuadBatch& batch) {
  SDL_Renderer* sdl = Graphics::Renderer();
  if (!sdl || layers.empty()) return false;
  const Material& mat = material();
  struct Layer {
    const Sprite* sprite;
    SDL_Texture* texture;
    float scale, width, height, shift;
  };
  std::vector<Layer> shown;
  std::vector<float> key{view.screen.x, view.screen.y};
  for (size_t i = 0; i < layers.size(); ++i) {
    const Sprite* s = layers[i];
    SDL_Texture* tex = s ? s->texture() : nullptr;
    if (!tex || s->rect.w <= 0 || s->rect.z <= 0) continue;
    float angle = i < parameters.size() ? mat.GetFloat(parameters[i]) : 0.0f;
    // A whole number of screen pixels per art pixel, at least filling the height; the picture
    // stands on the bottom edge and any excess is above the screen.
    float scale = std::ceil(view.screen.y / float(s->rect.w) - 1e-4f);
    float w = float(s->rect.z) * scale, h = float(s->rect.w) * scale;
    float turn = angle / 360.0f;
    // In whole art pixels, as pixel art moves (and the picture is composed again less often).
    float shift = std::floor((turn - std::floor(turn)) * float(s->rect.z) + 0.5f) * scale;
    shown.push_back({s, tex, scale, w, h, shift});
    key.push_back(float(i));
    key.push_back(shift);
  }
  if (shown.empty()) return false;

  if (cacheGeneration_ != Graphics::Generation() || key != cacheKey_) {
    glm::ivec2 size = Graphics::TextureSize(cacheGeneration_ == Graphics::Generation() ? cache_ : nullptr);
    if (size != glm::ivec2(view.screen)) {
      if (cacheGeneration_ == Graphics::Generation()) Graphics::DestroyTexture(cache_);
      // Opaque, in the screen's own format: copied out without a conversion.
      cache_ = SDL_CreateTexture(sdl, Graphics::ScreenFormat(), SDL_TEXTUREACCESS_TARGET, int(view.screen.x), int(view.screen.y));
      cacheGeneration_ = Graphics::Generation();
      if (!cache_) return false;
      // The sky is the background: its picture replaces what is below it.
      SDL_SetTextureBlendMode(cache_, SDL_BLENDMODE_NONE);
    }
    cacheKey_ = key;
    batch.Flush();
    SDL_Texture* screen = SDL_GetRenderTarget(sdl);
    Graphics::SetRenderTarget(cache_);
    SDL_Color bg = (view.camera ? view.camera->backgroundColor : Color::Black()).ToSDL();
    Graphics::Clear(SDL_Color{bg.r, bg.g, bg.b, 255});
    QuadBatch layerBatch;
    layerBatch.copies = false;  // composed again only when a layer moves a whole art pixel
    for (const Layer& l : shown) {
      const Sprite& s = *l.sprite;
      // In blocks of the picture: clear ones are skipped, solid ones copied without blending
      // (all of them first, as blocks never overlap), and only the rest blended.
      constexpr int kBlock = 16;
      const float top = view.screen.y - l.height;
      for (int pass = 0; pass < 2; ++pass)
        for (float x = -l.shift; x < view.screen.x; x += l.width)
          for (int cy = 0; cy < s.rect.w; cy += kBlock)
            for (int cx = 0; cx < s.rect.z; cx += kBlock) {
              const glm::ivec4 block(s.rect.x + cx, s.rect.y + cy, std::min(kBlock, s.rect.z - cx),
                                     std::min(kBlock, s.rect.w - cy));
              const float x0 = x + float(cx) * l.scale, x1 = x0 + float(block.z) * l.scale;
              const float y0 = top + float(cy) * l.scale, y1 = y0 + float(block.w) * l.scale;
              if (y1 <= 0 || x1 <= 0 || x0 >= view.screen.x) continue;
              if (Graphics::IsOpaque(l.texture, block) != (pass == 0) || Graphics::IsTransparent(l.texture, block)) continue;
              const float u0 = float(block.x), v0 = float(block.y), u1 = u0 + float(block.z), v1 = v0 + float(block.w);
              const glm::vec2 px[4] = {{x0, y1}, {x1, y1}, {x1, y0}, {x0, y0}};
              const glm::vec2 uvs[4] = {{u0, v1}, {u1, v1}, {u1, v0}, {u0, v0}};
              layerBatch.Add(l.texture, px, uvs, SDL_Color{255, 255, 255, 255});
            }
      layerBatch.Flush();
    }
    layerBatch.Flush();
    Graphics::SetRenderTarget(screen);
  }
  const glm::vec2 px[4] = {{0, view.screen.y}, {view.screen.x, view.screen.y}, {view.screen.x, 0}, {0, 0}};
  const glm::vec2 texel[4] = {{0, view.screen.y}, {view.screen.x, view.screen.y}, {view.screen.x, 0}, {0, 0}};
  batch.Add(cache_, px, texel, SDL_Color{255, 255, 255, 255});
  return true;
}

}  // namespace halvik
