#pragma once
// Base of everything the world draws. The RenderSystem sorts the enabled renderers on active
// entities by sortingOrder (low first), then by distance in front of the camera (far first),
// then by creation, and draws them through the main camera.
#include "platform/render/Material.h"
#include "platform/render/RenderView.h"
#include "platform/scene/Component.h"
#include "platform/scene/FieldTypes.h"

#include <memory>
#include <vector>

namespace halvik {

class Renderer : public Component {
 public:
  int sortingOrder = 0;

  Renderer();
  ~Renderer() override;
  static void Fields(FieldTable<Renderer>& t);

  // This renderer's own material (made on first use).
  Material& material();
  std::shared_ptr<Material> sharedMaterial() { return material_; }
  void SetSharedMaterial(std::shared_ptr<Material> m) { material_ = std::move(m); }

  // Something of it was on screen in the last frame drawn.
  bool isVisible() const { return visible_; }

  // Draws into the batch; returns whether anything was on screen.
  virtual bool Draw(RenderView& view, QuadBatch& batch) = 0;
  // Advances time-driven state at step 7 of the frame (particles, trails).
  virtual void Simulate() {}
  // The point whose distance from the camera orders renderers of one sortingOrder.
  virtual Vec3 sortPoint() const;

  static const std::vector<Renderer*>& all();  // creation order

 private:
  friend class RenderSystem;
  std::shared_ptr<Material> material_;
  bool visible_ = false;
  uint64_t serial_ = 0;
};

}  // namespace halvik
