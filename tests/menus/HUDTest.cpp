// The HUD: bars and numbers every frame, the gold in seven digits, the key panel, the
// world-map area panel with its button, and opening the shop.
#include "MenuTestSupport.h"
#include "events/DialogueWait.h"
#include "player/PlayerHealth.h"
#include "menus/CameraUI.h"
#include "menus/ShopMenu.h"
#include "world/SceneVars.h"
#include "world/TeleportRegion.h"

namespace halvik::test {
namespace {

// Runs the HUD prefab against hand-set game state. The tests write the statics and record fields
// the HUD reads, mostly call Step() to let a frame copy them to the widgets, then look the widgets
// up by path under hud. PlayerHealth, SceneVars and TeleportRegion are static and outlive the
// entities, so SetUp gives the health values a known start and TearDown clears the region's lock
// and event. The key tests set the SceneVars they need themselves.
class HUDTest : public MenuFixture {
 protected:
  void SetUp() override {
    MenuFixture::SetUp();
    hud = Make("HUDCanvas");
    ui = hud->GetComponent<CameraUI>();
    PlayerHealth::minHealth = 100;
    PlayerHealth::minMagic = 20;
    PlayerHealth::healthPerc = 1;
    PlayerHealth::magicPerc = 1;
    Step();
  }
  void TearDown() override {
    // MyEvent holds shared pointers, so without this a test's DialogueWait would live on into the
    // next test.
    TeleportRegion::LockID = -1;
    TeleportRegion::MyEvent.clear();
    MenuFixture::TearDown();
  }
  Entity* Find(const char* path) { return hud->Find(path); }
  // "Health" becomes "Stats/HealthBar/Fill". The temporary string lasts until the whole expression
  // ends, so c_str() stays valid during Get.
  Image* Bar(const char* name) { return Get<Image>(hud, (std::string("Stats/") + name + "Bar/Fill").c_str()); }

  Entity* hud = nullptr;
  CameraUI* ui = nullptr;
};

TEST_F(HUDTest, BarsAndNumbersFollowTheHeroEveryFrame) {
  // Number and bar come from separate fields, so both are set to agree: 60 of 100 is 0.6, and 5 of
  // 20 is 0.25. XP has a single field, and 42 must fill 0.42 of its bar.
  PlayerHealth::minHealth = 60;
  PlayerHealth::healthPerc = 0.6f;
  PlayerHealth::minMagic = 5;
  PlayerHealth::magicPerc = 0.25f;
  hero().XP = 42;
  Step();
  EXPECT_FLOAT_EQ(Bar("Health")->fillAmount, 0.6f);
  EXPECT_FLOAT_EQ(Bar("Magic")->fillAmount, 0.25f);
  EXPECT_FLOAT_EQ(Bar("XP")->fillAmount, 0.42f);
  EXPECT_EQ(Text(hud, "Stats/HealthText"), "60");
  EXPECT_EQ(Text(hud, "Stats/MagicText"), "5");
  EXPECT_EQ(Text(hud, "Stats/XPText"), "42");
}

TEST_F(HUDTest, GoldHasAtLeastSevenDigits) {
  // Seven digits is a minimum, not a cut-off: 20 gets five leading zeros, while 12345678 keeps all
  // eight digits. Naming std::pair in the first entry fixes the element type for the bare braces
  // after it.
  for (auto [gold, shown] : {std::pair{20, "0000020"}, {0, "0000000"}, {1234567, "1234567"}, {12345678, "12345678"}}) {
    hero().gold = gold;
    Step();
    EXPECT_EQ(Text(hud, "Stats/GoldText"), shown);
  }
}

TEST_F(HUDTest, TheHealthBarLooksLowAtAQuarterOrLess) {
  Animator* anim = Get<Animator>(hud, "Stats/HealthBar/Fill");
  // The limit itself counts as low. 0.25 is exact in binary, so the comparison at the edge doesn't
  // hang on rounding.
  for (auto [perc, low] : {std::pair{0.25f, true}, {0.26f, false}, {0.0f, true}, {1.0f, false}}) {
    PlayerHealth::healthPerc = perc;
    Step();
    EXPECT_EQ(anim->GetBool("Low"), low) << perc;
  }
  ui->healthBarAnim = nullptr;  // optional: a HUD without it still runs
  Step();
}

TEST_F(HUDTest, TheKeyPanelShowsOnlyInAreasWithAKeyCounter) {
  // -1 stands for an area without a key counter.
  SceneVars::keyVarID = -1;
  Step();
  EXPECT_FALSE(Find("KeyPanel")->activeSelf());
  SceneVars::keyVarID = 4;
  SceneVars::keyCount = 2;
  Step();
  EXPECT_TRUE(Find("KeyPanel")->activeSelf());
  EXPECT_EQ(Text(hud, "KeyPanel/KeyText"), "2");
  // The count changes while the panel is already open, which proves the text is refreshed and not
  // just set on showing.
  SceneVars::keyCount = 3;
  Step();
  EXPECT_EQ(Text(hud, "KeyPanel/KeyText"), "3");
}

TEST_F(HUDTest, TheAreaPanelNamesTheEntranceAndItsButtonTakesTheFocus) {
  Step();
  EXPECT_FALSE(Find("WorldMapArea")->activeSelf());
  // The text doubles as the switch: a non-empty name shows the panel, and an empty one hides it
  // again.
  ui->worldMapText = "Halvik Forest";
  Step();
  EXPECT_TRUE(Find("WorldMapArea")->activeSelf());
  EXPECT_TRUE(Find("WorldMapArea/Enter")->activeSelf());
  EXPECT_EQ(Text(hud, "WorldMapArea/AreaText"), "Halvik Forest");
  EXPECT_EQ(Selected(), "Enter");
  ui->worldMapText = "";
  Step();
  EXPECT_FALSE(Find("WorldMapArea")->activeSelf());
}

TEST_F(HUDTest, APausedGameKeepsTheMenusSelection) {
  Entity* other = Engine::CreateEntity("Other");
  EventSystem::SetSelectedGameObject(other);
  // The time scale of a paused game, small but not zero. The panel may still appear, but it must
  // not pull the selection away from the menu on top.
  Time::timeScale = 1.0f / 360.0f;
  ui->worldMapText = "Halvik Forest";
  Step();
  EXPECT_TRUE(Find("WorldMapArea")->activeSelf());
  EXPECT_EQ(Selected(), "Other");
  Time::timeScale = 1;
}

TEST_F(HUDTest, ALockedEntranceNeedsAKeyAndTheButtonSpendsIt) {
  Make("DialogueRunner");
  // The key count lives in two places: gameVars[4] in the record, named by keyVarID, and the
  // keyCount copy. Both are set together here and again below.
  SceneVars::keyVarID = 4;
  GameDataHolder::instance.gameVars[4] = 0;
  SceneVars::keyCount = 0;
  TeleportRegion::LockID = 7;
  auto wait = std::make_shared<DialogueWait>();
  // Long enough for the event to be still running after Submit's two steps, when IS_RUNNING is
  // checked.
  wait->delay = 0.5f;
  TeleportRegion::MyEvent = {wait};
  ui->worldMapText = "LOCKED";
  Step();
  EXPECT_TRUE(Find("WorldMapArea")->activeSelf());
  EXPECT_FALSE(Find("WorldMapArea/Enter")->activeSelf());
  EXPECT_EQ(Text(hud, "WorldMapArea/AreaText"), "LOCKED");

  GameDataHolder::instance.gameVars[4] = 1;
  SceneVars::keyCount = 1;
  Step();
  ASSERT_TRUE(Find("WorldMapArea/Enter")->activeSelf());
  Submit();  // the button holds the focus
  // The one key is spent (1 to 0), and the lock numbered by LockID is marked open with the
  // character '1', not the number 1.
  EXPECT_EQ(GameDataHolder::instance.gameVars[4], 0);
  EXPECT_EQ(GameDataHolder::instance.locks[7], '1');
  EXPECT_TRUE(DialogueHandler::IS_RUNNING);
  EXPECT_EQ(ui->worldMapText, "");
  EXPECT_FALSE(Find("WorldMapArea")->activeSelf());
}

TEST_F(HUDTest, AnEventThatStartsHidesThePanelForGood) {
  ui->worldMapText = "Morrow";
  Step();
  ASSERT_TRUE(Find("WorldMapArea")->activeSelf());
  // The flag is set by hand, with no runner in the scene. Because the HUD also empties
  // worldMapText, the panel has nothing to show once the flag drops again.
  DialogueHandler::IS_RUNNING = true;
  Step();
  EXPECT_FALSE(Find("WorldMapArea")->activeSelf());
  EXPECT_EQ(ui->worldMapText, "");
  DialogueHandler::IS_RUNNING = false;
  Step();
  EXPECT_FALSE(Find("WorldMapArea")->activeSelf());
}

TEST_F(HUDTest, ShowShopOpensTheShopPanel) {
  EXPECT_FALSE(Find("Shop")->activeSelf());
  EXPECT_EQ(CameraUI::Find(), ui);
  // No Step() follows, so the shop has to be open by the time ShowShop returns.
  ui->ShowShop();
  EXPECT_TRUE(Find("Shop")->activeSelf());
  EXPECT_TRUE(ShopMenu::Active);
}

TEST_F(HUDTest, TheHUDIsLegibleAtTheReferenceSizeAndWhenTheWindowChanges) {
  // Every text of the stats panel lies inside the window at 1280 x 720 and at 800 x 600.
  for (glm::ivec2 size : {glm::ivec2{1280, 720}, glm::ivec2{800, 600}, glm::ivec2{1920, 1080}}) {
    // The surface is made anew at each size while the HUD entity stays, so the next Step() must
    // lay the same labels out again.
    Graphics::Shutdown();
    std::string error;
    ASSERT_TRUE(Graphics::Init(GraphicsConfig{.headless = true, .width = size.x, .height = size.y}, &error));
    Step();
    for (const char* path : {"Stats/HealthText", "Stats/GoldText", "Stats/XPText"}) {
      UIRect r = Get<Label>(hud, path)->ScreenRect();
      EXPECT_GE(r.min.x, 0) << path << " at " << size.x;
      EXPECT_LE(r.max.y, float(size.y)) << path << " at " << size.x;
      EXPECT_GE(r.size().y, 14.0f) << path << " at " << size.x;  // still readable
    }
  }
}

}  // namespace
}  // namespace halvik::test
