#include "platform/ui/CanvasGroup.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/ScrollRect.h"
#include "UIFixture.h"

#include <SDL.h>

namespace halvik {
namespace {

using test::UITest;

class LayoutTest : public UITest {};

void ExpectRect(const UIRect& r, Vec2 min, Vec2 max) {
  EXPECT_NEAR(r.min.x, min.x, 0.01f);
  EXPECT_NEAR(r.min.y, min.y, 0.01f);
  EXPECT_NEAR(r.max.x, max.x, 0.01f);
  EXPECT_NEAR(r.max.y, max.y, 0.01f);
}

TEST_F(LayoutTest, AnchorsPlaceElementsAtTwoWindowSizes) {
  Canvas* canvas = MakeCanvas();
  Entity* root = &canvas->entity();
  auto* corner = MakeRect(root, "TopRight", Vec2(1), Vec2(1), Vec2(1), Vec2(-10, -10), Vec2(100, 50));
  auto* bar = MakeRect(root, "BottomBar", Vec2(0, 0), Vec2(1, 0), Vec2(0.5f, 0), Vec2(0, 30), Vec2(-20, 40));
  auto* centre = MakeRect(root, "Centre", Vec2(0.5f), Vec2(0.5f), Vec2(0.5f), Vec2(0, 100), Vec2(200, 60));

  // The reference size: one pixel per unit.
  EXPECT_FLOAT_EQ(canvas->scaleFactor(), 1.0f);
  ExpectRect(corner->ScreenRect(), {1170, 660}, {1270, 710});
  ExpectRect(bar->ScreenRect(), {10, 30}, {1270, 70});
  ExpectRect(centre->ScreenRect(), {540, 430}, {740, 490});
  EXPECT_EQ(bar->rect().size(), Vec2(1260, 40));

  // Full HD: everything one and a half times larger, in the same places.
  Init(1920, 1080);
  EXPECT_FLOAT_EQ(canvas->scaleFactor(), 1.5f);
  ExpectRect(corner->ScreenRect(), {1755, 990}, {1905, 1065});
  ExpectRect(centre->ScreenRect(), {810, 645}, {1110, 735});

  // A wide window: the smaller ratio keeps the scale; the extra width goes to the edges.
  Init(2560, 720);
  EXPECT_FLOAT_EQ(canvas->scaleFactor(), 1.0f);
  EXPECT_EQ(canvas->size(), Vec2(2560, 720));
  ExpectRect(corner->ScreenRect(), {2450, 660}, {2550, 710});
  ExpectRect(bar->ScreenRect(), {10, 30}, {2550, 70});
  ExpectRect(centre->ScreenRect(), {1180, 430}, {1380, 490});

  // A small window: all of the reference area still shows.
  Init(640, 480);
  EXPECT_FLOAT_EQ(canvas->scaleFactor(), 0.5f);
  EXPECT_EQ(canvas->size(), Vec2(1280, 960));
}

TEST_F(LayoutTest, ChildrenLayOutInTheirParentAndScalesApplyAboutThePivot) {
  Canvas* canvas = MakeCanvas();
  auto* panel = MakeRect(&canvas->entity(), "Panel", Vec2(0.5f), Vec2(0.5f), Vec2(0.5f), Vec2(0, 0), Vec2(400, 200));
  auto* title = MakeRect(&panel->entity(), "Title", Vec2(0, 1), Vec2(1, 1), Vec2(0.5f, 1), Vec2(0, -10), Vec2(-20, 30));
  ExpectRect(title->ScreenRect(), {450, 420}, {830, 450});
  EXPECT_EQ(title->localPosition(), Vec2(0, 90));

  // The panel squashed vertically (the level-up panel opening): the child moves with it.
  panel->entity().transform().localScale = {1, 0.5f, 1};
  ExpectRect(panel->ScreenRect(), {440, 310}, {840, 410});
  ExpectRect(title->ScreenRect(), {450, 390}, {830, 405});

  // A plain entity in between passes the rectangle through.
  Entity* plain = Engine::CreateEntity("Group", &panel->entity());
  auto* inner = MakeRect(plain, "Inner", Vec2(0), Vec2(1), Vec2(0.5f), Vec2(0), Vec2(0));
  ExpectRect(inner->ScreenRect(), panel->ScreenRect().min, panel->ScreenRect().max);

  inner->SetSizeWithCurrentAnchors(0, 100);
  EXPECT_FLOAT_EQ(inner->rect().size().x, 100);
}

TEST_F(LayoutTest, LayoutGroupStacksAndScrollViewMovesItsContent) {
  Canvas* canvas = MakeCanvas();
  auto* view = MakeRect(&canvas->entity(), "View", Vec2(0.5f), Vec2(0.5f), Vec2(0.5f), Vec2(0), Vec2(300, 200));
  auto* scroll = view->entity().AddComponent<ScrollRect>();
  auto* content = MakeRect(&view->entity(), "Content", Vec2(0, 1), Vec2(1, 1), Vec2(0.5f, 1), Vec2(0), Vec2(0, 0));
  auto* group = content->entity().AddComponent<LayoutGroup>();
  group->spacing = 10;
  group->padding = {5, 5, 5, 5};
  group->stretchChildren = true;
  group->fitContent = true;
  scroll->content = content;
  std::vector<RectTransform*> rows;
  for (int i = 0; i < 10; ++i)
    rows.push_back(MakeRect(&content->entity(), "Row", Vec2(0.5f), Vec2(0.5f), Vec2(0.5f), Vec2(0), Vec2(50, 40)));
  Step();
  // Ten rows of 40 with 10 between and 5 of padding: 500 high, rows stretched to 290.
  EXPECT_FLOAT_EQ(content->rect().size().y, 5 + 10 * 40 + 9 * 10 + 5);
  EXPECT_FLOAT_EQ(rows[3]->rect().size().x, 290);
  UIRect v = view->ScreenRect();
  ExpectRect(rows[0]->ScreenRect(), {v.min.x + 5, v.max.y - 45}, {v.max.x - 5, v.max.y - 5});
  ExpectRect(rows[1]->ScreenRect(), {v.min.x + 5, v.max.y - 95}, {v.max.x - 5, v.max.y - 55});
  EXPECT_NEAR(scroll->verticalNormalizedPosition(), 1.0f, 1e-4f);  // at the top

  scroll->SetVerticalNormalizedPosition(0);  // the bottom: the last row at the view's bottom
  EXPECT_NEAR(rows[9]->ScreenRect().min.y, v.min.y + 5, 0.01f);
  scroll->SetVerticalNormalizedPosition(0.5f);
  EXPECT_NEAR(scroll->verticalNormalizedPosition(), 0.5f, 1e-4f);
  EXPECT_NEAR(content->ScreenRect().max.y, v.max.y + 150, 0.01f);

  // Content moved too far is put back inside.
  content->anchoredPosition.y = -1000;
  Step();
  EXPECT_NEAR(scroll->verticalNormalizedPosition(), 1.0f, 1e-4f);

  // Rows outside the view are clipped out of pointer hits.
  EXPECT_EQ(EventSystem::Raycast(rows[9]->ScreenRect().center()), nullptr);

  // A drag in the view scrolls it.
  rows[0]->entity().AddComponent<Image>();
  Vec2 start = rows[0]->ScreenRect().center();
  Input::ScriptPointer(true, start);
  Step();
  Input::ScriptPointer(true, start + Vec2(0, 30));
  Step();
  Input::ScriptPointer(true, start + Vec2(0, 130));
  Step();
  Input::ScriptPointer(false, start + Vec2(0, 130));
  Step();
  EXPECT_NEAR(content->ScreenRect().max.y, v.max.y + 130, 0.01f);

  // The mouse wheel over the view scrolls it: a step towards the player moves the list up.
  SDL_Event motion{};
  motion.type = SDL_MOUSEMOTION;
  motion.motion.x = int(v.center().x);
  motion.motion.y = int(720 - v.center().y);
  SDL_PushEvent(&motion);
  SDL_Event wheel{};
  wheel.type = SDL_MOUSEWHEEL;
  wheel.wheel.y = -1;
  wheel.wheel.preciseY = -1;
  SDL_PushEvent(&wheel);
  view->entity().AddComponent<Image>()->color = Color(0, 0, 0, 0.5f);  // a background to point at
  Step();
  EXPECT_NEAR(content->ScreenRect().max.y, v.max.y + 130 + EventSystem::kWheelStep, 0.01f);
}

TEST_F(LayoutTest, FilledImagesShowTheirFillAndCanvasGroupsFade) {
  Canvas* canvas = MakeCanvas();
  auto* bar = MakeRect(&canvas->entity(), "Bar", Vec2(0), Vec2(0), Vec2(0), Vec2(100, 100), Vec2(200, 20));
  auto* img = bar->entity().AddComponent<Image>();
  img->color = Color::Red();
  img->type = Image::Type::Filled;
  img->fillAmount = 0.33f;
  ExpectRect(img->DrawnRect(), {100, 100}, {166, 120});
  img->fillOrigin = 1;
  ExpectRect(img->DrawnRect(), {234, 100}, {300, 120});
  img->fillOrigin = 0;
  Step();
  auto left = Graphics::ReadPixel(110, 720 - 110);
  auto right = Graphics::ReadPixel(250, 720 - 110);
  EXPECT_EQ(left.r, 255);
  EXPECT_EQ(left.g, 0);
  EXPECT_LT(right.r, 50);

  // A sprite fills by cutting, not squeezing: the right half of a red-blue sheet frame.
  img->sprite = Sprite::Find("Icons");
  img->color = Color::White();
  img->fillAmount = 1;
  Step();
  EXPECT_GT(Graphics::ReadPixel(150, 720 - 110).r, 200);

  auto* group = bar->entity().AddComponent<CanvasGroup>();
  group->alpha = 0.5f;
  img->sprite = nullptr;
  Step();
  auto faded = Graphics::ReadPixel(110, 720 - 110);
  EXPECT_NEAR(faded.r, 128, 3);
}

}  // namespace
}  // namespace halvik
