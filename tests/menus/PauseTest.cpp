// The pause menu: opening and closing on "Pause", the main panel first, saving only on the
// world map with its notice on real time, quitting to the title, and the stats screen.
#include "MenuTestSupport.h"
#include "player/CameraMovement.h"
#include "menus/PauseMenu.h"
#include "menus/Pause_Equip.h"
#include "menus/Pause_Main.h"
#include "menus/Pause_Stats.h"

namespace halvik::test {
namespace {

// Drives the pause menu the way the game would. The fixture builds the canvas and a bare player,
// and Open() plays the player controller's part by activating the menu and slowing time to this
// scale; closing and restoring the time scale are left to the menu. Panels are reached by pressing
// buttons or through SetPanelID, and results are read from labels, active flags and the saved
// slot. Because time is slowed 360-fold but not stopped, waits in the menu must run on real time.
// The saving tests set isWorldMap before Open().
constexpr float kPaused = 1.0f / 360.0f;

class PauseTest : public MenuFixture {
 protected:
  void SetUp() override {
    MenuFixture::SetUp();
    canvas = Make("PauseCanvas");
    menu = canvas->Find("PauseMenu");
    player = Engine::CreateEntity("Player");
    player->tag = "Player";
    // A save must store this position. Both numbers are exact in binary and unlike the default
    // zero, so a missing copy would show.
    player->transform().SetPosition({12.5f, 3.25f, 0});
    // After this frame the menu is inactive, the state Open() starts from.
    Step();
  }
  void TearDown() override {
    // Static, so it would otherwise carry over into the next test.
    CameraMovement::isWorldMap = false;
    MenuFixture::TearDown();
  }
  // What the player controller does on a press of "Pause".
  void Open() {
    // The button is already down when the menu becomes active, so the menu meets the opening press
    // as a held one and must not take it as a request to close. Letting go before the last Step()
    // makes the next press a new one.
    Input::ScriptButton("Pause", true);
    Step();
    menu->SetActive(true);
    Time::timeScale = kPaused;
    Step();
    Input::ScriptButton("Pause", false);
    Step();
  }
  Entity* Find(const char* path) { return menu->Find(path); }
  // A tap of "Cancel" (Backspace, the pad's B), or of Escape, which is "Pause" as well.
  void Cancel(bool escape = false) {
    Input::ScriptButton("Cancel", true);
    // Both go down in the same frame, as one key bound to both would do. The menu must count that
    // as one step back, not two.
    if (escape) Input::ScriptButton("Pause", true);
    Step();
    Input::ScriptButton("Cancel", false);
    Input::ScriptButton("Pause", false);
    Step();
  }
  // Reads the panel's own flag only; it can be true while the whole menu is closed.
  bool Shown(const char* panel) { return Find(panel)->activeSelf(); }
  std::string SaveText() { return ButtonText(Find("Main/Save")); }

  Entity* canvas = nullptr;
  Entity* menu = nullptr;
  Entity* player = nullptr;
};

TEST_F(PauseTest, HoldingPauseKeepsItOpenAndTheNextPressClosesIt) {
  EXPECT_FALSE(menu->activeSelf());
  Input::ScriptButton("Pause", true);
  Step();
  menu->SetActive(true);
  Time::timeScale = kPaused;
  Step(30);  // still held
  EXPECT_TRUE(menu->activeSelf());
  Input::ScriptButton("Pause", false);
  Step();
  EXPECT_TRUE(menu->activeSelf());
  Input::ScriptButton("Pause", true);
  Step();
  EXPECT_FALSE(menu->activeSelf());
  // The test set kPaused itself, so only the menu can have brought this back to 1.
  EXPECT_FLOAT_EQ(Time::timeScale, 1.0f);
}

TEST_F(PauseTest, EveryOpeningShowsTheMainPanelWithItsDefaultButton) {
  Open();
  EXPECT_TRUE(Find("Main")->activeSelf());
  for (const char* p : {"Equip", "StatsPanel", "ConfirmQuit"}) EXPECT_FALSE(Find(p)->activeSelf()) << p;
  // The default button is checked after a short real wait. In scaled time this is only about
  // 0.0004 s.
  RealSeconds(0.15f);
  EXPECT_EQ(Selected(), "Resume");
  Press(Find("Main/StatsButton"));
  EXPECT_TRUE(Find("StatsPanel")->activeSelf());
  EXPECT_FALSE(Find("Main")->activeSelf());
  // The path climbs from Main to the menu and down again. Main is inactive by now, so the lookup
  // has to pass through inactive entities.
  Press(Find("Main/../StatsPanel/Back"));
  EXPECT_TRUE(Find("Main")->activeSelf());
  Press(Find("Main/Resume"));
  EXPECT_FALSE(menu->activeSelf());
  EXPECT_FLOAT_EQ(Time::timeScale, 1.0f);
  Open();
  EXPECT_TRUE(Find("Main")->activeSelf());
}

// "Cancel" backs out one step at a time: the equipment list, the panel, the menu. Escape,
// which is "Pause" too, does the same from a panel.
TEST_F(PauseTest, CancelBacksOutOfEachPanelThenClosesTheMenu) {
  for (bool escape : {false, true}) {
    SCOPED_TRACE(escape ? "Escape" : "Cancel");
    Open();
    auto* pause = menu->GetComponent<PauseMenu>();
    // Panel 1 is Equip and 2 is StatsPanel.
    pause->SetPanelID(1);
    auto* equip = Find("Equip")->GetComponent<Pause_Equip>();
    // Copied before StartEquip, so any change made while the list is open would show in the
    // comparison below.
    const auto hands = hero().handItems;
    equip->StartEquip(1);
    ASSERT_TRUE(Shown("Equip/EquipmentHolder"));
    Cancel(escape);
    EXPECT_FALSE(Shown("Equip/EquipmentHolder"));
    EXPECT_TRUE(Shown("Equip")) << "one step: the list, not the panel";
    EXPECT_EQ(hero().handItems, hands) << "the hand keeps what it held";
    // The focus returns to the hand whose list was open, so a pad player can go on from there.
    EXPECT_EQ(Selected(), "RightHand");
    Cancel(escape);
    EXPECT_FALSE(Shown("Equip"));
    EXPECT_TRUE(Shown("Main"));
    for (int panel : {2, 3}) {
      pause->SetPanelID(panel);
      Cancel(escape);
      EXPECT_TRUE(Shown("Main")) << "panel " << panel;
      EXPECT_TRUE(menu->activeSelf());
    }
    // With no panel left to leave, the same press closes the menu. That also leaves it closed for
    // the second round of the loop.
    Cancel(escape);
    EXPECT_FALSE(menu->activeSelf());
    EXPECT_FLOAT_EQ(Time::timeScale, 1);
  }
}

TEST_F(PauseTest, SavingIsOnlyOfferedOnTheWorldMap) {
  GameDataHolder::fileID = 2;
  CameraMovement::isWorldMap = false;
  Open();
  EXPECT_FALSE(Find("Main/Save")->GetComponent<Button>()->interactable);
  EXPECT_EQ(Text(menu, "Main/SaveHint"), "Saving works on the world map.") << "a greyed Save says why";
  // The greyed button can still be selected, but Submit must do nothing: no file appears and the
  // label doesn't change.
  Press(Find("Main/Save"));
  EXPECT_FALSE(GameDataHolder::SlotExists(2));
  EXPECT_EQ(SaveText(), "Save");
}

TEST_F(PauseTest, OnTheWorldMapSavingWritesTheSlotAndSaysSoForARealSecond) {
  GameDataHolder::fileID = 2;
  hero().currentScene = "WorldMap";
  hero().gold = 555;
  CameraMovement::isWorldMap = true;
  Open();
  ASSERT_TRUE(Find("Main/Save")->GetComponent<Button>()->interactable);
  EXPECT_EQ(Text(menu, "Main/SaveHint"), "");
  Press(Find("Main/Save"));
  ASSERT_TRUE(GameDataHolder::SlotExists(2));
  // Read back from the file, so the checks below test what was written and not the live record.
  // hero() is Nessa here, so her stats hold the values set above.
  const GameData saved = GameDataHolder::ReadSlot(2);
  EXPECT_EQ(saved.nessaStats.gold, 555);
  EXPECT_EQ(saved.nessaStats.currentScene, "WorldMap");
  EXPECT_FLOAT_EQ(saved.nessaStats.currentPosition.x, 12.5f);
  EXPECT_FLOAT_EQ(saved.nessaStats.currentPosition.y, 3.25f);
  EXPECT_EQ(SaveText(), "Game saved!");
  RealSeconds(0.8f);  // the game itself has moved only 0.8/360 s
  EXPECT_EQ(SaveText(), "Game saved!");
  // Together 1.1 real seconds, just past the notice's one second.
  RealSeconds(0.3f);
  EXPECT_EQ(SaveText(), "Save");
}

TEST_F(PauseTest, AFailedSaveSaysSoInsteadOfClaimingSuccess) {
  GameDataHolder::fileID = 1;
  // Puts a directory with something in it where the slot's file belongs. A file can't replace
  // that, so the write fails. ClearDataFolder removes it afterwards.
  std::filesystem::create_directories(GameDataHolder::SlotPath(1) / "blocked");
  CameraMovement::isWorldMap = true;
  Open();
  // Called directly, with no frame in between, so the failure text must be set before SaveGame
  // returns.
  Find("Main")->GetComponent<Pause_Main>()->SaveGame();
  EXPECT_EQ(SaveText(), "Save failed!");
  EXPECT_TRUE(Log::Contains("file1.dat"));
}

TEST_F(PauseTest, ClosingDuringTheNoticeGivesTheLabelBackNextTime) {
  CameraMovement::isWorldMap = true;
  Open();
  Press(Find("Main/Save"));
  EXPECT_EQ(SaveText(), "Game saved!");
  // Closes the menu well within the notice's second, so its timer can't finish while the menu is
  // open. Reopening must restore "Save" instead of showing the old notice.
  Press(Find("Main/Resume"));
  Open();
  EXPECT_EQ(SaveText(), "Save");
}

TEST_F(PauseTest, QuittingAsksFirstThenLoadsTheTitle) {
  Open();
  Press(Find("Main/QuitButton"));
  EXPECT_TRUE(Find("ConfirmQuit")->activeSelf());
  RealSeconds(0.15f);
  EXPECT_EQ(Selected(), "No");  // staying is the default
  // Presses the preselected "No", so confirming without thinking returns to the main panel.
  Submit();
  EXPECT_TRUE(Find("Main")->activeSelf());
  Press(Find("Main/QuitButton"));
  Press(Find("ConfirmQuit/Yes"));
  // One more frame for the scene change before the active scene is checked.
  Step();
  EXPECT_EQ(SceneManager::ActiveSceneName(), "Title");
  EXPECT_FLOAT_EQ(Time::timeScale, 1.0f);
}

TEST_F(PauseTest, StatsTextsForTheHeroShown) {
  // The first row is a new hero, the second a grown one. Level is stored from 0 but shown from 1,
  // so 4 reads "5". minHP and minMP are the current values, left of the slash: 90 of 125. Gold is
  // padded to seven digits, and longer amounts are shown whole.
  struct Case {
    int level, xp, hpUp, mpUp, minHP, minMP, gold;
    const char *levelText, *power, *xpText, *hp, *mp, *goldText;
  };
  const Case cases[] = {
      {0, 0, 0, 0, 100, 20, 20, "Level: <color=yellow>1</color>", "Power: <color=yellow>1</color>",
       "XP: <color=yellow>0/100</color>", "HP: <color=yellow>100/100</color>", "MP: <color=yellow>20/20</color>",
       "Gold: <color=yellow>0000020</color>"},
      {4, 57, 3, 2, 90, 11, 12345678, "Level: <color=yellow>5</color>", "Power: <color=yellow>3</color>",
       "XP: <color=yellow>57/100</color>", "HP: <color=yellow>90/125</color>", "MP: <color=yellow>11/24</color>",
       "Gold: <color=yellow>12345678</color>"},
  };
  Open();
  for (const Case& c : cases) {
    Hero& h = hero();
    h.level = c.level, h.XP = c.xp, h.hpUpgrades = c.hpUp, h.mpUpgrades = c.mpUp;
    h.minHP = c.minHP, h.minMP = c.minMP, h.gold = c.gold;
    // Opening the panel is what fills in the texts, so each case goes back to panel 0 at the end
    // and opens it afresh.
    menu->GetComponent<PauseMenu>()->SetPanelID(2);
    EXPECT_EQ(Text(menu, "StatsPanel/Level"), c.levelText);
    EXPECT_EQ(Text(menu, "StatsPanel/Power"), c.power);
    EXPECT_EQ(Text(menu, "StatsPanel/XP"), c.xpText);
    EXPECT_EQ(Text(menu, "StatsPanel/HPUpgrades"), "HP Upgrades: <color=yellow>" + std::to_string(c.hpUp) + "</color>");
    EXPECT_EQ(Text(menu, "StatsPanel/MPUpgrades"), "MP Upgrades: <color=yellow>" + std::to_string(c.mpUp) + "</color>");
    EXPECT_EQ(Text(menu, "StatsPanel/HP"), c.hp);
    EXPECT_EQ(Text(menu, "StatsPanel/MP"), c.mp);
    EXPECT_EQ(Text(menu, "StatsPanel/Gold"), c.goldText);
    menu->GetComponent<PauseMenu>()->SetPanelID(0);
  }
}

TEST_F(PauseTest, HeroButtonsAppearFromStoryThreeAndTheScreenOpensOnTheHeroInPlay) {
  Open();
  // Unlike Nessa's level 0, so the level shown (9 or 1) tells whose stats the screen is reading.
  GameDataHolder::instance.corwinStats.level = 8;
  // gameVars[0] is the story step. 2 is the last value without hero buttons, and 3 below is the
  // first with them.
  GameDataHolder::instance.gameVars[0] = 2;
  menu->GetComponent<PauseMenu>()->SetPanelID(2);
  EXPECT_FALSE(Find("StatsPanel/Nessa")->activeSelf());
  EXPECT_FALSE(Find("StatsPanel/Corwin")->activeSelf());
  EXPECT_EQ(Text(menu, "StatsPanel/HeroName"), "Nessa");

  menu->GetComponent<PauseMenu>()->SetPanelID(0);
  GameDataHolder::instance.gameVars[0] = 3;
  GameDataHolder::instance.currentHero = 3;  // Corwin plays
  menu->GetComponent<PauseMenu>()->SetPanelID(2);
  EXPECT_TRUE(Find("StatsPanel/Nessa")->activeSelf());
  EXPECT_TRUE(Find("StatsPanel/Corwin")->activeSelf());
  EXPECT_EQ(Text(menu, "StatsPanel/HeroName"), "Corwin");
  EXPECT_EQ(Text(menu, "StatsPanel/Level"), "Level: <color=yellow>9</color>");
  // Switches the hero shown while the panel stays open: name and level must both change, from 9
  // back to 1.
  Press(Find("StatsPanel/Nessa"));
  EXPECT_EQ(Text(menu, "StatsPanel/HeroName"), "Nessa");
  EXPECT_EQ(Text(menu, "StatsPanel/Level"), "Level: <color=yellow>1</color>");
}

}  // namespace
}  // namespace halvik::test
