// The title: the slot list and its errors, playing and deleting slots (with the copy of a
// damaged slot), credits paging, the start that ends a play-through, and the end scene.
#include "MenuTestSupport.h"
#include "platform/core/Time.h"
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

class TitleTest : public MenuFixture {
 protected:
  Entity* ShowTitle() {
    title = Make("TitleCanvas");
    Step();
    return title;
  }
  std::string Story(int row) { return Text(title, ("FileMenu/Play" + std::to_string(row) + "/Story").c_str()); }
  std::string Caption(int row) { return Text(title, ("FileMenu/Play" + std::to_string(row) + "/Caption").c_str()); }
  Entity* Find(const char* path) { return title->Find(path); }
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
    ClearDataFolder();
    if (c.text.empty()) WriteSlot(1, c.story);
    else WriteSlotText(1, c.text);
    GameDataHolder::instance.nessaStats.gold = 4321;
    EXPECT_EQ(Title_Files::StoryTitleOf(1), c.shown);
    EXPECT_EQ(GameDataHolder::instance.nessaStats.gold, 4321);  // listing leaves the record alone
  }
  ClearDataFolder();
  WriteSlot(0, 7);
  WriteSlotText(2, "garbage");
  ShowTitle();
  EXPECT_EQ(Story(1), "Obtained Key Of Zeth!");
  EXPECT_EQ(Story(2), "Empty file");
  EXPECT_EQ(Story(3), "Empty file");
}

TEST_F(TitleTest, PlayingAnEmptySlotWritesANewRecordAndEntersTheFirstArea) {
  ShowTitle();
  GameDataHolder::instance.nessaStats.gold = 999;  // left from listing or earlier play
  Press(Find("FileMenu/Play3"));
  EXPECT_EQ(GameDataHolder::fileID, 2);
  ASSERT_TRUE(GameDataHolder::SlotExists(2));
  EXPECT_EQ(GameDataHolder::ReadSlot(2), GameData());
  EXPECT_EQ(GameDataHolder::instance, GameData());
  EXPECT_FALSE(std::filesystem::exists(DataFolder::PathOf("file2.dat.bak")));
  EXPECT_TRUE(Log::Contains("Scene loaded: Halvik_House1") || SceneManager::ActiveSceneName() == "Halvik_House1");
}

TEST_F(TitleTest, PlayingASavedSlotLoadsItsRecordAndItsArea) {
  WriteSlot(1, 4, 321, "EndOfBeta");
  ShowTitle();
  EXPECT_EQ(Story(2), "King Valdric departs!");
  Press(Find("FileMenu/Play2"));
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
  Log::SetDataErrorsFatal(false);
  title->Find("FileMenu")->GetComponent<Title_Files>()->PlayFile(0);
  Log::SetDataErrorsFatal(true);
  EXPECT_EQ(ReadAll(GameDataHolder::SlotPath(0)), damaged);
  EXPECT_TRUE(Log::Contains("Could not keep a copy of file0.dat"));
  EXPECT_EQ(GameDataHolder::instance, GameData());  // the new game is played all the same
}

TEST_F(TitleTest, CancelGoesBackToTheSlotsFromTheCreditsAndTheDeleteQuestion) {
  WriteSlot(0, 3);
  ShowTitle();
  auto cancel = [] {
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
  Press(Find("FileMenu/Delete1"));
  ASSERT_TRUE(Find("ConfirmDelete")->activeSelf());
  cancel();
  EXPECT_TRUE(Find("FileMenu")->activeSelf());
  EXPECT_TRUE(GameDataHolder::SlotExists(0)) << "backing out deletes nothing";
}

TEST_F(TitleTest, BackupsOfADamagedSlotKeepTheLastThree) {
  ShowTitle();
  auto* files = title->Find("FileMenu")->GetComponent<Title_Files>();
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
  files::beforeRename = [](const std::filesystem::path& temp) {
    if (temp.string().find(".bak") != std::string::npos) throw FileError(temp.string() + ": No space left on device");
  };
  Log::SetDataErrorsFatal(false);
  files->PlayFile(0);
  Log::SetDataErrorsFatal(true);
  files::beforeRename = nullptr;
  EXPECT_EQ(ReadAll(GameDataHolder::SlotPath(0)), "damaged 2");
  EXPECT_EQ(ReadAll(DataFolder::PathOf("file0.dat.bak")), "damaged 1");
  EXPECT_FALSE(std::filesystem::exists(DataFolder::PathOf("file0.dat.bak1")));
  for (const auto& f : std::filesystem::directory_iterator(DataFolder::Path()))
    EXPECT_EQ(f.path().filename().string().find(".new"), std::string::npos) << f.path();
  EXPECT_TRUE(Log::Contains("Could not keep a copy of file0.dat as file0.dat.bak"));
  EXPECT_TRUE(Log::Contains("No space left on device"));
}

// A slot whose area does not exist (a lost member, a renamed area) plays from the start of
// its hero's chapter, and its row says so.
TEST_F(TitleTest, ASlotNamingNoAreaStartsAtItsHerosChapterStart) {
  WriteSlot(0, 7, 20, "NoSuchArea");
  WriteSlot(1, 7);
  ShowTitle();
  EXPECT_EQ(Story(1), "Obtained Key Of Zeth! (from the chapter start)");
  EXPECT_EQ(Story(2), "Obtained Key Of Zeth!");
  Press(Find("FileMenu/Play1"));
  EXPECT_TRUE(Log::Contains("Slot 0 names the area \"NoSuchArea\", which does not exist; starting at Halvik_House1"));
  EXPECT_EQ(GameDataHolder::instance.nessaStats.currentScene, "Halvik_House1");
  Step(3);
  EXPECT_EQ(SceneManager::ActiveSceneName(), "Halvik_House1");

}

TEST_F(TitleTest, ACorwinSlotNamingNoAreaStartsAtHisChapterStart) {
  GameDataHolder::instance.currentHero = 1;  // Corwin, whose new record names the area "0"
  GameDataHolder::SaveFile(1);
  GameDataHolder::NewFile();
  ShowTitle();
  Press(Find("FileMenu/Play2"));
  EXPECT_TRUE(Log::Contains("Slot 1 names the area \"0\", which does not exist; starting at CastleValdric1"));
  EXPECT_EQ(GameDataHolder::instance.corwinStats.currentScene, "CastleValdric1");
  Step(3);
  EXPECT_EQ(SceneManager::ActiveSceneName(), "CastleValdric1");
}

TEST_F(TitleTest, DeletingAsksFirstThenEmptiesTheSlotAndReturnsToTheList) {
  WriteSlot(0, 3);
  ShowTitle();
  EXPECT_EQ(Story(1), "Nessa leaves Liora!");
  Press(Find("FileMenu/Delete1"));
  EXPECT_EQ(Title_ConfirmDelete::fileID, 0);
  EXPECT_FALSE(Find("FileMenu")->activeSelf());
  EXPECT_TRUE(Find("ConfirmDelete")->activeSelf());
  RealSeconds(0.2f);
  EXPECT_EQ(Selected(), "No");  // the safe answer holds the focus
  Submit();
  EXPECT_TRUE(GameDataHolder::SlotExists(0));
  EXPECT_TRUE(Find("FileMenu")->activeSelf());
  EXPECT_EQ(Selected(), "Play1");

  Press(Find("FileMenu/Delete1"));
  Press(Find("ConfirmDelete/Yes"));
  EXPECT_FALSE(GameDataHolder::SlotExists(0));
  EXPECT_TRUE(Find("FileMenu")->activeSelf());
  EXPECT_FALSE(Find("ConfirmDelete")->activeSelf());
  EXPECT_EQ(Story(1), "Empty file");
  EXPECT_EQ(Selected(), "Play1");

  // A slot with no file: nothing to delete, back to the list all the same.
  Press(Find("FileMenu/Delete2"));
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
  for (const Case& c : cases) EXPECT_EQ(Title_Credits::SplitPages(c.text), c.pages) << c.text;

  Entity* e = Engine::CreateEntity("Credits");
  e->SetActive(false);
  auto* credits = e->AddComponent<Title_Credits>();
  auto* label = Engine::CreateEntity("Content", e)->AddComponent<Label>();
  credits->creditsContent = label;
  credits->creditsTxt.text = "one*two*three";
  e->SetActive(true);
  EXPECT_EQ(label->text, "one");
  credits->OffsetPage(-1);
  EXPECT_EQ(credits->pageID(), 2);
  EXPECT_EQ(label->text, "three");
  credits->OffsetPage(1);
  EXPECT_EQ(label->text, "one");
  credits->OffsetPage(2);
  e->SetActive(false);
  e->SetActive(true);  // every showing starts at the first page
  EXPECT_EQ(credits->pageID(), 0);
}

TEST_F(TitleTest, TheCreditsPanelShowsTheCreditsFileAndPagesWithTheButtons) {
  ShowTitle();
  Press(Find("FileMenu/Credits"));
  EXPECT_TRUE(Find("CreditsMenu")->activeSelf());
  EXPECT_FALSE(Find("FileMenu")->activeSelf());
  EXPECT_EQ(Selected(), "Next");
  const auto* credits = Find("CreditsMenu")->GetComponent<Title_Credits>();
  ASSERT_GE(credits->divides().size(), 3u);
  EXPECT_NE(Text(title, "CreditsMenu/Content").find("HALVIK"), std::string::npos);
  Submit();
  EXPECT_EQ(credits->pageID(), 1);
  EXPECT_NE(Text(title, "CreditsMenu/Content").find("Box2D"), std::string::npos);
  Press(Find("CreditsMenu/Previous"));
  Press(Find("CreditsMenu/Previous"));
  EXPECT_EQ(credits->pageID(), int(credits->divides().size()) - 1);
  Press(Find("CreditsMenu/Back"));
  EXPECT_TRUE(Find("FileMenu")->activeSelf());
  EXPECT_EQ(Selected(), "Play1");
}

TEST_F(TitleTest, TheTitleEndsThePlayThroughItComesBackFrom) {
  Entity* root = Engine::CreateEntity("BoilerRoot");
  root->AddComponent<BoilerRoot>();
  Engine::CreateEntity("Player", root)->tag = "Player";
  Step();
  Time::timeScale = 1.0f / 360.0f;
  PauseMenu::lockPauseMenu = true;
  Ref<Entity> kept = root;
  ShowTitle();
  Step();
  EXPECT_FALSE(kept);
  EXPECT_EQ(Engine::FindWithTag("Player"), nullptr);
  EXPECT_FLOAT_EQ(Time::timeScale, 1.0f);
  EXPECT_FALSE(PauseMenu::lockPauseMenu);
}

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

  RealSeconds(scene->epilogueSeconds - 0.1f);
  EXPECT_EQ(scene->phase(), EndOfBeta::PHASE::Epilogue) << "the words stay their time";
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
  EXPECT_LE(rolling->canvasRect().max.y, 1.0f) << "the roll starts below the screen";
  RealSeconds(3);
  const UIRect risen = rolling->canvasRect();
  EXPECT_GT(risen.max.y, 100.0f) << "and rises into view";
  EXPECT_EQ(SceneManager::ActiveSceneName(), "") << "no scene change while it rolls";

  RealSeconds((720 + risen.size().y) / scene->rollSpeed + 1);
  EXPECT_TRUE(Log::Contains("Credits done"));
  EXPECT_EQ(SceneManager::ActiveSceneName(), "Title");
}

TEST_F(TitleTest, EveryButtonStaysWholeOnScreenWhenTheWindowChanges) {
  ShowTitle();
  for (glm::ivec2 size : {glm::ivec2{1280, 720}, glm::ivec2{800, 600}, glm::ivec2{1024, 768}, glm::ivec2{2560, 1080}}) {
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

TEST_F(TitleTest, QuitEndsTheApplication) {
  ShowTitle();
  Press(Find("FileMenu/Quit"));
  EXPECT_TRUE(Engine::quitRequested());
}

}  // namespace
}  // namespace halvik::test
