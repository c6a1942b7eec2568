#pragma once
// Draws the world once a frame at step 8 (before the UI): clears the screen to the main
// camera's background, then draws every visible renderer in sorted order through it.
// Particle systems and trails advance at step 7. Hooks are installed on first use and again
// after Engine::Reset.
namespace halvik {

struct RenderStats {
  int renderers = 0;  // enabled renderers on active entities
  int drawn = 0;      // of those, with something on screen
  int quads = 0;      // quads handed to SDL
  int tiles = 0;      // tile quads among them
  int drawCalls = 0;  // SDL_RenderGeometry calls
};

class RenderSystem {
 public:
  static void EnsureInstalled();
  // One frame of world drawing (the Render hook); does nothing without Graphics.
  static void RenderWorld();
  // Step 7: particles and trails.
  static void SimulateAll();
  static const RenderStats& lastFrame();
};

}  // namespace halvik
