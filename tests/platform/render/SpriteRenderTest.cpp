#include "RenderFixture.h"

#include "platform/core/Log.h"
#include "platform/scene/ComponentRegistry.h"
#include <nlohmann/json.hpp>

namespace halvik::test {
namespace {

using SpriteRenderTest = RenderTest;

constexpr uint32_t kRed = 0xff0000, kGreen = 0x00ff00, kBlue = 0x0000ff, kWhite = 0xffffff, kBlack = 0;

// The quads picture (red top-left, green top-right, blue bottom-left, white bottom-right),
// one unit wide, centred on the screen: 64 screen pixels, quadrant centres 16 px from the middle.
struct Quadrants {
  uint32_t topLeft, topRight, bottomLeft, bottomRight;
};
Quadrants ReadQuadrants() {
  return {RenderTest::Rgb(624, 344), RenderTest::Rgb(656, 344), RenderTest::Rgb(624, 376), RenderTest::Rgb(656, 376)};
}

TEST_F(SpriteRenderTest, HeadlessFrameDrawsTheSpriteUprightAtItsPosition) {
  MakeCamera();
  MakeSprite("quads");
  Step();
  Quadrants q = ReadQuadrants();
  EXPECT_COLOR(q.topLeft, kRed);
  EXPECT_COLOR(q.topRight, kGreen);
  EXPECT_COLOR(q.bottomLeft, kBlue);
  EXPECT_COLOR(q.bottomRight, kWhite);
  EXPECT_COLOR(Rgb(600, 360), kBlack);  // just left of it
  EXPECT_COLOR(Rgb(680, 360), kBlack);
  // Exactly 64 pixels wide, each art pixel shown 4 x 4, halves meeting at the pivot.
  EXPECT_COLOR(Rgb(607, 344), kBlack);
  EXPECT_COLOR(Rgb(608, 344), kRed);
  EXPECT_COLOR(Rgb(639, 344), kRed);
  EXPECT_COLOR(Rgb(640, 344), kGreen);
  EXPECT_COLOR(Rgb(671, 344), kGreen);
  EXPECT_COLOR(Rgb(672, 344), kBlack);
  EXPECT_COLOR(Rgb(624, 327), kBlack);
  EXPECT_COLOR(Rgb(624, 328), kRed);
  EXPECT_COLOR(Rgb(624, 359), kRed);
  EXPECT_COLOR(Rgb(624, 360), kBlue);
  EXPECT_COLOR(Rgb(624, 391), kBlue);
  EXPECT_COLOR(Rgb(624, 392), kBlack);
}

TEST_F(SpriteRenderTest, FlipXAndATurnAboutYBothMirror) {
  MakeCamera();
  SpriteRenderer* r = MakeSprite("quads");
  r->flipX = true;
  Step();
  Quadrants flipped = ReadQuadrants();
  EXPECT_COLOR(Rgb(608, 344), kGreen);  // mirrored in place, to the pixel
  EXPECT_COLOR(Rgb(639, 344), kGreen);
  EXPECT_COLOR(Rgb(640, 344), kRed);
  EXPECT_COLOR(Rgb(671, 344), kRed);
  EXPECT_COLOR(Rgb(672, 344), kBlack);
  EXPECT_COLOR(flipped.topLeft, kGreen);
  EXPECT_COLOR(flipped.topRight, kRed);
  EXPECT_COLOR(flipped.bottomLeft, kWhite);

  r->flipX = false;
  r->transform().SetEulerAngles({0, 180, 0});
  Step();
  Quadrants turned = ReadQuadrants();
  EXPECT_COLOR(Rgb(639, 344), kGreen);  // mirrored about the pivot, not shifted
  EXPECT_COLOR(Rgb(640, 344), kRed);
  EXPECT_COLOR(turned.topLeft, kGreen);
  EXPECT_COLOR(turned.topRight, kRed);
  EXPECT_COLOR(turned.bottomRight, kBlue);

  r->flipX = true;  // both: mirrored twice
  Step();
  EXPECT_COLOR(ReadQuadrants().topLeft, kRed);

  // An actor turning to walk sideways shows whole, never edge-on.
  r->flipX = false;
  for (float y : {60.0f, 120.0f}) {
    r->transform().SetEulerAngles({0, y, 0});
    Step();
    Quadrants q = ReadQuadrants();
    EXPECT_COLOR(q.topLeft, y < 90 ? turned.topRight : turned.topLeft) << y;
    EXPECT_COLOR(q.topRight, y < 90 ? turned.topLeft : turned.topRight) << y;
  }
}

TEST_F(SpriteRenderTest, RotatedSpriteKeepsEveryTexel) {
  MakeCamera();
  SpriteRenderer* r = MakeSprite("quads");
  r->transform().SetEulerAngles({0, 0, 90});  // a quarter turn: drawn as triangles
  r->transform().localScale = {4, 4, 1};
  Step();
  // Turned anticlockwise: green (top-right) is now top-left, white bottom-right is top-right.
  EXPECT_COLOR(Rgb(640 - 64, 360 - 64), kGreen);
  EXPECT_COLOR(Rgb(640 + 64, 360 - 64), kWhite);
  EXPECT_COLOR(Rgb(640 - 64, 360 + 64), kRed);
  // Its far edges hold the last texels, each art pixel 16 screen pixels wide.
  EXPECT_COLOR(Rgb(640 + 127, 360 + 120), kBlue);
  EXPECT_COLOR(Rgb(640 + 129, 360 + 120), kBlack);
  EXPECT_COLOR(Rgb(640 - 127, 360 + 120), kRed);
  EXPECT_COLOR(Rgb(640 - 129, 360 + 120), kBlack);
}

TEST_F(SpriteRenderTest, ColourTintsAndItsAlphaIsTheOpacity) {
  MakeCamera();
  SpriteRenderer* r = MakeSprite("quads");
  r->color = Color(1, 0, 0, 1);  // pure red: the white quadrant shows red, green goes black
  Step();
  Quadrants q = ReadQuadrants();
  EXPECT_COLOR(q.bottomRight, kRed);
  EXPECT_COLOR(q.topRight, kBlack);

  r->color = Color(1, 1, 1, 0.5f);  // half see-through over the black background
  Step();
  uint32_t white = ReadQuadrants().bottomRight;
  for (int shift : {0, 8, 16}) EXPECT_NEAR(int((white >> shift) & 0xff), 128, 2);

  r->color = Color(1, 1, 1, 0);
  Step();
  EXPECT_COLOR(ReadQuadrants().bottomRight, kBlack);
  EXPECT_FALSE(r->isVisible());
}

TEST_F(SpriteRenderTest, ModulationLeftOnASharedSheetDoesNotTintTheWorld) {
  MakeCamera();
  SpriteRenderer* upright = MakeSprite("quads");
  SpriteRenderer* turned = MakeSprite("quads", {3, 0, 0});
  turned->transform().SetEulerAngles({0, 0, 45});  // drawn as triangles
  SDL_Texture* sheet = upright->sprite->texture();
  ASSERT_NE(sheet, nullptr);
  SDL_SetTextureColorMod(sheet, 255, 0, 0);  // as a UI image tinted red would leave it
  SDL_SetTextureAlphaMod(sheet, 40);
  Step();
  EXPECT_COLOR(ReadQuadrants().bottomRight, kWhite);
  EXPECT_COLOR(RgbAtScreen(Camera::main()->WorldToScreenPoint({3.35f, 0, 0})), kWhite);  // its white corner
}

TEST_F(SpriteRenderTest, SortingOrderDecidesWhatIsOnTopThenDistance) {
  MakeCamera();
  SpriteRenderer* front = MakeSprite("strip:red", {0, -0.5f, 0}, 2);
  SpriteRenderer* back = MakeSprite("strip:green", {0, -0.5f, 0}, 1);  // made later, drawn first
  Step();
  EXPECT_COLOR(Rgb(640, 360), kRed);
  front->sortingOrder = 0;
  Step();
  EXPECT_COLOR(Rgb(640, 360), kGreen);
  // With one order, the nearer sprite covers the farther one whatever the creation order.
  front->sortingOrder = back->sortingOrder = 0;
  front->transform().SetPosition({0, -0.5f, -1});
  Step();
  EXPECT_COLOR(Rgb(640, 360), kRed);
  front->transform().SetPosition({0, -0.5f, 1});
  Step();
  EXPECT_COLOR(Rgb(640, 360), kGreen);
}

TEST_F(SpriteRenderTest, OffScreenSpritesAreCulledAndInactiveOnesSkipped) {
  MakeCamera();
  SpriteRenderer* on = MakeSprite("quads", {9.4f, 0, 0});    // straddles the right edge
  SpriteRenderer* off = MakeSprite("quads", {10.6f, 0, 0});  // wholly beyond it
  SpriteRenderer* behind = MakeSprite("quads", {0, 0, -20});  // behind the camera
  SpriteRenderer* hidden = MakeSprite("quads");
  hidden->entity().SetActive(false);
  Step();
  EXPECT_TRUE(on->isVisible());
  EXPECT_FALSE(off->isVisible());
  EXPECT_FALSE(behind->isVisible());
  EXPECT_FALSE(hidden->isVisible());
  EXPECT_EQ(RenderSystem::lastFrame().renderers, 3);
  EXPECT_EQ(RenderSystem::lastFrame().drawn, 1);
  EXPECT_EQ(RenderSystem::lastFrame().quads, 1);
  EXPECT_COLOR(Rgb(640, 360), kBlack);
}

TEST_F(SpriteRenderTest, TiltedCameraDrawsTheMapPlaneAsATrapezoid) {
  Camera* cam = MakeCamera({0, -4, -10}, {-25, 0, 0});
  SpriteRenderer* r = MakeSprite("quads");
  r->color = Color(1, 1, 1, 1);
  r->transform().localScale = {8, 8, 1};
  Step();
  // Width of the drawn quad on a screen row.
  auto rowWidth = [](int y) {
    int n = 0;
    for (int x = 0; x < 1280; ++x) n += Rgb(x, y) != kBlack;
    return n;
  };
  int top = int(720 - cam->WorldToScreenPoint({0, 3.5f, 0}).y);
  int bottom = int(720 - cam->WorldToScreenPoint({0, -3.5f, 0}).y);
  ASSERT_LT(top, bottom);
  int topWidth = rowWidth(top), bottomWidth = rowWidth(bottom);
  EXPECT_GT(topWidth, 100);
  EXPECT_GT(bottomWidth, topWidth + 20);  // the near edge is wider
  // The projection the camera reports is where the pixels are.
  float expected = cam->WorldToScreenPoint({4, -3.5f, 0}).x - cam->WorldToScreenPoint({-4, -3.5f, 0}).x;
  EXPECT_NEAR(bottomWidth, expected, 3);
}

TEST_F(SpriteRenderTest, NoCameraClearsToBlackAndDrawsNothing) {
  SpriteRenderer* r = MakeSprite("quads");
  Step();
  EXPECT_FALSE(r->isVisible());
  EXPECT_COLOR(Rgb(640, 360), kBlack);
  Camera* cam = MakeCamera();
  cam->backgroundColor = Color::FromBytes(10, 20, 30);
  r->entity().SetActive(false);
  Step();
  EXPECT_COLOR(Rgb(5, 5), 0x0a141eu);
}

TEST_F(SpriteRenderTest, ScreenshotWritesAPngOfTheFrame) {
  MakeCamera();
  MakeSprite("quads");
  Step();
  std::string path = std::string(HALVIK_BINARY_DIR) + "/render-quads.png";
  std::remove(path.c_str());
  ASSERT_TRUE(Graphics::SaveScreenshot(path));
  EXPECT_EQ(ReadPngSize(path), glm::ivec2(1280, 720));
  // A path that cannot be written is a failure with a log line, not a silent success.
  EXPECT_FALSE(Graphics::SaveScreenshot(std::string(HALVIK_BINARY_DIR) + "/no/such/dir/shot.png"));
  EXPECT_TRUE(Log::Contains("Screenshot"));
}

TEST_F(SpriteRenderTest, PrefabDataSetsSpriteColourFlipAndOrder) {
  Json data = Json::parse(R"({"name": "Ghost", "components": [
      {"type": "SpriteRenderer", "sprite": "strip:blue", "color": "#FF000080", "flipX": true, "sortingOrder": 7}]})");
  Entity* e = Prefabs::Build(data, "test", nullptr);
  auto* r = e->GetComponent<SpriteRenderer>();
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(r->sprite, Sprite::Find("strip:2"));
  EXPECT_TRUE(r->flipX);
  EXPECT_EQ(r->sortingOrder, 7);
  EXPECT_NEAR(r->color.a, 128 / 255.0f, 1e-4f);
  EXPECT_EQ(r->color.r, 1.0f);

  Json bad = Json::parse(R"({"components": [{"type": "SpriteRenderer", "sprite": "strip:purple"}]})");
  EXPECT_THROW(Prefabs::Build(bad, "bad.json", nullptr), DataError);
  Json missing = Json::parse(R"({"components": [{"type": "SpriteRenderer", "sprite": "nothing"}]})");
  EXPECT_THROW(Prefabs::Build(missing, "bad.json", nullptr), DataError);
  Json outside = Json::parse(R"({"components": [{"type": "SpriteRenderer", "sprite": "../secret"}]})");
  EXPECT_THROW(Prefabs::Build(outside, "bad.json", nullptr), DataError);
}

}  // namespace
}  // namespace halvik::test
