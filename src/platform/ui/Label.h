#pragma once
// A rich-text label (see RichText.h for the tags) laid out in its rectangle: word wrapping to
// its width, line breaks, alignment, a font size in canvas units, and a visible-character
// count for typing effects. The layout is kept until the text or the settings change, and the
// rendered words are cached, so an unchanged label costs only its draw calls.
#include "platform/ui/Graphic.h"
#include "platform/ui/RichText.h"

#include <string>

namespace halvik {

class Label : public Graphic {
 public:
  enum class Alignment {
    UpperLeft, UpperCenter, UpperRight,
    MiddleLeft, MiddleCenter, MiddleRight,
    LowerLeft, LowerCenter, LowerRight,
  };

  std::string text;
  float fontSize = 24;  // canvas units
  Alignment alignment = Alignment::UpperLeft;
  bool wordWrap = true;
  bool richText = true;
  bool bold = false;
  bool italic = false;
  int maxVisibleCharacters = -1;  // -1: all
  float lineSpacing = 1;
  std::string font = "DejaVuSans";
  std::string spriteSheet = "Emoticans.fw";  // the sheet of <sprite=N>
  bool shadow = false;  // a dark copy under the text, for text over the world
  Color shadowColor{0, 0, 0, 0.6f};
  Vec2 shadowOffset{2, -2};  // canvas units

  Label();
  static void Fields(FieldTable<Label>& t);

  void SetText(std::string value) { text = std::move(value); }
  // The layout at the canvas's current scale (pixels of the screen).
  const RichTextLayout& layout();
  const RichTextLayout& LayoutAt(float pixelsPerUnit);
  int characterCount() { return RichText::CharacterCount(text); }
  // The size the text needs without wrapping, in canvas units.
  Vec2 preferredSize();

  void Draw(UIDrawContext& ctx) override;

 private:
  float PixelsPerUnit() const;
  RichTextSettings settings_;
  std::string laidOutText_;
  bool valid_ = false;
  RichTextLayout layout_;
};

HALVIK_ENUM_NAMES(Label::Alignment, "UpperLeft", "UpperCenter", "UpperRight", "MiddleLeft", "MiddleCenter",
                  "MiddleRight", "LowerLeft", "LowerCenter", "LowerRight");

}  // namespace halvik
