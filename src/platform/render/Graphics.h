#pragma once
// The window and its renderer, or, headless, an off-screen surface drawn by SDL's software
// renderer (screenshots work with no display). Textures load by asset path and are cached.
#include <glm/glm.hpp>
#include <glm/gtc/type_precision.hpp>

#include <cstdint>
#include <string>
#include <string_view>

struct SDL_Renderer;
struct SDL_Window;
struct SDL_Texture;
struct SDL_Color;
struct SDL_Rect;
struct SDL_Vertex;
struct SDL_Surface;

namespace halvik {

struct GraphicsConfig {
  bool headless = false;
  int width = 1280;  // window or surface size in pixels
  int height = 720;
  bool vsync = true;
  bool softwareRenderer = false;  // the window drawn by SDL's software renderer
  int maxFps = 60;  // a window's frame rate cap when vsync is off or does not hold; 0 = none
  // Typed text composed from dead keys and compose sequences. Off, X11 skips reading its
  // locale's table of sequences at start-up (a third of a window's start-up work): typed
  // keys still arrive as text, as a game that only takes keys needs.
  bool composedText = false;
  std::string title = "Halvik";
};

class Graphics {
 public:
  // False, with a one-line reason, when no window can be opened.
  static bool Init(const GraphicsConfig& config, std::string* error);
  static void Shutdown();
  static bool IsInitialised();
  static bool IsHeadless();

  static SDL_Renderer* Renderer();  // null before Init
  static SDL_Window* Window();      // null when headless
  static glm::ivec2 ScreenSize();   // drawable size in pixels
  // The screen's pixel format: textures in it are copied to the screen without conversion.
  static uint32_t ScreenFormat();

  // Drawing to the screen is collected for the frame (DrawList) and done at Present, or
  // before the screen is read; drawing into a texture (SetRenderTarget) is done at once.
  static void Clear();  // start of a frame: black
  static void Clear(SDL_Color color);
  static void SetClipRect(const SDL_Rect* rect);  // null: none
  static void DrawGeometry(SDL_Texture* texture, const SDL_Vertex* vertices, int vertexCount, const int* indices,
                           int indexCount);
  static void SetRenderTarget(SDL_Texture* texture);  // null: the screen
  static void DestroyTexture(SDL_Texture* texture);
  // Draws what the frame has collected so far.
  static void DrawPending();
  // End of a frame: draws and shows it unless it is exactly the frame shown last (and nothing
  // drawn into a texture or done to the window since), then (with a window) waits out the
  // rest of the frame so the game never spins faster than maxFps.
  static void Present();
  // The last Present drew and showed its frame (false: it was the same as the one before).
  static bool lastFrameShown();
  static void OnResized();
  static void ToggleFullscreen();
  // Full screen at the desktop's resolution, or the window.
  static void SetFullscreen(bool on);
  static bool IsFullscreen();

  // PNG of what the last frame drew; false with a log line on failure.
  static bool SaveScreenshot(const std::string& path);

  // Cached by asset path ("sprites/Nessa.png"); nearest-neighbour so pixel art stays crisp.
  // Null, with a log line, when missing.
  static SDL_Texture* LoadTexture(std::string_view assetPath);
  // The same picture with its last column and row repeated once more, for SDL_RenderGeometry:
  // SDL's software triangle filler maps u = 0..1 onto texel 0..width-1, so without the spare
  // column a drawn quad would lose its last texel. Source rectangles in pixels work unchanged.
  static SDL_Texture* LoadPaddedTexture(std::string_view assetPath);
  // For SDL's rectangle copies, which are fast only unscaled, unflipped and unblended: a copy
  // of a padded texture's picture enlarged `scale` times (nearest), mirrored as asked, with
  // blending off and in the screen's format (ScreenFormat) when `opaque`. Null when unknown or
  // too large (callers then draw otherwise).
  static SDL_Texture* TextureVariant(SDL_Texture* padded, int scale, bool opaque, bool flipX = false,
                                     bool flipY = false);
  // A texture of an ARGB8888 picture, blended, or when `opaque` unblended and in the screen's
  // format: SDL copies that row by row, where from another format it converts every pixel.
  static SDL_Texture* TextureFromPicture(SDL_Surface* picture, bool opaque);
  // Every pixel of the rectangle of a padded texture's picture is fully opaque (or, for
  // IsTransparent, fully clear). Cached.
  static bool IsOpaque(SDL_Texture* padded, const glm::ivec4& rect);
  static bool IsTransparent(SDL_Texture* padded, const glm::ivec4& rect);
  // The picture of a padded texture (ARGB8888, without the spare column and row); null if
  // it is not one.
  static SDL_Surface* Picture(SDL_Texture* padded);
  static glm::ivec2 TextureSize(SDL_Texture* texture);
  static void ClearTextureCache();
  // Changes whenever cached textures become invalid (Init, Shutdown, ClearTextureCache), so
  // holders of texture pointers know to look them up again.
  static int Generation();

  // One pixel of what has been drawn so far, RGBA 0..255, from the top-left; {0,0,0,0} outside.
  static glm::u8vec4 ReadPixel(int x, int y);
};

}  // namespace halvik
