#include "platform/render/Camera.h"
#include "platform/tween/Tween.h"
#include "UIFixture.h"

namespace halvik {
namespace {

using test::UITest;

class WorldCanvasTest : public UITest {
 protected:
  Camera* MakeCamera() {
    Entity* e = Engine::CreateEntity("Main Camera");
    e->tag = "MainCamera";
    e->transform().SetPosition({0, 0, -10});
    return e->AddComponent<Camera>();
  }
};

TEST_F(WorldCanvasTest, AFloatingTextFollowsItsEntityThroughTheCamera) {
  Camera* cam = MakeCamera();
  // A floating text: a world canvas on an entity, a label scaled to half size.
  Entity* floating = Engine::CreateEntity("DMG");
  floating->transform().SetPosition({2, 1, 0});
  auto* canvas = floating->AddComponent<Canvas>();
  canvas->renderMode = Canvas::RenderMode::WorldSpace;
  auto* rt = floating->AddComponent<RectTransform>();
  rt->sizeDelta = {200, 50};
  auto* text = MakeRect(floating, "Text", Vec2(0), Vec2(1), Vec2(0.5f), Vec2(0), Vec2(0));
  auto* label = text->entity().AddComponent<Label>();
  label->text = "<color=red>-5 HP";
  label->alignment = Label::Alignment::MiddleCenter;
  text->entity().transform().localScale = Vec3(0.5f);

  Vec3 anchor = cam->WorldToScreenPoint({2, 1, 0});
  UIRect r = text->ScreenRect();
  EXPECT_NEAR(r.center().x, anchor.x, 0.01f);
  EXPECT_NEAR(r.center().y, anchor.y, 0.01f);
  EXPECT_NEAR(r.size().x, 100, 0.01f);  // half of 200 at the reference size

  // It rises one unit and grows to full size, as the floating text does.
  Tween::MoveTo(floating, floating->transform().position() + Vec3(0, 1, 0), 0.5f);
  Tween::ScaleTo(&text->entity(), Vec3(1), 0.5f);
  StepSeconds(0.6f);
  Vec3 up = cam->WorldToScreenPoint({2, 2, 0});
  r = text->ScreenRect();
  EXPECT_NEAR(r.center().y, up.y, 0.5f);
  EXPECT_NEAR(r.size().x, 200, 0.5f);
  // Drawn in red around that point.
  int red = 0;
  for (int y = int(720 - up.y) - 12; y < int(720 - up.y) + 12; ++y)
    for (int x = int(up.x) - 40; x < int(up.x) + 40; ++x) {
      auto p = Graphics::ReadPixel(x, y);
      red += p.r > 200 && p.g < 80;
    }
  EXPECT_GT(red, 20);

  // Behind the camera or with no camera it is not drawn.
  floating->transform().SetPosition({0, 0, -20});
  EXPECT_FALSE(canvas->visible());
  cam->entity().SetActive(false);
  EXPECT_FALSE(canvas->visible());
}

}  // namespace
}  // namespace halvik
