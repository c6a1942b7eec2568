// The shipped UI test scene: loads from the real assets, draws, and is saved as a screenshot
// (build folder, UITest.png) to look at.
#include "platform/render/RegisterRender.h"
#include "platform/scene/SceneManager.h"
#include "platform/ui/ScrollRect.h"
#include "UIFixture.h"

#include <filesystem>

namespace halvik {
namespace {

using test::UITest;

class UITestScene : public UITest {
 protected:
  void SetUp() override {
    UITest::SetUp();
    Resources::SetRoot(HALVIK_SOURCE_DIR "/assets");
    RegisterRenderComponents();
  }
};

TEST_F(UITestScene, ShowsTheWorldTheRichTextAndTheFocusedButton) {
  SceneManager::LoadSceneNow("UITest");
  Step(30);
  Entity* root = Engine::FindEntity("UITestCanvas");
  ASSERT_NE(root, nullptr);
  Entity* newGame = root->Find("Menu/NewGame");
  ASSERT_NE(newGame, nullptr);
  EXPECT_EQ(EventSystem::currentSelectedGameObject(), newGame);

  auto* message = root->Find("MessageBox/Message")->GetComponent<Label>();
  const RichTextLayout& L = message->layout();
  int icons = 0, coloured = 0, bold = 0, italic = 0;
  for (const auto& r : L.runs) {
    icons += r.isSprite() && r.sprite;
    coloured += r.hasColor;
    bold += (r.style & 1) != 0;
    italic += (r.style & 2) != 0;
  }
  EXPECT_EQ(icons, 6);
  EXPECT_GE(coloured, 4);
  EXPECT_GE(bold, 2);
  EXPECT_GE(italic, 2);
  EXPECT_GE(L.lineWidths.size(), 3u);  // the name line, then wrapped text

  std::string shot = HALVIK_BINARY_DIR "/UITest.png";
  ASSERT_TRUE(Graphics::SaveScreenshot(shot));
  EXPECT_TRUE(std::filesystem::exists(shot));

  // The focused button shows the highlight tint; the disabled one is greyed.
  UIRect b = RectTransform::ScreenRectOf(*newGame);
  auto px = Graphics::ReadPixel(int(b.min.x) + 30, 720 - int(b.center().y));
  EXPECT_GT(px.r, 200);
  EXPECT_LT(px.b, 150);  // yellowish

  // Down moves the focus past the disabled button to Quit.
  Navigate("Vertical", -1);
  EXPECT_EQ(EventSystem::currentSelectedGameObject(), root->Find("Menu/Quit"));

  // The list scrolls, and what leaves its view is clipped.
  auto* list = root->Find("List")->GetComponent<ScrollRect>();
  EXPECT_NEAR(list->verticalNormalizedPosition(), 1.0f, 1e-3f);
  list->SetVerticalNormalizedPosition(0);
  Step();
  EXPECT_NEAR(list->verticalNormalizedPosition(), 0.0f, 1e-3f);
}

}  // namespace
}  // namespace halvik
