#include "RenderFixture.h"

#include "platform/core/Time.h"
#include "platform/scene/SceneManager.h"

namespace halvik::test {
namespace {

using TilemapRenderTest = RenderTest;

constexpr uint32_t kRed = 0xff0000, kGreen = 0x00ff00, kBlue = 0x0000ff, kBlack = 0;

TEST_F(TilemapRenderTest, CellsSitOnTheirWorldUnitsAndOnlyVisibleOnesAreDrawn) {
  MakeCamera({100, 50, -10});
  TilemapRenderer* tiles = MakeTilemap(FilledMap(200, 100, 3));  // all blue
  Step();
  EXPECT_TRUE(tiles->isVisible());
  // The view is 20 x 11.25 units: about 21 x 13 cells, never the 20 000 of the map.
  int drawn = RenderSystem::lastFrame().tiles;
  EXPECT_GE(drawn, 20 * 11);
  EXPECT_LE(drawn, 22 * 14);
  EXPECT_COLOR(Rgb(640, 360), kBlue);
  EXPECT_COLOR(Rgb(0, 0), kBlue);
  EXPECT_COLOR(Rgb(1279, 719), kBlue);

  // At the map's bottom-left corner the cells start at the world origin.
  Camera::main()->transform().SetPosition({0, 0, -10});
  Step();
  EXPECT_COLOR(Rgb(641, 358), kBlue);   // cell (0, 0)
  EXPECT_COLOR(Rgb(638, 358), kBlack);  // x < 0: no map
  EXPECT_COLOR(Rgb(641, 362), kBlack);  // y < 0
  EXPECT_LE(RenderSystem::lastFrame().tiles, 11 * 7);

  // Looking away from the map draws nothing.
  Camera::main()->transform().SetPosition({-50, 0, -10});
  Step();
  EXPECT_EQ(RenderSystem::lastFrame().tiles, 0);
  EXPECT_FALSE(tiles->isVisible());
}

TEST_F(TilemapRenderTest, TiltedViewCullsToTheVisibleTrapezoid) {
  MakeCamera({100, 46, -10}, {-25, 0, 0});
  MakeTilemap(FilledMap(200, 100, 3));
  Step();
  int drawn = RenderSystem::lastFrame().tiles;
  EXPECT_GT(drawn, 200);
  EXPECT_LT(drawn, 2000);
  EXPECT_COLOR(Rgb(640, 360), kBlue);
  EXPECT_COLOR(Rgb(2, 2), kBlue);  // the far edge of the view still on the map
}

TEST_F(TilemapRenderTest, TiltedViewPutsEveryCellWhereTheCameraProjectsIt) {
  // A checkerboard of green and blue cells seen by the world-map camera: the centre of each
  // cell, projected by the camera, shows that cell's colour, near and far.
  const int w = 60, h = 40;
  std::string csv;
  for (int row = 0; row < h; ++row)
    for (int col = 0; col < w; ++col) {
      int y = h - 1 - row;
      csv += std::string((col + y) % 2 ? "3" : "2") + (row + 1 < h || col + 1 < w ? "," : "");
    }
  std::string text = fmt::format(
      "<?xml version=\"1.0\"?><map version=\"1.8\" orientation=\"orthogonal\" width=\"{0}\" height=\"{1}\" "
      "tilewidth=\"16\" tileheight=\"16\"><tileset firstgid=\"1\" source=\"../tiles/solid.tsx\"/>"
      "<layer id=\"1\" name=\"L\" width=\"{0}\" height=\"{1}\"><data encoding=\"csv\">{2}</data></layer></map>",
      w, h, csv);
  MakeTilemap(ParseTileMap(text, "scenes/Checker.tmx"));
  Camera* cam = MakeCamera({30.3f, 16.2f, -10}, {-25, 0, 0});
  Step();
  int checked = 0;
  for (int y = 14; y < 36; y += 3)
    for (int x = 18; x < 44; x += 5) {
      Vec3 s = cam->WorldToScreenPoint({x + 0.5f, y + 0.5f, 0});
      if (s.x < 2 || s.y < 2 || s.x > 1277 || s.y > 717) continue;
      EXPECT_COLOR(RgbAtScreen(s), (x + y) % 2 ? kBlue : kGreen) << x << "," << y;
      ++checked;
    }
  EXPECT_GT(checked, 20);
}

TEST_F(TilemapRenderTest, AnimatedTilesFollowTheirFramesOnTheGameClock) {
  MakeCamera({0.5f, 0.5f, -10});
  TilemapRenderer* tiles = MakeTilemap(FilledMap(1, 1, 1));  // tile 0: red 100 ms, green 100 ms
  Step();
  EXPECT_COLOR(Rgb(640, 360), kRed);
  EXPECT_EQ(tiles->FrameAt(1, 0.05f), 0);
  EXPECT_EQ(tiles->FrameAt(1, 0.15f), 1);
  EXPECT_EQ(tiles->FrameAt(1, 0.25f), 0);  // the cycle repeats
  EXPECT_EQ(tiles->FrameAt(3, 0.15f), 2);  // not animated
  Step(6);  // 0.117 s
  EXPECT_COLOR(Rgb(640, 360), kGreen);
  Step(6);
  EXPECT_COLOR(Rgb(640, 360), kRed);
  // A paused game holds the water still.
  Time::timeScale = 0;
  Step(6);
  EXPECT_COLOR(Rgb(640, 360), kRed);
}

TEST_F(TilemapRenderTest, FlipBitsAndOpacityFromTheMap) {
  // One cell per flip of the quads tile (red top-left, green top-right, blue bottom-left).
  struct Case {
    uint32_t flags;
    uint32_t topLeft, topRight, bottomLeft;
  };
  const Case cases[] = {
      {0, kRed, kGreen, kBlue},
      {kGidFlipH, kGreen, kRed, 0xffffff},
      {kGidFlipV, kBlue, 0xffffff, kRed},
      {kGidFlipD, kRed, kBlue, kGreen},  // turned over its top-left to bottom-right diagonal
  };
  std::string csv;
  for (const Case& c : cases) csv += (csv.empty() ? "" : ",") + std::to_string(c.flags | 1u);
  std::string text =
      "<?xml version=\"1.0\"?><map version=\"1.8\" orientation=\"orthogonal\" width=\"4\" height=\"1\" "
      "tilewidth=\"16\" tileheight=\"16\"><tileset firstgid=\"1\" source=\"../tiles/quads.tsx\"/>"
      "<layer id=\"1\" name=\"L\" width=\"4\" height=\"1\"><data encoding=\"csv\">" + csv + "</data></layer></map>";
  TilemapRenderer* r = MakeTilemap(ParseTileMap(text, "scenes/Flip.tmx"));
  Camera* cam = MakeCamera({0.5f, 0.5f, -10});
  for (int i = 0; i < 4; ++i) {
    cam->transform().SetPosition({i + 0.5f, 0.5f, -10});
    Step();
    EXPECT_COLOR(Rgb(624, 344), cases[i].topLeft) << i;
    EXPECT_COLOR(Rgb(656, 344), cases[i].topRight) << i;
    EXPECT_COLOR(Rgb(624, 376), cases[i].bottomLeft) << i;
  }
  // The layer's opacity (here set on the renderer's tint) blends over the background.
  r->color = Color(1, 1, 1, 0.5f);
  Step();
  EXPECT_NEAR(int((Rgb(624, 344) >> 16) & 0xff), 128, 2);
}

TEST_F(TilemapRenderTest, SceneLayersGetRenderersStackedAsInTiled) {
  Resources::SetRoot(HALVIK_SOURCE_DIR "/assets");
  SpriteSheet::ClearCache();
  SceneManager::LoadSceneNow("RenderTest");
  Entity* background = Engine::FindEntity("Background");
  Entity* ground = Engine::FindEntity("Ground");
  ASSERT_NE(background, nullptr);
  ASSERT_NE(ground, nullptr);
  auto* bg = background->GetComponent<TilemapRenderer>();
  auto* gr = ground->GetComponent<TilemapRenderer>();
  ASSERT_NE(bg, nullptr);
  ASSERT_NE(gr, nullptr);
  EXPECT_LT(bg->sortingOrder, gr->sortingOrder);
  EXPECT_LT(gr->sortingOrder, 0);  // both below the object layer's sprites
}

}  // namespace
}  // namespace halvik::test
