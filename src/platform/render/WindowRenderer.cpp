/*
 * Creates a window's renderer by trying candidates in order of preference. Signs of software GL
 * that show before a context exists are tested first; otherwise an accelerated renderer is made
 * and asked for its GL name, and replaced if that names a software rasteriser. An explicit request
 * for software or a user's SDL setting skips both checks.
 */
#include "platform/render/WindowRenderer.h"

#include "platform/core/Log.h"
#include "platform/render/Display.h"

#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

namespace halvik {
namespace {

// Known before any GL context is made: Mesa told to rasterise in software, or an X display with
// no GPU device to draw on.
const char* EvidentSoftwareGL() {
  if (const char* v = std::getenv("LIBGL_ALWAYS_SOFTWARE"); v && std::string_view(v) != "0")
    return "LIBGL_ALWAYS_SOFTWARE is set";
  const char* driver = SDL_GetCurrentVideoDriver();
  if (!driver || std::string_view(driver) != "x11") return nullptr;
  std::error_code ec;
  bool gpu = std::filesystem::exists("/dev/nvidiactl", ec);
  // An error, such as a missing directory, ends the loop and leaves the answer to the NVIDIA check
  // above.
  for (std::filesystem::directory_iterator it("/dev/dri", ec), end; !gpu && !ec && it != end; it.increment(ec))
    gpu = it->path().filename().string().starts_with("renderD");
  return gpu ? nullptr : "no GPU device in /dev/dri";
}

// The GL implementation behind an OpenGL renderer, as GL_RENDERER names it.
std::string GLRendererName(SDL_Renderer* renderer) {
  SDL_RendererInfo info{};
  // Other backends have no GL string to ask for, so they give an empty name, which matches no
  // rasteriser.
  if (SDL_GetRendererInfo(renderer, &info) != 0 || !std::string_view(info.name).starts_with("opengl")) return "";
  using GetString = const unsigned char*(SDLCALL*)(unsigned int);
  auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
  constexpr unsigned int kGLRenderer = 0x1F01;
  const unsigned char* name = getString ? getString(kGLRenderer) : nullptr;
  return name ? reinterpret_cast<const char*>(name) : "";
}

bool IsSoftwareRasteriser(std::string_view name) {
  for (std::string_view soft : {"llvmpipe", "softpipe", "swrast", "Software Rasterizer"})
    if (name.find(soft) != std::string_view::npos) return true;
  return false;
}

SDL_Renderer* SoftwarePresentedWithoutGL(SDL_Window* window, Uint32 vsync, const std::string& why) {
  // Must be set before the renderer is created, or SDL may present the software frame through a GL
  // texture.
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE | vsync);
  if (renderer) Log::Infof("Renderer: software, presented without OpenGL ({})", why);
  return renderer;
}

}  // namespace

SDL_Renderer* CreateWindowRenderer(SDL_Window* window, bool vsync, bool software) {
  const Uint32 sync = vsync ? SDL_RENDERER_PRESENTVSYNC : 0;
  const bool userChose = display::EnvSet("SDL_RENDER_DRIVER") || display::EnvSet("SDL_FRAMEBUFFER_ACCELERATION");
  if (!software && !userChose) {
    if (const char* why = EvidentSoftwareGL())
      if (SDL_Renderer* r = SoftwarePresentedWithoutGL(window, sync, why)) return r;
  }
  SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, (software ? SDL_RENDERER_SOFTWARE : SDL_RENDERER_ACCELERATED) | sync);
  if (renderer && !software && !userChose) {
    std::string gl = GLRendererName(renderer);
    if (IsSoftwareRasteriser(gl)) {
      // SDL allows one renderer per window, so this one goes before the next is made. The name was
      // copied into a string beforehand.
      SDL_DestroyRenderer(renderer);
      if (SDL_Renderer* r = SoftwarePresentedWithoutGL(window, sync, "the only OpenGL is " + gl)) return r;
      // The software attempt failed, so the slow GL renderer is taken after all.
      renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | sync);
    }
  }
  // The last attempt also drops vsync, in case that was what failed.
  if (!renderer) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
  if (renderer) {
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(renderer, &info);
    std::string gl = GLRendererName(renderer);
    Log::Infof("Renderer: {}{}", info.name, gl.empty() ? "" : " (" + gl + ")");
  }
  return renderer;
}

}  // namespace halvik
