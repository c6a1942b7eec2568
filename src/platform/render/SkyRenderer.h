#pragma once
// The scene's sky: up to three pictures stacked behind the world (base first), each filling
// the screen's height (at a whole pixel scale, standing on the bottom edge) and repeating
// sideways, turned by a float of the sky material: a layer
// at angle A (degrees) is shifted left by A / 360 of its width. The material, with "_Rotation",
// "_Rotation2" and "_Rotation3" for the three layers, becomes RenderSettings::skybox while
// this renderer is enabled, so scene scripts turn the layers through it.
#include "platform/render/Renderer.h"
#include "platform/render/Sprite.h"

#include <SDL_render.h>

#include <string>
#include <vector>

namespace halvik {

class SkyRenderer : public Renderer {
 public:
  std::vector<const Sprite*> layers;  // base, then the upper layers
  std::vector<std::string> parameters{"_Rotation", "_Rotation2", "_Rotation3"};  // per layer

  SkyRenderer();
  ~SkyRenderer() override;
  static void Fields(FieldTable<SkyRenderer>& t);

  void OnEnable() override;
  void OnDisable() override;
  bool Draw(RenderView& view, QuadBatch& batch) override;

 private:
  // The layers change on screen only when a shift moves a whole pixel: they are composed into
  // one screen-sized picture then, and that picture is copied each frame.
  SDL_Texture* cache_ = nullptr;
  int cacheGeneration_ = -1;
  std::vector<float> cacheKey_;
};

}  // namespace halvik
