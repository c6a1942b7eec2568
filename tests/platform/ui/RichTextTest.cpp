/*
 * Checks how tagged text is split into runs, placed on lines and revealed letter by letter, and
 * how those runs are then drawn and cached. Some tests call RichText::Layout or Fonts directly and
 * need no canvas. The others put a Label on a canvas, step frames and look at its layout, at the
 * texture counts in Fonts or at pixels read back from the screen. Texture counts depend on which
 * frames have run, so the order of setting a text, stepping and taking a baseline matters in those
 * tests.
 */
#include "platform/core/Log.h"
#include "platform/ui/Fonts.h"
#include "platform/ui/RichText.h"
#include "UIFixture.h"

#include <SDL.h>

namespace halvik {
namespace {

using test::UITest;

// A wrap of 0 sets no width limit, so text breaks only at explicit line breaks. The default sheet
// is what a sprite tag without a sheet name falls back on.
RichTextSettings At(int px, float wrap = 0) {
  RichTextSettings s;
  s.pixelSize = px;
  s.wrapWidth = wrap;
  s.defaultSpriteSheet = "Icons";
  return s;
}

// Measures with the real font, so expected widths follow its metrics instead of being fixed pixel
// numbers. Style and size must match those of the run being compared.
float Width(std::string_view text, int style = Fonts::Regular, int px = 20) {
  return float(Fonts::Measure(Fonts::Get("DejaVuSans", style, px), text).x);
}

class RichTextTest : public UITest {};

TEST_F(RichTextTest, TagsMakeRunsWithTheirColoursAndStyles) {
  auto L = RichText::Layout(
      "<color=red>Red</color> plain <b>bold</b> <i>it</i> <color=#00ff0080>half</color><color=\"yellow\">Y</color>",
      At(20));
  ASSERT_FALSE(L.fontMissing);
  // The single spaces between tags are runs of their own (3 and 5), and "half" and "Y" stay apart
  // although nothing separates them, because their colours differ.
  ASSERT_EQ(L.runs.size(), 8u);
  EXPECT_EQ(L.runs[0].text, "Red");
  EXPECT_TRUE(L.runs[0].hasColor);
  EXPECT_EQ(L.runs[0].color, Color(1, 0, 0, 1));
  EXPECT_EQ(L.runs[1].text, " plain ");
  EXPECT_FALSE(L.runs[1].hasColor);
  EXPECT_EQ(L.runs[2].text, "bold");
  EXPECT_EQ(L.runs[2].style, Fonts::Bold);
  EXPECT_EQ(L.runs[3].text, " ");
  EXPECT_EQ(L.runs[4].text, "it");
  EXPECT_EQ(L.runs[4].style, Fonts::Italic);
  EXPECT_EQ(L.runs[6].text, "half");
  EXPECT_NEAR(L.runs[6].color.g, 1.0f, 1e-6f);
  // In an eight-digit colour the last pair is alpha: 0x80 is 128, so about 0.5.
  EXPECT_NEAR(L.runs[6].color.a, 128 / 255.0f, 1e-6f);
  EXPECT_EQ(L.runs[7].text, "Y");
  EXPECT_EQ(L.runs[7].color, Color(1, 1, 0, 1));
  // Runs follow each other on the line.
  for (size_t i = 1; i < L.runs.size(); ++i) {
    EXPECT_EQ(L.runs[i].line, 0);
    EXPECT_NEAR(L.runs[i].position.x, L.runs[i - 1].position.x + L.runs[i - 1].size.x, 0.01f);
  }
  EXPECT_NEAR(L.runs[0].size.x, Width("Red"), 0.5f);
  // Characters are counted run by run, spaces included and tags left out: 23 in all.
  EXPECT_EQ(L.characterCount, 3 + 7 + 4 + 1 + 2 + 1 + 4 + 1);
}

TEST_F(RichTextTest, NestedColoursCloseInOrderAndTagsIgnoreCase) {
  // Each closing tag returns to the colour around it: "b" is red, "c" is blue again and "d" has no
  // colour of its own. The last pair shows that an opening and a closing tag may differ in case.
  auto L = RichText::Layout("<COLOR=blue>a<color=red>b</color>c</Color>d<B>e</b>", At(20));
  ASSERT_EQ(L.runs.size(), 5u);
  EXPECT_EQ(L.runs[0].color, Color(0, 0, 1, 1));
  EXPECT_EQ(L.runs[1].color, Color(1, 0, 0, 1));
  EXPECT_EQ(L.runs[2].color, Color(0, 0, 1, 1));
  EXPECT_FALSE(L.runs[3].hasColor);
  EXPECT_EQ(L.runs[4].style, Fonts::Bold);
}

TEST_F(RichTextTest, UnknownTagsAndALoneBracketStayText) {
  // An opening tag with an unreadable colour stays as text, yet its closing tag is still removed,
  // which is why "x c>" follows it.
  EXPECT_EQ(RichText::PlainText("a < b <foo> <color=notacolour>x</color> c>"), "a < b <foo> <color=notacolour>x c>");
  auto L = RichText::Layout("1 < 2", At(20));
  ASSERT_EQ(L.runs.size(), 1u);
  EXPECT_EQ(L.runs[0].text, "1 < 2");
  RichTextSettings plain = At(20);
  plain.richText = false;
  EXPECT_EQ(RichText::Layout("<b>x</b>", plain).runs[0].text, "<b>x</b>");
}

TEST_F(RichTextTest, WordsWrapInTheWidthAndLineBreaksStartNewLines) {
  const float space = Width(" ");
  const float two = Width("aaa") + space + Width("bbb");
  // The width holds "aaa bbb" and the space after it plus one pixel, so the break must come before
  // "ccc" and not between the first two words.
  auto L = RichText::Layout("aaa bbb ccc", At(20, two + space + 1));  // "ccc" does not fit
  ASSERT_EQ(L.lineWidths.size(), 2u);
  ASSERT_EQ(L.runs.size(), 2u);
  EXPECT_EQ(L.runs[0].text, "aaa bbb");  // the space at the break is not drawn
  EXPECT_EQ(L.runs[1].text, "ccc");
  EXPECT_EQ(L.runs[1].position.x, 0.0f);
  EXPECT_EQ(L.runs[1].position.y, L.lineHeight);
  // The undrawn space at the break still counts: "aaa bbb " is 8 characters, so "ccc" starts at
  // index 8. Revealing by character count relies on this numbering.
  EXPECT_EQ(L.runs[1].firstChar, 8);
  EXPECT_NEAR(L.lineWidths[0], two, 1.0f);
  // The height is one line step for the first line plus the font's own height for the last, not
  // two line steps.
  EXPECT_NEAR(L.size.y, L.lineHeight + Fonts::Height(Fonts::Get("DejaVuSans", 0, 20)), 0.01f);

  auto B = RichText::Layout("one\ntwo<br>three", At(20));
  ASSERT_EQ(B.lineWidths.size(), 3u);
  EXPECT_EQ(B.runs.back().text, "three");
  EXPECT_EQ(B.runs.back().line, 2);
  EXPECT_EQ(B.runs.back().position.y, 2 * B.lineHeight);

  // A word longer than the line is broken between letters.
  auto W = RichText::Layout("abcdefghij", At(20, Width("abcd") + 1));
  // About four of the ten letters fit on a line, so at least three lines are needed: 4, 4 and 2.
  EXPECT_GE(W.lineWidths.size(), 3u);
  for (float w : W.lineWidths) EXPECT_LE(w, Width("abcd") + 1);
  EXPECT_EQ(RichText::PlainText("abcdefghij"), "abcdefghij");
}

TEST_F(RichTextTest, SpriteTagsPlaceIconsInline) {
  auto L = RichText::Layout("A<sprite=\"Icons\" index=1>B <sprite=0> <sprite index=1>", At(20));
  // An icon counts as one character: A, icon, B, space, icon, space, icon make 7.
  ASSERT_EQ(L.characterCount, 7);
  std::vector<const RichTextRun*> icons;
  for (const auto& r : L.runs)
    if (r.isSprite()) icons.push_back(&r);
  ASSERT_EQ(icons.size(), 3u);
  ASSERT_NE(icons[0]->sprite, nullptr);
  EXPECT_EQ(icons[0]->sheet, "Icons");
  EXPECT_EQ(icons[0]->spriteIndex, 1);
  EXPECT_EQ(icons[0]->sprite->rect.x, 8);  // the second frame
  EXPECT_EQ(icons[1]->spriteIndex, 0);
  EXPECT_EQ(icons[1]->sheet, "Icons");  // <sprite=N> uses the label's sheet
  // Scaled to the line, keeping the 8 x 12 shape, between "A" and "B".
  EXPECT_NEAR(icons[0]->size.x / icons[0]->size.y, 8.0f / 12.0f, 0.1f);
  // The frame is 12 pixels high, so a greater height shows the icon was enlarged to suit the 20
  // pixel text.
  EXPECT_GT(icons[0]->size.y, 12.0f);
  EXPECT_GT(icons[0]->position.x, L.runs[0].size.x);
  EXPECT_EQ(L.runs[2].text, "B ");
  EXPECT_GT(L.runs[2].position.x, icons[0]->position.x + icons[0]->size.x - 0.01f);

  // A sheet without the icon: reported, the text goes on.
  auto M = RichText::Layout("x<sprite=\"Icons\" index=7>y", At(20));
  EXPECT_TRUE(Log::Contains("has no icon 7"));
  // The missing icon keeps its place in the count: x, the icon and y.
  EXPECT_EQ(M.characterCount, 3);
}

TEST_F(RichTextTest, VisibleCharactersRevealRunsInOrderWithoutPartsOfTags) {
  auto L = RichText::Layout("<color=red>Hello</color> world", At(20));
  EXPECT_EQ(L.characterCount, 11);
  EXPECT_EQ(RichText::CharacterCount("<color=red>Hello</color> world"), 11);
  ASSERT_EQ(L.runs.size(), 2u);
  const RichTextRun &hello = L.runs[0], &world = L.runs[1];
  // The limit counts from the start of the whole text, not of the run. With 7, "Hello" uses five
  // and leaves two for the next run, which shows " w".
  EXPECT_EQ(RichText::VisibleText(hello, 3), "Hel");
  EXPECT_EQ(RichText::VisibleText(world, 3), "");
  EXPECT_EQ(RichText::VisibleText(hello, 7), "Hello");
  EXPECT_EQ(RichText::VisibleText(world, 7), " w");
  // A negative limit means no limit, and one at or past the end shows everything.
  for (int all : {-1, 11, 100}) EXPECT_EQ(RichText::VisibleText(world, all), " world");
  EXPECT_EQ(RichText::VisibleText(hello, 0), "");
  auto accented = RichText::Layout("d\xc3\xa9j\xc3\xa0 vu", At(20));
  ASSERT_EQ(accented.runs.size(), 1u);
  // Each accented letter takes two bytes in UTF-8, so two characters here are three bytes.
  EXPECT_EQ(RichText::VisibleText(accented.runs[0], 2), "d\xc3\xa9");  // whole characters, not bytes
}

TEST_F(RichTextTest, LabelKeepsItsLayoutAndTexturesUntilTheTextChanges) {
  Canvas* canvas = MakeCanvas();
  auto* rt = MakeRect(&canvas->entity(), "Text", Vec2(0), Vec2(0), Vec2(0), Vec2(10, 10), Vec2(400, 100));
  auto* label = rt->entity().AddComponent<Label>();
  label->text = "<color=yellow>Gold</color> 0000020";
  Step();
  const RichTextLayout* first = &label->layout();
  // The address of the run storage serves as a mark: if it is unchanged after more frames, the
  // runs were not built anew.
  auto firstRun = first->runs.data();
  size_t textures = Fonts::CachedTextures();
  EXPECT_GE(textures, 2u);
  Step(10);
  EXPECT_EQ(label->layout().runs.data(), firstRun);  // not laid out again
  EXPECT_EQ(Fonts::CachedTextures(), textures);     // nothing rendered again
  label->text = "<color=yellow>Gold</color> 0000021";
  Step();
  EXPECT_EQ(label->layout().runs[1].text, " 0000021");
  // The old number's texture stays cached, so the count rises by one instead of staying level.
  EXPECT_EQ(Fonts::CachedTextures(), textures + 1);  // only the changed word is new
}

TEST_F(RichTextTest, TypedTextKeepsTheTextCacheWithinItsBudget) {
  TTF_Font* font = Fonts::Get("DejaVuSans", Fonts::Regular, 28);
  ASSERT_NE(font, nullptr);
  // A dialogue typed letter by letter: every prefix is a new text, drawn once.
  std::string line;
  for (int i = 0; i < 1500; ++i) {
    // The loop number added to each text below keeps it unique even after the line is cleared, so
    // every request adds a new texture and the cache has to drop old ones.
    line += char('a' + i % 26);
    if (line.size() > 60) line.clear();
    ASSERT_NE(Fonts::Texture(font, line + " " + std::to_string(i)), nullptr);
  }
  EXPECT_LE(Fonts::CachedPixels(), int64_t(1) << 20);
  glm::ivec2 size{0};
  // The first request may render the text and push others out; the baseline is taken after it, so
  // the second request must find the text already cached.
  Fonts::Texture(font, "Gold 0000021", &size);
  const size_t kept = Fonts::CachedTextures();
  Fonts::Texture(font, "Gold 0000021");
  EXPECT_EQ(Fonts::CachedTextures(), kept);  // what was drawn last is still there
  EXPECT_GT(size.x, 0);
}

// The screen's pixels in a rectangle, 0xRRGGBB.
std::vector<uint32_t> ScreenPart(SDL_Rect r) {
  // Drawing still waiting in the queue has to reach the renderer first, or the pixels read would
  // lack it.
  Graphics::DrawPending();
  std::vector<uint32_t> px(size_t(r.w) * size_t(r.h));
  SDL_RenderReadPixels(Graphics::Renderer(), &r, SDL_PIXELFORMAT_ARGB8888, px.data(), r.w * 4);
  // Drops the alpha byte, so comparisons look at colour alone.
  for (uint32_t& p : px) p &= 0xffffff;
  return px;
}

TEST_F(RichTextTest, ATextInASteadyColourIsDrawnFromACopyMadeInItAndLooksTheSame) {
  Canvas* canvas = MakeCanvas();
  auto* back = MakeRect(&canvas->entity(), "Back", Vec2(0), Vec2(0), Vec2(0), Vec2(0, 0), Vec2(500, 200));
  back->entity().AddComponent<Image>()->color = Color(0.3f, 0.5f, 0.7f, 1);
  auto* rt = MakeRect(&canvas->entity(), "Text", Vec2(0), Vec2(0), Vec2(0), Vec2(10, 10), Vec2(480, 100));
  auto* label = rt->entity().AddComponent<Label>();
  label->text = "<color=yellow>Gold</color> 0000020";
  label->color = Color(1, 0.6f, 0.5f, 0.9f);
  label->fontSize = 40;
  label->shadow = true;
  // Interface y grows upwards and SDL's grows downwards, so the background's 0 to 200 becomes rows
  // 520 to 720.
  const SDL_Rect part{0, 720 - 200, 500, 200};
  // Exactly one frame: the tinted picture must be taken before the colours have held long enough
  // for copies to be made.
  Step();
  const std::vector<uint32_t> tinted = ScreenPart(part);  // white texts tinted by SDL
  const int64_t white = Fonts::CachedPixels();
  Step(2);
  EXPECT_GT(Fonts::CachedPixels(), white);  // made in their colours: the shadow, yellow, the label's
  const std::vector<uint32_t> made = ScreenPart(part);
  int changed = 0;
  for (size_t i = 0; i < made.size(); ++i) {
    changed += made[i] != tinted[i];
    for (int shift : {0, 8, 16})  // SDL's plain blend rounds a little differently
      ASSERT_LE(std::abs(int((made[i] >> shift) & 0xff) - int((tinted[i] >> shift) & 0xff)), 4) << "pixel " << i;
  }
  // Small differences are allowed in under 5% of the pixels, fewer than 5000 of 100000.
  EXPECT_LT(changed, int(made.size()) / 20);

  // A colour that changes every frame, a fading text: tinted by SDL, no copy made for each.
  const int64_t steady = Fonts::CachedPixels();
  for (int i = 0; i < 30; ++i) {
    // Alpha falls by 0.02 a frame, from 0.9 to 0.32, so no two frames share a colour.
    label->color.a = 0.9f - 0.02f * float(i);
    Step();
  }
  EXPECT_EQ(Fonts::CachedPixels(), steady);
}

TEST_F(RichTextTest, TextsNotDrawnForTenSecondsAreFreedAndMadeAgainWhenShown) {
  Canvas* canvas = MakeCanvas();
  auto label = [&](const char* text, float y) {
    auto* rt = MakeRect(&canvas->entity(), text, Vec2(0), Vec2(0), Vec2(0), Vec2(10, y), Vec2(400, 60));
    auto* l = rt->entity().AddComponent<Label>();
    l->text = text;
    return l;
  };
  Label* menu = label("Options menu", 10);
  label("Gold 120", 100);
  Step();
  const size_t both = Fonts::CachedTextures();
  menu->entity().SetActive(false);  // a menu closed
  Step(5 * 60);
  EXPECT_EQ(Fonts::CachedTextures(), both);  // kept a while, in case it opens again
  // At 60 steps a second this makes 11 seconds unseen, past the limit of ten that the first 5
  // seconds stayed within.
  Step(6 * 60);
  EXPECT_EQ(Fonts::CachedTextures(), both - 1);  // the shown label's text stays
  menu->entity().SetActive(true);
  Step();
  EXPECT_EQ(Fonts::CachedTextures(), both);
}

TEST_F(RichTextTest, LabelAlignsAndWrapsInItsRectangle) {
  Canvas* canvas = MakeCanvas();
  auto* rt = MakeRect(&canvas->entity(), "Text", Vec2(0), Vec2(0), Vec2(0), Vec2(0, 0), Vec2(300, 200));
  auto* label = rt->entity().AddComponent<Label>();
  label->fontSize = 20;
  label->text = "the quick brown fox jumps over the lazy dog again and again";
  // Asking for the layout lays the text out at once, without a frame. The reference is into the
  // label, so it is read before the text is changed below.
  const auto& L = label->layout();
  ASSERT_GT(L.lineWidths.size(), 1u);
  for (float w : L.lineWidths) EXPECT_LE(w, 300.0f);
  label->alignment = Label::Alignment::MiddleCenter;
  label->color = Color::White();
  label->text = "Hi";
  Step();
  // The text is drawn in the middle of its box: white pixels near (150, 720 - 100).
  int white = 0;
  // The box covers rows 520 to 720 from the top, so its middle is row 620; the 40 by 40 pixels
  // around it are searched.
  for (int y = 600; y < 640; ++y)
    for (int x = 130; x < 170; ++x) white += Graphics::ReadPixel(x, y).r > 200;
  EXPECT_GT(white, 10);
  EXPECT_EQ(Graphics::ReadPixel(10, 530).r, 0);  // nothing at the top-left corner
}

TEST_F(RichTextTest, LabelAtTwiceTheScaleRendersTwiceAsLarge) {
  // Twice the 1280 x 720 reference size gives a canvas scale of 2.
  Init(2560, 1440);
  Canvas* canvas = MakeCanvas();
  auto* rt = MakeRect(&canvas->entity(), "Text", Vec2(0), Vec2(0), Vec2(0), Vec2(0, 0), Vec2(300, 100));
  auto* label = rt->entity().AddComponent<Label>();
  label->fontSize = 20;
  label->text = "Scale";
  // The layout is in screen pixels, so size 20 is laid out with the 40 pixel font, while the
  // preferred size below stays in canvas units.
  EXPECT_NEAR(label->layout().runs[0].size.x, Width("Scale", 0, 40), 0.5f);
  EXPECT_NEAR(label->preferredSize().x, Width("Scale", 0, 20), 0.5f);
}

}  // namespace
}  // namespace halvik

namespace halvik {
namespace {

TEST_F(RichTextTest, ATypingLabelDrawsOnlyItsVisibleCharacters) {
  Canvas* canvas = MakeCanvas();
  auto* rt = MakeRect(&canvas->entity(), "Text", Vec2(0), Vec2(0), Vec2(0), Vec2(0, 600), Vec2(600, 100));
  auto* label = rt->entity().AddComponent<Label>();
  label->fontSize = 40;
  label->text = "MMMM<color=red>MMMM</color>";
  // Counts bright pixels in columns x0 up to but not including x1. Testing the red channel catches
  // both the white and the red letters; rows 20 to 120 are the label's box seen from the top.
  auto inked = [](int x0, int x1) {
    int n = 0;
    for (int y = 20; y < 120; ++y)
      for (int x = x0; x < x1; ++x) n += Graphics::ReadPixel(x, y).r > 128;
    return n;
  };
  // The four letters are alike, so each is a quarter of the run wide and letter k ends at k * m.
  float m = label->layout().runs[0].size.x / 4;
  label->maxVisibleCharacters = 0;
  Step();
  EXPECT_EQ(inked(0, 600), 0);
  // Taken while nothing is shown. Each of the two runs may add one texture after this; caching
  // every typed prefix would add more.
  const size_t texts = Fonts::CachedTextures();
  label->maxVisibleCharacters = 2;
  Step();
  EXPECT_GT(inked(0, int(2 * m)), 50);
  // The two extra pixels leave room for the soft edge of the last visible letter.
  EXPECT_EQ(inked(int(2 * m) + 2, 600), 0);
  // Six is the four letters of the first run and two of the second, so ink must end at 6 * m.
  label->maxVisibleCharacters = 6;  // into the red run
  Step();
  EXPECT_GT(inked(int(4 * m) + 2, int(6 * m)), 50);
  EXPECT_EQ(inked(int(6 * m) + 2, 600), 0);
  for (int shown = 1; shown <= 8; ++shown) {
    label->maxVisibleCharacters = shown;
    Step();
  }
  // Each run was rendered once, whole, and every letter typed showed a part of it.
  EXPECT_LE(Fonts::CachedTextures(), texts + 2);
}

}  // namespace
}  // namespace halvik
