#pragma once
// Sprites: a rectangle of a sheet picture with a pivot. A sheet is "sprites/NAME.png"; without
// a slicing file it is one sprite, the whole picture. "sprites/NAME.json" slices it:
//
//   {
//     "pixelsPerUnit": 16,            optional, default kPixelsPerUnit
//     "pivot": [0.5, 0.5],            default pivot of every frame, 0..1 from the bottom-left
//     "grid": {"width": 16, "height": 16, "count": 6, "margin": 0, "spacing": 0},
//                                     equal cells, row by row from the top-left; count 0 = all
//     "names": ["idle", "walk0"],     optional names of the grid frames, in order
//     "frames": [{"name": "big", "rect": [x, y, w, h], "pivot": [0.5, 0]}]
//                                     frames by pixel rectangle (top-left origin), after the grid
//   }
//
// In data a sprite is "NAME" (the sheet's first frame), "NAME:3" (frame 3), "NAME:walk0" (a
// named frame) or {"sheet": "NAME", "index": 3} / {"sheet": "NAME", "name": "walk0"}. NAME may
// hold folders ("Items/ItemA") and may be written "sprites/NAME.png".
#include "platform/scene/FieldTypes.h"

#include <glm/glm.hpp>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

struct SDL_Texture;

namespace halvik {

inline constexpr float kPixelsPerUnit = 16.0f;

class Sprite {
 public:
  std::string texturePath;  // "sprites/Nessa.png"
  std::string name;         // frame name; "" when unnamed
  int index = 0;            // frame number in its sheet
  glm::ivec4 rect{0};       // x, y, w, h in pixels of the picture, top-left origin
  glm::vec2 pivot{0.5f, 0.5f};  // 0..1 of the rect from its bottom-left
  float pixelsPerUnit = kPixelsPerUnit;

  // The sheet picture (padded for SDL_RenderGeometry, see Graphics::LoadPaddedTexture; draw
  // it with `rect` as the source). Null without a renderer or picture. Loaded on first use.
  SDL_Texture* texture() const;
  // x0, y0, x1, y1 of the rect in picture pixels, as QuadBatch takes them.
  glm::vec4 texelRect() const { return glm::vec4(rect.x, rect.y, rect.x + rect.z, rect.y + rect.w); }
  glm::vec2 size() const { return glm::vec2(rect.z, rect.w) / pixelsPerUnit; }  // world units
  // The sprite's corners in its local space (units), pivot at the origin: min and max.
  glm::vec2 localMin() const { return -pivot * size(); }
  glm::vec2 localMax() const { return (glm::vec2(1) - pivot) * size(); }

  // A sprite by reference string (see above); null, with a log line, when there is none.
  static const Sprite* Find(std::string_view reference);
  // A sprite made at run time from a picture rectangle; kept for the process.
  static const Sprite* Create(std::string texturePath, glm::ivec4 rect, glm::vec2 pivot = {0.5f, 0.5f},
                              float pixelsPerUnit = kPixelsPerUnit);

 private:
  mutable SDL_Texture* texture_ = nullptr;
  mutable int generation_ = -1;
};

class SpriteSheet {
 public:
  std::string name;         // "Nessa"
  std::string texturePath;  // "sprites/Nessa.png"
  std::vector<Sprite> frames;
  glm::ivec2 pictureSize{0};

  size_t size() const { return frames.size(); }
  const Sprite* Frame(int index) const;       // null when out of range
  const Sprite* Find(std::string_view frameName) const;

  // Cached by name; null, with a log line once, when the picture is missing. Throws DataError
  // for a broken slicing file.
  static const SpriteSheet* Get(std::string_view name);
  // Forgets the sheets (tests that swap the asset folder).
  static void ClearCache();
};

// Reads a sprite reference; null stays null. A missing sheet or frame is a data error.
void ReadValue(const Json& j, const Sprite*& out, FieldContext& ctx);

// Width and height of a PNG from its header, without decoding it; {0, 0} when unreadable.
glm::ivec2 ReadPngSize(const std::string& file);

}  // namespace halvik
