/*
 * Projects the corners of a flat rectangle to whole pixels and passes the quad to the batch. It is
 * dropped whole, never clipped, if one corner fails the near plane test or its bounding box misses
 * the screen.
 */
#include "platform/render/RenderView.h"

#include <cmath>

namespace halvik {

bool RenderView::Project(const glm::mat4& mvp, const Vec3& local, glm::vec2& pixel) const {
  glm::vec4 p = mvp * glm::vec4(local, 1);
  if (p.w < nearClip) return false;
  // Rounds to the nearest pixel, halves upwards: 10.5 gives 11 and -10.5 gives -10.
  pixel = {std::floor(p.x / p.w + 0.5f), std::floor(p.y / p.w + 0.5f)};
  return true;
}

bool RenderView::OnScreen(const glm::vec2 (&px)[4]) const {
  float x0 = px[0].x, x1 = px[0].x, y0 = px[0].y, y1 = px[0].y;
  for (int i = 1; i < 4; ++i) {
    x0 = std::min(x0, px[i].x);
    x1 = std::max(x1, px[i].x);
    y0 = std::min(y0, px[i].y);
    y1 = std::max(y1, px[i].y);
  }
  // The strict comparisons also drop a quad that only touches a screen edge, or that rounding has
  // flattened to no width or height.
  return x1 > 0 && y1 > 0 && x0 < screen.x && y0 < screen.y && x1 > x0 && y1 > y0;
}

bool RenderView::DrawQuad(QuadBatch& batch, SDL_Texture* texture, const glm::mat4& mvp, glm::vec2 min, glm::vec2 max,
                          glm::vec4 texel, SDL_Color color) const {
  // Texel y grows downwards but local y upwards, so the larger texel y goes to the min.y corners.
  const glm::vec2 uvs[4] = {{texel.x, texel.w}, {texel.z, texel.w}, {texel.z, texel.y}, {texel.x, texel.y}};
  return DrawQuad(batch, texture, mvp, min, max, uvs, color);
}

bool RenderView::DrawQuad(QuadBatch& batch, SDL_Texture* texture, const glm::mat4& mvp, glm::vec2 min, glm::vec2 max,
                          const glm::vec2 (&uv)[4], SDL_Color color) const {
  glm::vec2 px[4];
  if (!Project(mvp, {min.x, min.y, 0}, px[0]) || !Project(mvp, {max.x, min.y, 0}, px[1]) ||
      !Project(mvp, {max.x, max.y, 0}, px[2]) || !Project(mvp, {min.x, max.y, 0}, px[3]))
    return false;
  if (!OnScreen(px)) return false;
  batch.Add(texture, px, uv, color);
  return true;
}

}  // namespace halvik
