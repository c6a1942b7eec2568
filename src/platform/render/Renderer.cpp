/*
 * Keeps the list of existing renderers that RenderSystem walks. The constructor appends and the
 * destructor erases, so the list stays in creation order and holds no destroyed renderer.
 */
#include "platform/render/Renderer.h"

#include "platform/render/RenderSystem.h"
#include "platform/scene/Entity.h"
#include "platform/scene/FieldTable.h"

#include <algorithm>

namespace halvik {
namespace {

std::vector<Renderer*>& List() {
  // Built on the first call, so it exists even for a renderer constructed during static
  // initialisation.
  static std::vector<Renderer*> list;
  return list;
}
uint64_t nextSerial = 1;

}  // namespace

Renderer::Renderer() : serial_(nextSerial++) {
  List().push_back(this);
  RenderSystem::EnsureInstalled();
}

Renderer::~Renderer() { std::erase(List(), this); }

void Renderer::Fields(FieldTable<Renderer>& t) {
  t.Add("sortingOrder", &Renderer::sortingOrder);  // int, drawn low to high; default 0
  t.Add(
      "material", [](Renderer& r, const Json& j, FieldContext& ctx) { ReadValue(j, r.material(), ctx); },
      // A copy gets a material of its own with the same values.
      [](const Renderer& from, Renderer& to, const CopyContext&) {
        // Sharing the pointer would make a change to one renderer's material show on both; a
        // source without a material leaves the copy without one.
        to.material_ = from.material_ ? std::make_shared<Material>(*from.material_) : nullptr;
      });
}

Material& Renderer::material() {
  if (!material_) material_ = std::make_shared<Material>();
  return *material_;
}

Vec3 Renderer::sortPoint() const { return transform().position(); }

const std::vector<Renderer*>& Renderer::all() { return List(); }

}  // namespace halvik
