#pragma once
// The renderer of a window. Where the only OpenGL is a software rasteriser (llvmpipe, softpipe:
// a machine with no GPU, Xvfb, a virtual machine), drawing the frame with SDL's software
// renderer and presenting it straight to the window costs a fraction of drawing it again
// through GL, so that is chosen by itself, unless SDL_RENDER_DRIVER or
// SDL_FRAMEBUFFER_ACCELERATION says otherwise. The choice is logged.
#include <SDL.h>

namespace halvik {

SDL_Renderer* CreateWindowRenderer(SDL_Window* window, bool vsync, bool software);

}  // namespace halvik
