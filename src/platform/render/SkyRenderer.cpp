#include "platform/render/SkyRenderer.h"

#include <cmath>

namespace halvik {

SkyRenderer::SkyRenderer() { sortingOrder = -32768; }

void SkyRenderer::Fields(FieldTable<SkyRenderer>& t) {
  t.Inherit<Renderer>();                          // sortingOrder default -32768: behind all
  t.Add("layers", &SkyRenderer::layers);          // sprites, base first
  t.Add("parameters", &SkyRenderer::parameters);  // material floats turning each layer
}

void SkyRenderer::OnEnable() {
  material();  // made if none
  RenderSettings::skybox = sharedMaterial();
}

void SkyRenderer::OnDisable() {
  if (RenderSettings::skybox == sharedMaterial()) RenderSettings::skybox.reset();
}

bool SkyRenderer::Draw(RenderView& view, QuadBatch& batch) {
  bool any = false;
  const Material& mat = material();
  for (size_t i = 0; i < layers.size(); ++i) {
    const Sprite* s = layers[i];
    SDL_Texture* tex = s ? s->texture() : nullptr;
    if (!tex || s->rect.w <= 0) continue;
    float angle = i < parameters.size() ? mat.GetFloat(parameters[i]) : 0.0f;
    float scale = view.screen.y / float(s->rect.w);
    float w = float(s->rect.z) * scale;
    if (w < 1) continue;
    float turn = angle / 360.0f;
    float shift = (turn - std::floor(turn)) * w;
    glm::vec4 uv = s->texelRect();
    const glm::vec2 uvs[4] = {{uv.x, uv.w}, {uv.z, uv.w}, {uv.z, uv.y}, {uv.x, uv.y}};
    for (float x = std::floor(-shift); x < view.screen.x; x += w) {
      float x0 = std::floor(x + 0.5f), x1 = std::floor(x + w + 0.5f);
      const glm::vec2 px[4] = {{x0, view.screen.y}, {x1, view.screen.y}, {x1, 0}, {x0, 0}};
      batch.Add(tex, px, uvs, SDL_Color{255, 255, 255, 255});
      any = true;
    }
  }
  return any;
}

}  // namespace halvik
