#pragma once
// What renderers draw through this frame: the main camera's world-to-pixel transform and the
// screen, with the quad helpers that project, cull and snap to whole pixels.
#include "platform/render/QuadBatch.h"
#include "platform/scene/Transform.h"

#include <glm/glm.hpp>

namespace halvik {

class Camera;

struct RenderView {
  const Camera* camera = nullptr;
  glm::mat4 worldToPixel{1};  // from Camera::worldToPixelMatrix
  glm::vec2 screen{0};        // pixels
  float nearClip = 0.3f;
  int tiles = 0;              // tile quads drawn this frame

  // A point through `mvp` (worldToPixel * model) to pixels, y down, snapped to whole pixels
  // so neighbouring quads meet without seams; false when it lies behind the near plane.
  bool Project(const glm::mat4& mvp, const Vec3& local, glm::vec2& pixel) const;

  // Draws the rectangle [min, max] of the local z = 0 plane of `model`; texel = (x0, y0, x1, y1)
  // in picture pixels is shown with x0 at min.x and y0 (the picture's top) at max.y. False (nothing drawn) when it lies off screen
  // or reaches behind the camera.
  bool DrawQuad(QuadBatch& batch, SDL_Texture* texture, const glm::mat4& mvp, glm::vec2 min, glm::vec2 max,
                glm::vec4 texel, SDL_Color color) const;
  // The same with explicit texels per corner (bottom-left, bottom-right, top-right, top-left).
  bool DrawQuad(QuadBatch& batch, SDL_Texture* texture, const glm::mat4& mvp, glm::vec2 min, glm::vec2 max,
                const glm::vec2 (&texel)[4], SDL_Color color) const;
  // Any four projected corners: false when all lie off the same side of the screen.
  bool OnScreen(const glm::vec2 (&px)[4]) const;
};

}  // namespace halvik
