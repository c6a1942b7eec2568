#pragma once
// Render tests: a fresh engine and a headless 1280x720 software surface per test, assets from
// the fixtures folder (pictures with predictable pixels), helpers to build scenes in code.
#include "platform/core/Resources.h"
#include "platform/render/Camera.h"
#include "platform/render/Graphics.h"
#include "platform/render/RegisterRender.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/Sprite.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/TilemapRenderer.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Prefabs.h"
#include "platform/scene/Tilemap.h"
#include "support/EngineTest.h"

#include <fmt/format.h>
#include <glm/gtc/epsilon.hpp>

#include <string>

namespace halvik::test {

class RenderTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    Resources::SetRoot(HALVIK_SOURCE_DIR "/tests/platform/render/fixtures");
    SpriteSheet::ClearCache();
    Prefabs::Clear();
    RegisterRenderComponents();
    std::string error;
    ASSERT_TRUE(Graphics::Init(GraphicsConfig{.headless = true, .width = 1280, .height = 720}, &error)) << error;
  }
  void TearDown() override {
    Graphics::Shutdown();
    EngineTest::TearDown();
    Resources::SetRoot(HALVIK_SOURCE_DIR "/assets");
    SpriteSheet::ClearCache();
    Prefabs::Clear();
  }

  // The side-view camera: at (x, y, -10), no rotation.
  static Camera* MakeCamera(Vec3 position = {0, 0, -10}, Vec3 euler = {0, 0, 0}) {
    Entity* e = Engine::CreateEntity("Main Camera");
    e->tag = "MainCamera";
    e->transform().SetPosition(position);
    e->transform().SetEulerAngles(euler);
    auto* cam = e->AddComponent<Camera>();
    cam->backgroundColor = Color::Black();
    return cam;
  }

  static SpriteRenderer* MakeSprite(const char* ref, Vec3 position = {0, 0, 0}, int order = 0) {
    Entity* e = Engine::CreateEntity(ref);
    e->transform().SetPosition(position);
    auto* r = e->AddComponent<SpriteRenderer>();
    r->sprite = Sprite::Find(ref);
    r->sortingOrder = order;
    return r;
  }

  // A map of w x h cells filled with `gid` from the fixture tileset, as one tile layer.
  static std::shared_ptr<TileMapData> FilledMap(int w, int h, int gid) {
    std::string csv;
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) csv += std::to_string(gid) + (x + 1 < w || y + 1 < h ? "," : "");
    std::string text = fmt::format(
        "<?xml version=\"1.0\"?><map version=\"1.8\" orientation=\"orthogonal\" width=\"{0}\" height=\"{1}\" "
        "tilewidth=\"16\" tileheight=\"16\"><tileset firstgid=\"1\" source=\"../tiles/solid.tsx\"/>"
        "<layer id=\"1\" name=\"Ground\" width=\"{0}\" height=\"{1}\"><data encoding=\"csv\">{2}</data></layer></map>",
        w, h, csv);
    return ParseTileMap(text, "scenes/Generated.tmx");
  }

  static TilemapRenderer* MakeTilemap(std::shared_ptr<TileMapData> map) {
    Entity* e = Engine::CreateEntity("Ground");
    auto* tm = e->AddComponent<Tilemap>();
    tm->map = std::move(map);
    tm->layerIndex = 0;
    return e->AddComponent<TilemapRenderer>();
  }


 public:
  // Pixel in SDL's frame (top-left origin) as 0xRRGGBB.
  static uint32_t Rgb(int x, int y) {
    glm::u8vec4 p = Graphics::ReadPixel(x, y);
    return uint32_t(p.r) << 16 | uint32_t(p.g) << 8 | p.b;
  }
  // Pixel at a screen point with the origin at the bottom-left, as the camera reports them.
  static uint32_t RgbAtScreen(Vec3 screen) {
    return Rgb(int(screen.x), Graphics::ScreenSize().y - 1 - int(screen.y));
  }
};

inline bool Near(Vec3 a, Vec3 b, float eps = 1e-3f) { return glm::all(glm::epsilonEqual(a, b, eps)); }

// Colours as drawn: turned and tilted quads are filled with a corner a 255th apart (see
// QuadBatch), so a channel may read one below its value.
inline ::testing::AssertionResult SameColor(uint32_t actual, uint32_t expected) {
  for (int shift : {0, 8, 16}) {
    int a = int((actual >> shift) & 0xff), e = int((expected >> shift) & 0xff);
    if (std::abs(a - e) > 2)
      return ::testing::AssertionFailure() << fmt::format("colour {:06x}, expected {:06x}", actual, expected);
  }
  return ::testing::AssertionSuccess();
}
#define EXPECT_COLOR(actual, expected) EXPECT_TRUE(::halvik::test::SameColor((actual), (expected)))

}  // namespace halvik::test
