/*
 * Binds six component classes to the type names that data uses, then makes sure the frame hooks
 * that simulate and draw renderers are in place.
 */
#include "platform/render/RegisterRender.h"

#include "platform/render/Camera.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/SkyRenderer.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/TilemapRenderer.h"
#include "platform/render/TrailRenderer.h"
#include "platform/scene/ComponentRegistry.h"

namespace halvik {

void RegisterRenderComponents() {
  ComponentRegistry::Add<Camera>("Camera");
  ComponentRegistry::Add<SpriteRenderer>("SpriteRenderer");
  ComponentRegistry::Add<TilemapRenderer>("TilemapRenderer");
  ComponentRegistry::Add<ParticleSystem>("ParticleSystem");
  ComponentRegistry::Add<TrailRenderer>("TrailRenderer");
  ComponentRegistry::Add<SkyRenderer>("SkyRenderer");
  // Returns at once when the hooks are already in, so a repeated call adds no second pair.
  RenderSystem::EnsureInstalled();
}

}  // namespace halvik
