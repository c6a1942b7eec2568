#pragma once
// Rich text: parsing the tags and laying the text out in lines, in pixels of one font size.
//
//   <color=red> <color=#RRGGBB> <color=#RRGGBBAA> ... </color>   colour, nested
//   <b> </b>  <i> </i>                                            bold, italic
//   <sprite="Sheet" index=N>  <sprite=N>  <sprite name="frame">   an inline icon of a sprite sheet
//   <br> or a line break character                                 a new line
//
// Tag names are matched without regard to case. A "<" that starts no known tag is text.
// Characters are counted without the tags: every letter, space and line break counts one, and
// an inline icon counts one (what a typing effect reveals).
#include "platform/render/Color.h"
#include "platform/render/Sprite.h"

#include <glm/glm.hpp>

#include <string>
#include <string_view>
#include <vector>

namespace halvik {

struct RichTextSettings {
  std::string font = "DejaVuSans";
  int pixelSize = 24;
  float wrapWidth = 0;  // pixels; 0 or less: lines break only at line breaks
  bool richText = true;  // false: tags are plain text
  bool bold = false;
  bool italic = false;
  float lineSpacing = 1;  // times the font's line height
  std::string defaultSpriteSheet = "Emoticans.fw";  // for <sprite=N>
  bool operator==(const RichTextSettings&) const = default;
};

// A piece of one line drawn in one style, or one inline icon.
struct RichTextRun {
  std::string text;  // UTF-8 without tags; empty for an icon
  int style = 0;     // Fonts::Style
  bool hasColor = false;  // false: the label's own colour
  Color color;
  const Sprite* sprite = nullptr;
  std::string sheet;   // an icon's sheet and frame, as the tag named them
  int spriteIndex = -1;
  glm::vec2 position{0};  // top-left in pixels from the block's top-left, y down
  glm::vec2 size{0};
  int line = 0;
  int firstChar = 0;  // index of its first character among all characters
  int charCount = 0;
  bool isSprite() const { return spriteIndex >= 0 || sprite; }
};

struct RichTextLayout {
  std::vector<RichTextRun> runs;
  std::vector<float> lineWidths;  // pixels, without spaces at the end of a line
  float lineHeight = 0;           // pixels from one line's top to the next
  glm::vec2 size{0};              // the whole block
  int characterCount = 0;
  bool fontMissing = false;
};

class RichText {
 public:
  static RichTextLayout Layout(std::string_view text, const RichTextSettings& settings);
  // The text without its tags (line breaks kept; an icon is one space).
  static std::string PlainText(std::string_view text);
  static int CharacterCount(std::string_view text);
  // What of a run shows with only the first `maxVisible` characters (all when negative): all of
  // it, its first part, or nothing.
  static std::string_view VisibleText(const RichTextRun& run, int maxVisible);
  // Number of UTF-8 code points.
  static int CodePoints(std::string_view utf8);
};

}  // namespace halvik
