/*
 * Opens the level-up panel, presses its choices and checks the hero, the time scale and the
 * pause-menu lock. Activating the panel slows the game and starts its growth; Upgrade applies a
 * choice, refills the hero and lets the game run again at once, while the panel still shrinks for
 * about a second before it switches off. Time::timeScale and PauseMenu::lockPauseMenu are shared
 * state that opening sets and a choice restores.
 */
#include "platform/core/Time.h"
#include "platform/ui/Button.h"
#include "player/HandItemSupport.h"
#include "player/LevelUpPanel.h"
#include "menus/PauseMenu.h"

namespace halvik {
namespace {

class LevelUpTest : public test::PlayerFixture {
 protected:
  void SetUp() override {
    PlayerFixture::SetUp();
    canvas = Prefabs::Instantiate("LevelUpPanel", Vec3(0));
    ASSERT_NE(canvas, nullptr);
    // The prefab's root and the child inside it share a name. The child is what opens and closes,
    // and it starts switched off.
    panel = canvas->Find("LevelUpPanel");
    ASSERT_NE(panel, nullptr);
  }
  Hero& hero() { return GameDataHolder::instance.GetCurrentHero(); }
  Button* ButtonNamed(const char* name) { return panel->Find(name)->GetComponent<Button>(); }
  // Frames on the real clock: the panel's own timing ignores the time scale.
  static void RealSeconds(float s) { StepSeconds(s); }

  Entity* canvas = nullptr;
  Entity* panel = nullptr;
};

TEST_F(LevelUpTest, OpeningNearlyStopsTheGameLocksThePauseMenuAndGrowsThePanel) {
  EXPECT_FALSE(panel->activeSelf());
  panel->SetActive(true);
  EXPECT_FLOAT_EQ(Time::timeScale, 1.0f / 360.0f);
  EXPECT_TRUE(PauseMenu::lockPauseMenu);
  EXPECT_FLOAT_EQ(panel->transform().localScale.y, 0.01f);
  RealSeconds(0.5f);
  // On game time the half second would be about 0.0014 s, and the panel would still be near its
  // starting height of 0.01.
  EXPECT_GT(panel->transform().localScale.y, 0.2f);  // grows on real time while the game is slowed
  RealSeconds(0.6f);
  EXPECT_NEAR(panel->transform().localScale.y, 1.0f, 1e-3);
  EXPECT_TRUE(panel->activeSelf());  // stays until a choice
}

TEST_F(LevelUpTest, EachButtonAppliesItsUpgradeRefillsTheHeroAndCloses) {
  struct Case {
    const char* button;
    int hp, mp;
  };
  // Every case starts from 3 and 1, so the buttons add 2 to health, 2 to magic, or 1 to each.
  for (Case c : {Case{"HealthButton", 5, 1}, Case{"MagicButton", 3, 3}, Case{"BalanceButton", 4, 2}}) {
    SCOPED_TRACE(c.button);
    hero().hpUpgrades = 3;
    hero().mpUpgrades = 1;
    hero().minHP = 7;
    hero().minMP = 2;
    panel->SetActive(true);
    RealSeconds(1.0f);
    ButtonNamed(c.button)->Press();
    EXPECT_EQ(hero().hpUpgrades, c.hp);
    EXPECT_EQ(hero().mpUpgrades, c.mp);
    // The refill uses the maximum after the upgrade, so the new points are filled too.
    EXPECT_EQ(hero().minHP, GameData::GetMaxHP(c.hp));
    EXPECT_EQ(hero().minMP, GameData::GetMaxMP(c.mp));
    EXPECT_FLOAT_EQ(Time::timeScale, 1.0f);
    EXPECT_FALSE(PauseMenu::lockPauseMenu);
    RealSeconds(0.5f);
    EXPECT_TRUE(panel->activeSelf());  // shrinking, the game running
    EXPECT_LT(panel->transform().localScale.y, 0.9f);
    RealSeconds(0.6f);
    EXPECT_FALSE(panel->activeSelf());
  }
}

TEST_F(LevelUpTest, PressesWhileClosingApplyAgainButTheFirstPressTimesTheClose) {
  hero().hpUpgrades = 0;
  panel->SetActive(true);
  panel->GetComponent<LevelUpPanel>()->Upgrade(0);
  RealSeconds(0.5f);
  panel->GetComponent<LevelUpPanel>()->Upgrade(0);
  EXPECT_EQ(hero().hpUpgrades, 4);
  // This is 1.1 s after the first press but only 0.6 s after the second. A close timed anew by the
  // second press would still be running.
  RealSeconds(0.6f);
  EXPECT_FALSE(panel->activeSelf());
}

TEST_F(LevelUpTest, AnUnknownIdStillRefillsAndCloses) {
  hero().minHP = 1;
  panel->SetActive(true);
  // No choice has this id, so the upgrades stay as they were, but the steps common to all choices
  // still run.
  panel->SendMessage("Upgrade", 7);
  EXPECT_EQ(hero().hpUpgrades, 0);
  EXPECT_EQ(hero().minHP, 100);
  RealSeconds(1.1f);
  EXPECT_FALSE(panel->activeSelf());
}

}  // namespace
}  // namespace halvik
