#pragma once
// UI tests: a fresh engine, a headless software surface, input from the script, assets from
// the fixtures folder, and helpers that build canvases and elements in code.
#include "platform/core/Resources.h"
#include "platform/input/Input.h"
#include "platform/render/Graphics.h"
#include "platform/render/Sprite.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Prefabs.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/RegisterUI.h"
#include "support/EngineTest.h"

#include <string>

namespace halvik::test {

class UITest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    Resources::SetRoot(HALVIK_SOURCE_DIR "/tests/platform/ui/fixtures");
    SpriteSheet::ClearCache();
    Prefabs::Clear();
    RegisterUIComponents();
    Init(1280, 720);
    Input::Install();
    // Each frame starts black, as the game's loop clears it.
    Engine::AddHook(Engine::Phase::Render, [] { Graphics::Clear(); });
  }
  void TearDown() override {
    Graphics::Shutdown();
    EngineTest::TearDown();
    Resources::SetRoot(HALVIK_SOURCE_DIR "/assets");
    SpriteSheet::ClearCache();
    Prefabs::Clear();
  }

  static void Init(int w, int h) {
    Graphics::Shutdown();
    std::string error;
    ASSERT_TRUE(Graphics::Init(GraphicsConfig{.headless = true, .width = w, .height = h}, &error)) << error;
  }

  static Canvas* MakeCanvas(const char* name = "Canvas") {
    return Engine::CreateEntity(name)->AddComponent<Canvas>();
  }

  static RectTransform* MakeRect(Entity* parent, const char* name, Vec2 anchorMin, Vec2 anchorMax, Vec2 pivot,
                                 Vec2 position, Vec2 size) {
    Entity* e = Engine::CreateEntity(name, parent);
    auto* rt = e->AddComponent<RectTransform>();
    rt->anchorMin = anchorMin;
    rt->anchorMax = anchorMax;
    rt->pivot = pivot;
    rt->anchoredPosition = position;
    rt->sizeDelta = size;
    return rt;
  }

  // A centred-anchor button with an image, at a canvas position from the centre.
  static Button* MakeButton(Entity* parent, const char* name, Vec2 position, Vec2 size = {100, 40}) {
    auto* rt = MakeRect(parent, name, Vec2(0.5f), Vec2(0.5f), Vec2(0.5f), position, size);
    rt->entity().AddComponent<Image>();
    return rt->entity().AddComponent<Button>();
  }

  static Vec2 Center(const Component* c) { return RectTransform::ScreenRectOf(c->entity()).center(); }

  // A tap: press at the point in one frame, release in the next.
  static void Tap(Vec2 screenPoint) {
    Input::ScriptPointer(true, screenPoint);
    Step();
    Input::ScriptPointer(false, screenPoint);
    Step();
  }
  static void PressButton(const char* name) {
    Input::ScriptButton(name, true);
    Step();
    Input::ScriptButton(name, false);
    Step();
  }
  static void Navigate(const char* axis, float value) {
    Input::ScriptAxis(axis, value);
    Step();
    Input::ScriptAxis(axis, 0);
    Step();
  }
};

}  // namespace halvik::test
