#pragma once
// Draws one sprite in its entity's x-y plane, pivot at the entity's position, tinted by
// `color` (its alpha is the opacity). The entity's rotation and scale apply, so a turn of 180
// degrees about y shows the sprite mirrored, as does flipX.
#include "platform/render/Color.h"
#include "platform/render/Renderer.h"
#include "platform/render/Sprite.h"

namespace halvik {

class SpriteRenderer : public Renderer {
 public:
  const Sprite* sprite = nullptr;
  Color color = Color::White();
  bool flipX = false;
  bool flipY = false;

  static void Fields(FieldTable<SpriteRenderer>& t);
  bool Draw(RenderView& view, QuadBatch& batch) override;

  // World-space corners of the drawn quad's bounding box; {0,0} boxes without a sprite.
  void WorldBounds(Vec3& min, Vec3& max) const;
};

}  // namespace halvik
