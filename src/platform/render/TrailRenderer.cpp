/*
 * Keeps a queue of timed positions and draws it as a ribbon of quads. Simulate drops expired
 * points from the front and adds new ones at the back, so the queue stays ordered by age. Draw
 * works on a copy, to which it may add the entity's present position, and joins neighbouring
 * points' edges.
 */
#include "platform/render/TrailRenderer.h"

#include "platform/core/Time.h"
#include "platform/scene/Entity.h"
#include "platform/scene/FieldTable.h"

#include <cmath>

namespace halvik {

void TrailRenderer::Fields(FieldTable<TrailRenderer>& t) {
  t.Inherit<Renderer>();
  t.Add("time", &TrailRenderer::time);                            // seconds, 5
  t.Add("width", &TrailRenderer::width);                          // units at the head, 1
  t.Add("endWidth", &TrailRenderer::endWidth);                    // units at the tail, 0
  t.Add("color", &TrailRenderer::color);                          // head colour, white
  t.Add("endColor", &TrailRenderer::endColor);                    // × color at the tail, clear white
  t.Add("minVertexDistance", &TrailRenderer::minVertexDistance);  // units, 0.1
  t.Add("emitting", &TrailRenderer::emitting);                    // true
}

void TrailRenderer::Clear() { points_.clear(); }

void TrailRenderer::OnEnable() { points_.clear(); }

void TrailRenderer::Simulate() {
  const float now = Time::time;
  while (!points_.empty() && now - points_.front().born >= time) points_.pop_front();
  // Expiry runs before this test, so a trail that stopped emitting still shortens.
  if (!emitting) return;
  Vec3 p = transform().position();
  if (points_.empty() || glm::distance(points_.back().position, p) >= minVertexDistance) points_.push_back({p, now});
}

bool TrailRenderer::Draw(RenderView& view, QuadBatch& batch) {
  // The head follows the entity between kept points.
  std::vector<Point> pts(points_.begin(), points_.end());
  if (emitting) {
    Vec3 head = transform().position();
    // Born now, this point has age 0 and so the full head width. It goes into the copy only and
    // leaves the spacing of kept points alone.
    if (pts.empty() || glm::distance(pts.back().position, head) > 1e-5f) pts.push_back({head, Time::time});
  }
  if (pts.size() < 2 || time <= 0) return false;
  const float now = Time::time;
  auto edge = [&](size_t i, glm::vec2 (&out)[2], SDL_Color& c) {
    // The direction runs from the previous point to the next, which smooths corners; an end point
    // stands in for its missing neighbour.
    Vec3 a = pts[i > 0 ? i - 1 : i].position, b = pts[i + 1 < pts.size() ? i + 1 : i].position;
    glm::vec2 dir = glm::vec2(b - a);
    float len = glm::length(dir);
    glm::vec2 n = len > 1e-6f ? glm::vec2(-dir.y, dir.x) / len : glm::vec2(0, 1);
    // With time 5, a point 2 seconds old has age 0.4; widths 1 and 0 then give a half width of
    // 0.3.
    float age = std::clamp((now - pts[i].born) / time, 0.0f, 1.0f);
    float w = 0.5f * (width + (endWidth - width) * age);
    c = Color::Lerp(color, color * endColor, age).ToSDL();
    for (int s = 0; s < 2; ++s) {
      Vec3 p = pts[i].position + Vec3(n * (s == 0 ? -w : w), 0);
      glm::vec4 q = view.worldToPixel * glm::vec4(p, 1);
      // A point nearer than the near plane cannot be projected, so both segments touching it are
      // left out.
      if (q.w < view.nearClip) return false;
      out[s] = {q.x / q.w, q.y / q.w};
    }
    return true;
  };
  bool any = false;
  glm::vec2 prev[2], cur[2];
  SDL_Color prevC, curC;
  bool havePrev = edge(0, prev, prevC);
  const glm::vec2 uv[4] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
  for (size_t i = 1; i < pts.size(); ++i) {
    bool haveCur = edge(i, cur, curC);
    if (havePrev && haveCur) {
      const glm::vec2 px[4] = {prev[0], cur[0], cur[1], prev[1]};
      if (view.OnScreen(px)) {
        const SDL_Color cs[4] = {prevC, curC, curC, prevC};
        batch.Add(nullptr, px, uv, cs);
        any = true;
      }
    }
    prev[0] = cur[0];
    prev[1] = cur[1];
    prevC = curC;
    havePrev = haveCur;
  }
  return any;
}

}  // namespace halvik
