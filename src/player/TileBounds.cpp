/*
 * Copies a collider's box into two class-wide corners that outlive the component. Fields stores
 * either a reference or an entity name, Start settles on one collider and reads its bounds, and
 * Update publishes them every frame. Until some instance has run, the corners lie so far out that
 * they limit nothing.
 */
#include "player/TileBounds.h"

#include "platform/core/Log.h"
#include "platform/core/ResetHooks.h"
#include "platform/scene/Engine.h"
#include "platform/scene/FieldTable.h"
#include <nlohmann/json.hpp>

namespace halvik {

// No area yet: nothing limits the camera.
Vec3 TileBounds::topLeft{-1e9f, 1e9f, 0};
Vec3 TileBounds::bottomRight{1e9f, -1e9f, 0};

namespace {
// The corners are static, so without this hook the last area's limits would survive a reset.
const bool registered = RegisterReset([] {
  TileBounds::topLeft = Vec3(-1e9f, 1e9f, 0);
  TileBounds::bottomRight = Vec3(1e9f, -1e9f, 0);
});
}  // namespace

void TileBounds::Fields(FieldTable<TileBounds>& t) {
  // Collider2D by {"entity": path}, or an entity name (Tiled layer properties)
  t.Add(
      "col",
      [](TileBounds& self, const Json& j, FieldContext& ctx) {
        if (j.is_string()) {
          self.colEntity_ = j.get<std::string>();
          return;
        }
        ReadValue(j, self.col, ctx);
      },
      [](const TileBounds& from, TileBounds& to, const CopyContext& ctx) {
        CopyValue(from.col, to.col, ctx);
        // The name is looked up only in Start, so a copy made before that needs it too.
        to.colEntity_ = from.colEntity_;
      });
}

void TileBounds::Start() {
  // A direct reference wins over a name. If the name leads to no collider, the error is logged and
  // this entity's own collider is still tried.
  if (!col && !colEntity_.empty()) {
    if (Entity* e = Engine::FindEntity(colEntity_)) col = e->GetComponent<Collider2D>();
    if (!col) Log::Error("TileBounds: no collider on an entity named \"" + colEntity_ + "\".");
  }
  if (!col) col = GetComponent<Collider2D>();
  if (col)
    bounds = col->bounds();
  else
    Log::Error("TileBounds on \"" + entity().name + "\" has no tile-map collider.");
}

void TileBounds::Update() {
  if (!col) return;
  // Center (10, 5) with extents (10, 5) gives top left (0, 10) and bottom right (20, 0). The box
  // was read once in Start, so later collider changes do not show here.
  topLeft = Vec3(bounds.center.x - bounds.extents.x, bounds.center.y + bounds.extents.y, 0);
  bottomRight = Vec3(bounds.center.x + bounds.extents.x, bounds.center.y - bounds.extents.y, 0);
}

}  // namespace halvik
