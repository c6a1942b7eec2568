#include "platform/render/SpriteRenderer.h"

#include "platform/scene/Entity.h"
#include "platform/scene/FieldTable.h"

#include <algorithm>

namespace halvik {
namespace {
// Sprites are flat: a turn about the vertical axis shows as a mirror, never edge-on. The x
// axis is laid back into the picture plane with its length kept (a half turn mirrors it).
glm::mat4 FlatToWorld(const Transform& t) {
  glm::mat4 m = t.localToWorld();
  Vec3 x(m[0]);
  float length = glm::length(x);
  glm::vec2 inPlane(x.x, x.y);
  float planar = glm::length(inPlane);
  glm::vec2 dir = planar > 1e-6f ? inPlane / planar : glm::vec2(1, 0);
  m[0] = glm::vec4(dir * length, 0, 0);
  return m;
}
}  // namespace

void SpriteRenderer::Fields(FieldTable<SpriteRenderer>& t) {
  t.Inherit<Renderer>();
  t.Add("sprite", &SpriteRenderer::sprite);  // "Sheet", "Sheet:3" or {"sheet", "index"}; none draws nothing
  t.Add("color", &SpriteRenderer::color);    // tint and opacity, default white
  t.Add("flipX", &SpriteRenderer::flipX);    // mirror about the pivot, default false
  t.Add("flipY", &SpriteRenderer::flipY);
}

bool SpriteRenderer::Draw(RenderView& view, QuadBatch& batch) {
  if (!sprite || color.a <= 0) return false;
  SDL_Texture* tex = sprite->texture();
  if (!tex) return false;
  glm::vec2 min = sprite->localMin(), max = sprite->localMax();
  glm::vec4 uv = sprite->texelRect();
  if (flipX) {
    std::swap(uv.x, uv.z);
    min.x = -min.x;
    max.x = -max.x;
    std::swap(min.x, max.x);
  }
  if (flipY) {
    std::swap(uv.y, uv.w);
    min.y = -min.y;
    max.y = -max.y;
    std::swap(min.y, max.y);
  }
  glm::mat4 mvp = view.worldToPixel * FlatToWorld(transform());
  return view.DrawQuad(batch, tex, mvp, min, max, uv, color.ToSDL());
}

void SpriteRenderer::WorldBounds(Vec3& outMin, Vec3& outMax) const {
  Vec3 p = transform().position();
  outMin = outMax = p;
  if (!sprite) return;
  glm::vec2 min = sprite->localMin(), max = sprite->localMax();
  const Vec3 corners[4] = {{min.x, min.y, 0}, {max.x, min.y, 0}, {max.x, max.y, 0}, {min.x, max.y, 0}};
  glm::mat4 m = FlatToWorld(transform());
  outMin = outMax = Vec3(m * glm::vec4(corners[0], 1));
  for (const Vec3& c : corners) {
    Vec3 w = Vec3(m * glm::vec4(c, 1));
    outMin = glm::min(outMin, w);
    outMax = glm::max(outMax, w);
  }
}

}  // namespace halvik
