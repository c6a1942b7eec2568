#pragma once
// Fonts for labels (SDL_ttf): a family by name ("DejaVuSans") in four styles, looked up in
// assets/fonts/ and then the system's DejaVu folder, opened per pixel size; and white text
// textures cached by font and string, so labels that do not change are not rendered again.
#include <glm/glm.hpp>

#include <cstdint>
#include <string>
#include <string_view>

typedef struct _TTF_Font TTF_Font;
struct SDL_Texture;
struct SDL_Color;

namespace halvik {

class Fonts {
 public:
  enum Style { Regular = 0, Bold = 1, Italic = 2, BoldItalic = 3 };
  static constexpr std::string_view kDefaultFamily = "DejaVuSans";

  // Null, with one log line per family, when no font file can be found.
  static TTF_Font* Get(std::string_view family, int style, int pixelSize);
  // Width and height in pixels of a UTF-8 string.
  static glm::ivec2 Measure(TTF_Font* font, std::string_view text);
  static int LineSkip(TTF_Font* font);
  static int Height(TTF_Font* font);
  // White text on transparent, cached; tint it with the texture colour. Null without a renderer.
  // With a `tint` that was asked for the same text the frame before as well, the text made in
  // that colour instead, and `tint` becomes white: a steady colour is drawn without SDL's
  // slow modulation.
  static SDL_Texture* Texture(TTF_Font* font, std::string_view text, glm::ivec2* size = nullptr,
                              SDL_Color* tint = nullptr);

  static size_t CachedTextures();
  static int64_t CachedPixels();  // of those textures, held to a budget
  static void Clear();
};

}  // namespace halvik
