// The title: the slot list and its errors, playing and deleting slots (with the copy of a
// damaged slot), credits paging, the start that ends a play-through, and the end scene.
#include "MenuTestSupport.h"
#include "platform/core/FileExchange.h"
#include "platform/core/Time.h"
#include "platform/input/OnScreenControls.h"
#include "platform/ui/RectTransform.h"
#include "menus/EndOfBeta.h"
#include "menus/TitleMenu.h"
#include "menus/Title_ConfirmDelete.h"
#include "menus/Title_Credits.h"
#include "menus/Title_Files.h"
#include "world/BoilerRoot.h"

#include <fstream>
#include <sstream>

namespace halvik::test {
namespace {

// Exercises the title canvas and the end scene against slot files in the test's data folder. A
// test usually writes slot files first, then calls `ShowTitle`, because the rows take their text
// from the files when the title appears; it then presses buttons by path and checks the labels,
// the focus, the files on disk, the record in `GameDataHolder::instance` and the active scene.
// Rows count from one but slots and file names from zero, so row 2 is slot 1 and `file1.dat`.
// Several tests make file writes fail or stand in for a browser's file exchange, to check that no
// saved game is lost.
class TitleTest : public MenuFixture {
 protected:
  // Keeps the canvas in `title`, which the path helpers below rely on, so they may be used only
  // after this call. The step runs the title's first frame, which fills the rows and sets the
  // focus.
  Entity* ShowTitle() {
    title = Make("TitleCanvas");
    Step();
    return title;
  }
  // "FileMenu/Slot2/Play2" + rest: a row's button, or a label below it.
  static std::string RowPath(int row, const char* button, const char* rest = "") {
    // The row number appears twice in a path: row 2 with "Play" and "/Story" gives
    // "FileMenu/Slot2/Play2/Story".
    const std::string n = std::to_string(row);
    return "FileMenu/Slot" + n + "/" + button + n + rest;
  }
  std::string Story(int row) { return Text(title, RowPath(row, "Play", "/Story").c_str()); }
  std::string Caption(int row) { return Text(title, RowPath(row, "Play", "/Caption").c_str()); }
  Entity* Find(const char* path) { return title->Find(path); }
  // Reads in binary so that damaged slots and backups can be compared byte for byte.
  static std::string ReadAll(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }

  Entity* title = nullptr;
};

TEST_F(TitleTest, WithNoSlotFilesEveryRowIsAnEmptyFileCaptionedFromOne) {
  ShowTitle();
  for (int row = 1; row <= 3; ++row) {
    EXPECT_EQ(Caption(row), "File " + std::to_string(row));
    EXPECT_EQ(Story(row), "Empty file");
  }
  EXPECT_TRUE(Find("FileMenu")->activeSelf());
  EXPECT_FALSE(Find("CreditsMenu")->activeSelf());
  EXPECT_FALSE(Find("ConfirmDelete")->activeSelf());
  EXPECT_EQ(Selected(), "Play1");
}

// Covers the story range at both ends: 0 and 12 have titles, while 13 and -1 fall outside and read
// as an empty file, as does text that is no record. `StoryTitleOf` must never fail the listing
// because of one bad file.
TEST_F(TitleTest, EachSlotShowsItsStoryTitleOrEmptyFile) {
  struct Case {
    const char* what;
    std::string text;  // "" writes a record with `story`
    int story;
    const char* shown;
  };
  const Case cases[] = {
      {"story 0", "", 0, "Well, well, well!"},
      {"story 7", "", 7, "Obtained Key Of Zeth!"},
      {"story 12", "", 12, "Ismere is saved!"},
      {"story 13 has no title", "", 13, "Empty file"},
      {"negative story", "", -1, "Empty file"},
      {"not JSON", "{\"nessaStats\": ", 0, "Empty file"},
      {"JSON but no record", "[1, 2, 3]", 0, "Empty file"},
      {"empty file", " ", 0, "Empty file"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Without this, a slot file from the case before could answer for the present one.
    ClearDataFolder();
    if (c.text.empty()) WriteSlot(1, c.story);
    else WriteSlotText(1, c.text);
    // The odd amount marks the record in memory. If listing a slot read into `instance`, the 4321
    // would be replaced.
    GameDataHolder::instance.nessaStats.gold = 4321;
    EXPECT_EQ(Title_Files::StoryTitleOf(1), c.shown);
    EXPECT_EQ(GameDataHolder::instance.nessaStats.gold, 4321);  // listing leaves the record alone
  }
  ClearDataFolder();
  // The three rows together cover a good record in slot 0, no file in slot 1 and unreadable text
  // in slot 2.
  WriteSlot(0, 7);
  WriteSlotText(2, "garbage");
  ShowTitle();
  EXPECT_EQ(Story(1), "Obtained Key Of Zeth!");
  EXPECT_EQ(Story(2), "Empty file");
  EXPECT_EQ(Story(3), "Empty file");
}

// Playing an empty slot must reset the record in memory before saving it. Otherwise the 999 gold
// set below would end up in the new game, and both comparisons with a fresh `GameData` would fail.
TEST_F(TitleTest, PlayingAnEmptySlotWritesANewRecordAndEntersTheFirstArea) {
  ShowTitle();
  GameDataHolder::instance.nessaStats.gold = 999;  // left from listing or earlier play
  Press(Find("FileMenu/Slot3/Play3"));
  EXPECT_EQ(GameDataHolder::fileID, 2);
  ASSERT_TRUE(GameDataHolder::SlotExists(2));
  EXPECT_EQ(GameDataHolder::ReadSlot(2), GameData());
  EXPECT_EQ(GameDataHolder::instance, GameData());
  // There was no earlier file in this slot, so there is nothing to back up.
  EXPECT_FALSE(std::filesystem::exists(DataFolder::PathOf("file2.dat.bak")));
  EXPECT_TRUE(Log::Contains("Scene loaded: Halvik_House1") || SceneManager::ActiveSceneName() == "Halvik_House1");
}

// The slot holds 321 gold and the area "EndOfBeta". Both must come from the file, so a new game
// started by mistake would show in the gold and in the scene.
TEST_F(TitleTest, PlayingASavedSlotLoadsItsRecordAndItsArea) {
  WriteSlot(1, 4, 321, "EndOfBeta");
  ShowTitle();
  EXPECT_EQ(Story(2), "King Valdric departs!");
  Press(Find("FileMenu/Slot2/Play2"));
  EXPECT_EQ(GameDataHolder::fileID, 1);
  EXPECT_EQ(GameDataHolder::instance.nessaStats.gold, 321);
  EXPECT_EQ(SceneManager::ActiveSceneName(), "EndOfBeta");
}

TEST_F(TitleTest, ADamagedSlotIsKeptAsABackupBeforeANewRecordReplacesIt) {
  const std::string damaged = "{\"nessaStats\": {\"XP\": 5, \"level\": ";
  WriteSlotText(0, damaged);
  ShowTitle();
  EXPECT_EQ(Story(1), "Empty file");
  title->Find("FileMenu")->GetComponent<Title_Files>()->PlayFile(0);
  const auto backup = DataFolder::PathOf("file0.dat.bak");
  ASSERT_TRUE(std::filesystem::exists(backup));
  // The backup equals the damaged bytes, so the copy was taken before the new record was written
  // over the slot.
  EXPECT_EQ(ReadAll(backup), damaged);
  EXPECT_EQ(GameDataHolder::ReadSlot(0), GameData());
  EXPECT_TRUE(Log::Contains("Kept a copy of the unreadable file0.dat as file0.dat.bak"));
  EXPECT_EQ(GameDataHolder::fileID, 0);
}

TEST_F(TitleTest, ASlotThatCannotBeCopiedIsLeftAsItIs) {
  const std::string damaged = "not a record";
  WriteSlotText(0, damaged);
  // A folder where the copy would go makes the copy fail.
  std::filesystem::create_directories(DataFolder::PathOf("file0.dat.bak") / "x");
  ShowTitle();
  // The failed copy is reported as a data error, which would stop the test while such errors are
  // fatal. The switch covers only this call and is set back right after it.
  Log::SetDataErrorsFatal(false);
  title->Find("FileMenu")->GetComponent<Title_Files>()->PlayFile(0);
  Log::SetDataErrorsFatal(true);
  // When the copy fails, the new record is not saved over the slot, since the damaged file is then
  // the only remaining trace of the old game.
  EXPECT_EQ(ReadAll(GameDataHolder::SlotPath(0)), damaged);
  EXPECT_TRUE(Log::Contains("Could not keep a copy of file0.dat"));
  EXPECT_EQ(GameDataHolder::instance, GameData());  // the new game is played all the same
}

TEST_F(TitleTest, CancelGoesBackToTheSlotsFromTheCreditsAndTheDeleteQuestion) {
  WriteSlot(0, 3);
  ShowTitle();
  auto cancel = [] {
    // One frame with the button down and one with it up, so the next call is seen as a fresh
    // press.
    Input::ScriptButton("Cancel", true);
    Step();
    Input::ScriptButton("Cancel", false);
    Step();
  };
  title->GetComponent<TitleMenu>()->SetPanelID(1);
  ASSERT_TRUE(Find("CreditsMenu")->activeSelf());
  cancel();
  EXPECT_FALSE(Find("CreditsMenu")->activeSelf());
  EXPECT_TRUE(Find("FileMenu")->activeSelf());
  Press(Find("FileMenu/Slot1/Delete1"));
  ASSERT_TRUE(Find("ConfirmDelete")->activeSelf());
  cancel();
  EXPECT_TRUE(Find("FileMenu")->activeSelf());
  EXPECT_TRUE(GameDataHolder::SlotExists(0)) << "backing out deletes nothing";
}

TEST_F(TitleTest, BackupsOfADamagedSlotKeepTheLastThree) {
  ShowTitle();
  auto* files = title->Find("FileMenu")->GetComponent<Title_Files>();
  // Each pass damages the slot again, because `PlayFile` has just put a good record there. The
  // copies shift by one each time: after pass 3 they are 3, 2, 1 from newest to oldest, and pass 4
  // pushes out "damaged 1".
  for (int i = 1; i <= 4; ++i) {
    WriteSlotText(0, "damaged " + std::to_string(i));
    files->PlayFile(0);
  }
  EXPECT_EQ(ReadAll(DataFolder::PathOf("file0.dat.bak")), "damaged 4");
  EXPECT_EQ(ReadAll(DataFolder::PathOf("file0.dat.bak1")), "damaged 3");
  EXPECT_EQ(ReadAll(DataFolder::PathOf("file0.dat.bak2")), "damaged 2");
  EXPECT_FALSE(std::filesystem::exists(DataFolder::PathOf("file0.dat.bak3")));
  EXPECT_EQ(GameDataHolder::ReadSlot(0), GameData());
}

// A full disk while the copy is written: no part-written backup, the older copies and the
// damaged slot as they were.
TEST_F(TitleTest, ABackupThatCannotBeWrittenWholeIsRemovedAndTheSlotLeftAlone) {
  ShowTitle();
  auto* files = title->Find("FileMenu")->GetComponent<Title_Files>();
  WriteSlotText(0, "damaged 1");
  files->PlayFile(0);
  WriteSlotText(0, "damaged 2");
  // The hook runs on the finished temporary file before it gets its final name. It throws only for
  // names with ".bak", so a write of the slot itself would succeed; the slot staying "damaged 2"
  // therefore shows that the game chose not to write it.
  files::beforeRename = [](const std::filesystem::path& temp) {
    if (temp.string().find(".bak") != std::string::npos) throw FileError(temp.string() + ": No space left on device");
  };
  Log::SetDataErrorsFatal(false);
  files->PlayFile(0);
  Log::SetDataErrorsFatal(true);
  // The hook is global, so it must be cleared before other files are written.
  files::beforeRename = nullptr;
  EXPECT_EQ(ReadAll(GameDataHolder::SlotPath(0)), "damaged 2");
  EXPECT_EQ(ReadAll(DataFolder::PathOf("file0.dat.bak")), "damaged 1");
  // The older copy may move to `.bak1` only once the new one is complete. Shifting first would
  // leave a gap at `.bak` after a failure.
  EXPECT_FALSE(std::filesystem::exists(DataFolder::PathOf("file0.dat.bak1")));
  // Temporary files carry ".new" in their names; none may remain after the failed write.
  for (const auto& f : std::filesystem::directory_iterator(DataFolder::Path()))
    EXPECT_EQ(f.path().filename().string().find(".new"), std::string::npos) << f.path();
  EXPECT_TRUE(Log::Contains("Could not keep a copy of file0.dat as file0.dat.bak"));
  EXPECT_TRUE(Log::Contains("No space left on device"));
}

// A slot whose area does not exist (a lost member, a renamed area) plays from the start of
// its hero's chapter, and its row says so.
TEST_F(TitleTest, ASlotNamingNoAreaStartsAtItsHerosChapterStart) {
  WriteSlot(0, 7, 20, "NoSuchArea");
  // This slot has the same story but keeps the default area, so it shows that the note about the
  // chapter start is added only for the missing area.
  WriteSlot(1, 7);
  ShowTitle();
  EXPECT_EQ(Story(1), "Obtained Key Of Zeth! (from the chapter start)");
  EXPECT_EQ(Story(2), "Obtained Key Of Zeth!");
  Press(Find("FileMenu/Slot1/Play1"));
  EXPECT_TRUE(Log::Contains("Slot 0 names the area \"NoSuchArea\", which does not exist; starting at Halvik_House1"));
  EXPECT_EQ(GameDataHolder::instance.nessaStats.currentScene, "Halvik_House1");
  // The area name in the record is corrected at once, but the scene change needs some frames to
  // finish.
  Step(3);
  EXPECT_EQ(SceneManager::ActiveSceneName(), "Halvik_House1");

}

TEST_F(TitleTest, ACorwinSlotNamingNoAreaStartsAtHisChapterStart) {
  // The start depends on the current hero: Nessa's slot falls back to Halvik_House1, this one to
  // CastleValdric1, and the corrected name goes into `corwinStats`.
  GameDataHolder::instance.currentHero = 1;  // Corwin, whose new record names the area "0"
  GameDataHolder::SaveFile(1);
  // Resets the record in memory after saving, so that hero 1 can come only from the slot file when
  // the row is pressed.
  GameDataHolder::NewFile();
  ShowTitle();
  Press(Find("FileMenu/Slot2/Play2"));
  EXPECT_TRUE(Log::Contains("Slot 1 names the area \"0\", which does not exist; starting at CastleValdric1"));
  EXPECT_EQ(GameDataHolder::instance.corwinStats.currentScene, "CastleValdric1");
  Step(3);
  EXPECT_EQ(SceneManager::ActiveSceneName(), "CastleValdric1");
}

// The slot number travels from the row to the question through the static
// `Title_ConfirmDelete::fileID`: Delete1 sets it to 0, and Yes deletes that slot. Both answers
// lead back to the list with the focus on Play1.
TEST_F(TitleTest, DeletingAsksFirstThenEmptiesTheSlotAndReturnsToTheList) {
  WriteSlot(0, 3);
  ShowTitle();
  EXPECT_EQ(Story(1), "Nessa leaves Liora!");
  Press(Find("FileMenu/Slot1/Delete1"));
  EXPECT_EQ(Title_ConfirmDelete::fileID, 0);
  EXPECT_FALSE(Find("FileMenu")->activeSelf());
  EXPECT_TRUE(Find("ConfirmDelete")->activeSelf());
  // The question takes the focus a moment after it opens, so the check waits in real time.
  RealSeconds(0.2f);
  EXPECT_EQ(Selected(), "No");  // the safe answer holds the focus
  Submit();
  EXPECT_TRUE(GameDataHolder::SlotExists(0));
  EXPECT_TRUE(Find("FileMenu")->activeSelf());
  EXPECT_EQ(Selected(), "Play1");

  Press(Find("FileMenu/Slot1/Delete1"));
  Press(Find("ConfirmDelete/Yes"));
  EXPECT_FALSE(GameDataHolder::SlotExists(0));
  EXPECT_TRUE(Find("FileMenu")->activeSelf());
  EXPECT_FALSE(Find("ConfirmDelete")->activeSelf());
  EXPECT_EQ(Story(1), "Empty file");
  EXPECT_EQ(Selected(), "Play1");

  // A slot with no file: nothing to delete, back to the list all the same.
  Press(Find("FileMenu/Slot2/Delete2"));
  Press(Find("ConfirmDelete/Yes"));
  EXPECT_TRUE(Find("FileMenu")->activeSelf());
}

TEST_F(TitleTest, TheKeyboardAloneMovesDownTheSlotsAndPlaysOne) {
  WriteSlot(1, 9, 20, "EndOfBeta");
  ShowTitle();
  EXPECT_EQ(Selected(), "Play1");
  Navigate(0, -1);
  EXPECT_EQ(Selected(), "Play2");
  Navigate(1, 0);
  EXPECT_EQ(Selected(), "Delete2");
  // Moves back from Delete2 to Play2; submitting without this step would open the delete question
  // and not play the slot.
  Navigate(-1, 0);
  Submit();
  EXPECT_EQ(GameDataHolder::fileID, 1);
  EXPECT_EQ(SceneManager::ActiveSceneName(), "EndOfBeta");
}

TEST_F(TitleTest, CreditsPagesSplitAtStarsAndWrapAround) {
  struct Case {
    const char* text;
    std::vector<std::string> pages;
  };
  const Case cases[] = {
      {"one*two*three", {"one", "two", "three"}},
      {"no stars at all", {"no stars at all"}},
      {"a**b", {"a", "", "b"}},
      {"*", {"", ""}},
  };
  // Each star ends a page, so n stars always give n + 1 pages, and empty ones are kept: "a**b" has
  // an empty page between its two letters.
  for (const Case& c : cases) EXPECT_EQ(Title_Credits::SplitPages(c.text), c.pages) << c.text;

  Entity* e = Engine::CreateEntity("Credits");
  // The entity stays inactive while its fields are set, because `Title_Credits` prepares its pages
  // when it is shown. Activated earlier, it would run without a label or text.
  e->SetActive(false);
  auto* credits = e->AddComponent<Title_Credits>();
  auto* label = Engine::CreateEntity("Content", e)->AddComponent<Label>();
  credits->creditsContent = label;
  credits->creditsTxt.text = "one*two*three";
  e->SetActive(true);
  EXPECT_EQ(label->text, "one");
  // With three pages, one step back from page 0 wraps to page 2, and one step forward from there
  // wraps to 0.
  credits->OffsetPage(-1);
  EXPECT_EQ(credits->pageID(), 2);
  EXPECT_EQ(label->text, "three");
  credits->OffsetPage(1);
  EXPECT_EQ(label->text, "one");
  // Leaves the credits on page 2 before hiding them, so that the 0 found after showing them again
  // proves a reset.
  credits->OffsetPage(2);
  e->SetActive(false);
  e->SetActive(true);  // every showing starts at the first page
  EXPECT_EQ(credits->pageID(), 0);
}

TEST_F(TitleTest, TheCreditsPanelShowsTheCreditsFileAndPagesWithTheButtons) {
  ShowTitle();
  Press(Find("FileMenu/Bar/Credits"));
  EXPECT_TRUE(Find("CreditsMenu")->activeSelf());
  EXPECT_FALSE(Find("FileMenu")->activeSelf());
  EXPECT_EQ(Selected(), "Next");
  const auto* credits = Find("CreditsMenu")->GetComponent<Title_Credits>();
  // With at least three pages, page 1 and the last page differ, so the wrap below cannot be
  // mistaken for a single step.
  ASSERT_GE(credits->divides().size(), 3u);
  EXPECT_NE(Text(title, "CreditsMenu/Content").find("HALVIK"), std::string::npos);
  Submit();
  EXPECT_EQ(credits->pageID(), 1);
  EXPECT_NE(Text(title, "CreditsMenu/Content").find("Box2D"), std::string::npos);
  // The first press goes from page 1 to 0 and the second wraps from 0 to the last page.
  Press(Find("CreditsMenu/Previous"));
  Press(Find("CreditsMenu/Previous"));
  EXPECT_EQ(credits->pageID(), int(credits->divides().size()) - 1);
  Press(Find("CreditsMenu/Back"));
  EXPECT_TRUE(Find("FileMenu")->activeSelf());
  EXPECT_EQ(Selected(), "Play1");
}

// Play-through state lives in a root entity with the player below it and in static values. Showing
// the title must clear both kinds, or the next game would start with an old hero, slowed time or a
// locked pause menu.
TEST_F(TitleTest, TheTitleEndsThePlayThroughItComesBackFrom) {
  Entity* root = Engine::CreateEntity("BoilerRoot");
  root->AddComponent<BoilerRoot>();
  Engine::CreateEntity("Player", root)->tag = "Player";
  Step();
  Time::timeScale = 1.0f / 360.0f;
  PauseMenu::lockPauseMenu = true;
  // A `Ref` tests false once its entity is destroyed, while the plain `root` pointer would be left
  // dangling and could not be checked.
  Ref<Entity> kept = root;
  ShowTitle();
  Step();
  EXPECT_FALSE(kept);
  EXPECT_EQ(Engine::FindWithTag("Player"), nullptr);
  EXPECT_FLOAT_EQ(Time::timeScale, 1.0f);
  EXPECT_FALSE(PauseMenu::lockPauseMenu);
}

// The end scene also removes the play-through's root, and its button leads to the title without
// waiting for the credits to roll through.
TEST_F(TitleTest, TheEndSceneRemovesTheRootAndLeadsBackToTheTitle) {
  Entity* root = Engine::CreateEntity("BoilerRoot");
  root->AddComponent<BoilerRoot>();
  Ref<Entity> kept = root;
  Step();
  Entity* end = Make("MenuEndOfBeta");
  Step(2);
  EXPECT_FALSE(kept);
  RealSeconds(0.2f);
  EXPECT_EQ(Selected(), "ReturnToTitle");
  Submit();
  EXPECT_EQ(SceneManager::ActiveSceneName(), "Title");
  (void)end;
}

TEST_F(TitleTest, TheEndSceneClosesTheStoryRollsTheTitlesCreditsAndReturnsToTheTitle) {
  ShowTitle();
  // The text is copied out before the title is destroyed, as it is compared much later with the
  // text the end scene rolls.
  const std::string titleCredits = title->Find("CreditsMenu")->GetComponent<Title_Credits>()->creditsTxt.text;
  Engine::Destroy(title);
  Step();
  Ref<Entity> end = Make("MenuEndOfBeta");
  auto* scene = end->GetComponent<EndOfBeta>();
  Step(2);
  EXPECT_EQ(scene->phase(), EndOfBeta::PHASE::Epilogue);
  EXPECT_TRUE(end->Find("Epilogue")->activeInHierarchy());
  EXPECT_NE(Text(end.get(), "Epilogue/Text").find("Queen Elswyth"), std::string::npos) << "the story's own last words";
  EXPECT_EQ(Text(end.get(), "Epilogue/Text").find("continued"), std::string::npos);
  EXPECT_FALSE(end->Find("Credits")->activeInHierarchy());

  // Stops a tenth of a second short of the change, which shows that the epilogue does not end
  // early.
  RealSeconds(scene->epilogueSeconds - 0.1f);
  EXPECT_EQ(scene->phase(), EndOfBeta::PHASE::Epilogue) << "the words stay their time";
  // Steps frame by frame over the change and stops at the first frame of the credits, so their
  // starting position can be measured below. The limit of 12 frames turns a missing change into a
  // failed assertion and not an endless loop.
  for (int frame = 0; frame < 12 && scene->phase() == EndOfBeta::PHASE::Epilogue; ++frame) Step();
  ASSERT_EQ(scene->phase(), EndOfBeta::PHASE::Credits);
  EXPECT_TRUE(Log::Contains("Credits roll"));
  EXPECT_FALSE(end->Find("Epilogue")->activeInHierarchy());
  auto* rolling = end->Find("Credits")->GetComponent<RectTransform>();
  ASSERT_TRUE(rolling->entity().activeInHierarchy());
  EXPECT_EQ(scene->creditsTxt.text, titleCredits) << "the credits of the title's panel";
  const std::string rolled = Text(end.get(), "Credits");
  for (const std::string& page : Title_Credits::SplitPages(titleCredits))
    EXPECT_NE(rolled.find(page), std::string::npos) << "every page rolls: " << page;
  // Canvas y grows upwards, so a top edge at or near 0 means that the whole roll is still below
  // the screen.
  EXPECT_LE(rolling->canvasRect().max.y, 1.0f) << "the roll starts below the screen";
  RealSeconds(3);
  const UIRect risen = rolling->canvasRect();
  EXPECT_GT(risen.max.y, 100.0f) << "and rises into view";
  EXPECT_EQ(SceneManager::ActiveSceneName(), "") << "no scene change while it rolls";

  // To leave the screen, the roll must climb the 720 units of the canvas plus its own height. A
  // roll 1000 high at speed 50 would need 1720 / 50 = 34.4 s, and one second is added as a margin.
  RealSeconds((720 + risen.size().y) / scene->rollSpeed + 1);
  EXPECT_TRUE(Log::Contains("Credits done"));
  EXPECT_EQ(SceneManager::ActiveSceneName(), "Title");
}

TEST_F(TitleTest, EveryButtonStaysWholeOnScreenWhenTheWindowChanges) {
  ShowTitle();
  for (glm::ivec2 size : {glm::ivec2{1280, 720}, glm::ivec2{800, 600}, glm::ivec2{1024, 768}, glm::ivec2{2560, 1080}}) {
    // Starting the graphics again at another size stands for a resized window; the step after it
    // lets the layout follow before the buttons are measured. The sizes range from narrow 4:3 to
    // very wide, as different shapes push different edges.
    Graphics::Shutdown();
    std::string error;
    ASSERT_TRUE(Graphics::Init(GraphicsConfig{.headless = true, .width = size.x, .height = size.y}, &error));
    Step();
    for (Button* b : title->GetComponentsInChildren<Button>()) {
      const UIRect r = b->ScreenRect();
      EXPECT_GE(r.min.x, 0) << b->entity().name << " at " << size.x << "x" << size.y;
      EXPECT_GE(r.min.y, 0) << b->entity().name << " at " << size.x << "x" << size.y;
      EXPECT_LE(r.max.x, float(size.x)) << b->entity().name;
      EXPECT_LE(r.max.y, float(size.y)) << b->entity().name;
      EXPECT_GE(r.size().y, 30.0f) << b->entity().name << " at " << size.x << "x" << size.y;  // big enough to read and hit
    }
  }
}

// A stand-in for a browser's downloads and file picker.
struct Exchange {
  std::vector<std::pair<std::string, std::string>> offered;  // name, bytes
  int requests = 0;
  // The size limit the game passed with its last request, which lets a test check that the picker
  // is told about it.
  size_t maxBytes = 0;
  // Installs one callback that records files offered for download and one that only counts
  // requests. No file arrives by itself: a test hands one over with `FileExchange::Deliver`. Both
  // callbacks hold `this`, so the object must outlive their use, and it must exist before
  // `ShowTitle` for the buttons to appear.
  Exchange() {
    FileExchange::SetBackend({[this](const std::string& name, const std::string& bytes) { offered.emplace_back(name, bytes); },
                              [this](size_t most) {
                                ++requests;
                                maxBytes = most;
                              }});
  }
};

TEST_F(TitleTest, ExportAndImportShowOnlyWhereThePlatformPassesFiles) {
  ShowTitle();
  for (int row = 1; row <= 3; ++row) {
    EXPECT_FALSE(Find(RowPath(row, "Export").c_str())->activeSelf()) << row;
    EXPECT_FALSE(Find(RowPath(row, "Import").c_str())->activeSelf()) << row;
    EXPECT_TRUE(Find(RowPath(row, "Delete").c_str())->activeSelf()) << row;
  }
  EXPECT_TRUE(Find("FileMenu/Bar/Quit")->activeSelf()) << "the desktop program can quit";
  // The title decides which buttons to show when it starts, so it has to be built anew after the
  // exchange is installed.
  Engine::DestroyImmediate(title);
  Exchange exchange;
  ShowTitle();
  for (int row = 1; row <= 3; ++row) {
    EXPECT_TRUE(Find(RowPath(row, "Export").c_str())->activeSelf()) << row;
    EXPECT_TRUE(Find(RowPath(row, "Import").c_str())->activeSelf()) << row;
  }
}

// Exported from one slot, imported into another that held a game: the record arrives whole,
// the row shows it, the game it replaced is kept, and what is being played stays as it was.
TEST_F(TitleTest, AnExportedSlotImportsIntoAnotherAndTheReplacedGameIsKept) {
  Exchange exchange;
  WriteSlot(0, 7, 555);
  WriteSlot(1, 3, 20);
  const std::string replaced = ReadAll(GameDataHolder::SlotPath(1));
  ShowTitle();
  // Marks the game in memory; an import changes a slot file and must not touch what is being
  // played.
  GameDataHolder::instance.nessaStats.gold = 4321;
  Press(Find(RowPath(1, "Export").c_str()));
  ASSERT_EQ(exchange.offered.size(), 1u);
  EXPECT_EQ(exchange.offered[0].first, "file0.dat");
  EXPECT_EQ(exchange.offered[0].second, ReadAll(GameDataHolder::SlotPath(0)));
  EXPECT_EQ(Text(title, "FileMenu/Notice"), "Exported File 1 as file0.dat");

  Press(Find(RowPath(2, "Import").c_str()));
  EXPECT_EQ(exchange.requests, 1);
  EXPECT_EQ(exchange.maxBytes, Title_Files::kMaxImportBytes);
  // The choice of a file comes later than the request, so the slot must stay unchanged for as long
  // as none has arrived.
  Step(5);
  EXPECT_EQ(ReadAll(GameDataHolder::SlotPath(1)), replaced) << "nothing changes until a file is chosen";
  // The three parts are the file's name, its bytes and an error text; an empty error means that
  // the file was read.
  FileExchange::Deliver({"my save.dat", exchange.offered[0].second, ""});
  Step();
  EXPECT_EQ(GameDataHolder::ReadSlot(1), GameDataHolder::ReadSlot(0));
  EXPECT_EQ(Story(2), "Obtained Key Of Zeth!");
  EXPECT_EQ(Text(title, "FileMenu/Notice"), "Imported my save.dat into File 2");
  EXPECT_EQ(ReadAll(DataFolder::PathOf("file1.dat.bak")), replaced);
  EXPECT_EQ(GameDataHolder::instance.nessaStats.gold, 4321);
  // The request was used up by the first delivery. Had this one been imported too, the game in
  // slot 1 would have been backed up again and the first backup moved to `file1.dat.bak1`.
  FileExchange::Deliver({"again.dat", exchange.offered[0].second, ""});
  Step();
  EXPECT_FALSE(std::filesystem::exists(DataFolder::PathOf("file1.dat.bak1"))) << "a file no import asked for is ignored";
}

// A file that is not a game is refused with a message, and neither a slot holding a game nor
// an empty one is touched.
TEST_F(TitleTest, AnImportThatIsNoGameIsRefusedAndTheSlotKept) {
  struct Case {
    const char* what;
    ChosenFile file;
    const char* says;
    bool writeFails = false;
  };
  std::string good;
  {
    // Makes the bytes of a valid record with story 5, which serve as the game to protect, as the
    // source of the damaged variants and as the good file whose write fails.
    WriteSlot(2, 5);
    good = ReadAll(GameDataHolder::SlotPath(2));
  }
  const Case cases[] = {
      {"not JSON", {"photo.jpg", "\xff\xd8\xff\xe0 JFIF", ""}, "photo.jpg:1:1: not valid JSON"},
      {"cut short", {"cut.dat", good.substr(0, good.size() / 2), ""}, "cut.dat:1:"},
      {"JSON but no record", {"list.dat", "[1, 2, 3]", ""}, "list.dat"},
      {"a member of the wrong type", {"wrong.dat", "{\"nessaStats\": \"strong\"}", ""}, "wrong.dat"},
      {"empty", {"empty.dat", "", ""}, "empty.dat"},
      {"a NUL inside", {"nul.dat", good.substr(0, 10) + std::string(1, '\0') + good.substr(10), ""}, "nul.dat"},
      {"too large for the picker", {"movie.mp4", "", "90000000 bytes, more than 1048576"}, "movie.mp4 is not imported: 90000000 bytes"},
      {"too large", {"big.dat", std::string(Title_Files::kMaxImportBytes + 1, ' '), ""}, "more than a save can be"},
      {"the write fails", {"fine.dat", good, ""}, "No space left on device", true},
  };
  Exchange exchange;
  ShowTitle();
  auto* files = Find("FileMenu")->GetComponent<Title_Files>();
  for (const Case& c : cases) {
    // Slot 1 has no file and slot 2 holds the good record. A refused import must neither create
    // the first nor change the second, whichever of the two was the target.
    for (int slot : {1, 2}) {  // empty, then holding a game
      SCOPED_TRACE(std::string(c.what) + ", slot " + std::to_string(slot));
      ClearDataFolder();
      WriteSlotText(2, good);
      // Fails the write of the slot but lets a backup through, so the refusal comes at the last
      // step, after the file has passed its checks.
      if (c.writeFails)
        files::beforeRename = [](const std::filesystem::path& temp) {
          if (temp.string().find("file") != std::string::npos && temp.string().find(".bak") == std::string::npos)
            throw FileError(temp.string() + ": No space left on device");
        };
      // Makes the request first, since a delivery that nobody asked for is ignored and would
      // produce no message.
      files->ImportFile(slot);
      FileExchange::Deliver(c.file);
      Step();
      files::beforeRename = nullptr;
      const std::string notice = Text(title, "FileMenu/Notice");
      // The notice has three parts checked here: the refusal, the cause, and the row that stays
      // unchanged, which for slot 1 reads "File 2".
      EXPECT_NE(notice.find(" is not imported: "), std::string::npos) << notice;
      EXPECT_NE(notice.find(c.says), std::string::npos) << notice;
      EXPECT_NE(notice.find("File " + std::to_string(slot + 1) + " is unchanged"), std::string::npos) << notice;
      EXPECT_EQ(ReadAll(GameDataHolder::SlotPath(2)), good);
      EXPECT_FALSE(GameDataHolder::SlotExists(1));
      EXPECT_EQ(Story(3), "The Goblin's Castle");
    }
  }
}

TEST_F(TitleTest, OnlyASlotThatLoadsIsExported) {
  Exchange exchange;
  WriteSlotText(1, "{\"nessaStats\": ");
  ShowTitle();
  // Reading the damaged slot reports a data error, which must not end the test. Slot 0 has no file
  // and slot 1 has a broken one, so the two presses give two different messages, and neither
  // offers a file.
  Log::SetDataErrorsFatal(false);
  Press(Find(RowPath(1, "Export").c_str()));
  EXPECT_EQ(Text(title, "FileMenu/Notice"), "File 1 is empty: there is nothing to export");
  Press(Find(RowPath(2, "Export").c_str()));
  Log::SetDataErrorsFatal(true);
  EXPECT_NE(Text(title, "FileMenu/Notice").find("File 2 cannot be read, so it is not exported: "), std::string::npos);
  EXPECT_TRUE(exchange.offered.empty());
}

// On a phone every title choice is a tap on its button; the joystick and buttons of play
// would cover some of them. They come back when the title goes.
TEST_F(TitleTest, TheOnScreenControlsHideWhileTheTitleIsShown) {
  Input::SetMobile(true);
  ASSERT_TRUE(OnScreenControls::IsShown());
  ShowTitle();
  EXPECT_FALSE(OnScreenControls::IsShown());
  // The controls come back when the title is destroyed, and the step lets that take effect before
  // the check.
  Engine::Destroy(title);
  Step();
  EXPECT_TRUE(OnScreenControls::IsShown());
  Input::SetMobile(false);
}

TEST_F(TitleTest, QuitEndsTheApplication) {
  ShowTitle();
  Press(Find("FileMenu/Bar/Quit"));
  // Quitting only sets a request for the main loop to act on, so the test process goes on and can
  // check it.
  EXPECT_TRUE(Engine::quitRequested());
}

}  // namespace
}  // namespace halvik::test
