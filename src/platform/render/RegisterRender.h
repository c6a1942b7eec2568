#pragma once
// Registers the render components by name for scene and prefab data: "Camera",
// "SpriteRenderer", "TilemapRenderer" (added to every visible tile layer), "ParticleSystem",
// "TrailRenderer", "SkyRenderer". Safe to call more than once.
namespace halvik {
void RegisterRenderComponents();
}
