// The real game binary on the real assets with the input scripts in scripts/: a new game from
// the title through the pause menu and the equipment screen back to the title, and the test
// shop, the world-map save and the slot it leaves. Their screenshots go to the run's folder.
#include "platform/core/Files.h"
#include "state/GameDataHolder.h"
#include "state/SaveFormat.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace halvik {
namespace {

namespace fs = std::filesystem;

class ScriptedRunTest : public ::testing::Test {
 protected:
  void SetUp() override {
    exe_ = fs::path(HALVIK_BINARY_DIR) / "halvik";
    if (!fs::exists(exe_)) GTEST_SKIP() << "build the halvik target first: " << exe_;
    dir_ = fs::temp_directory_path() / ("halvik-menus-" + std::to_string(::getpid()) + "-" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_ / "data");
  }
  void TearDown() override {
    std::error_code ec;
    if (!HasFailure() && !dir_.empty()) fs::remove_all(dir_, ec);
  }
  // Runs a script of tests/menus/scripts with its screenshots in the run's folder; the log text.
  std::string Run(const std::string& script, const std::string& args, int* status) {
    std::string text = files::ReadText(fs::path(HALVIK_SOURCE_DIR) / "tests/menus/scripts" / script);
    for (size_t at; (at = text.find("SHOTS")) != std::string::npos;) text.replace(at, 5, dir_.string());
    files::WriteTextAtomic(dir_ / script, text);
    const std::string cmd = "timeout 120 '" + exe_.string() + "' --headless --seed 7 --log - --strict --extra-assets '" HALVIK_TEST_ASSETS "' " + args +
                            " --script '" + (dir_ / script).string() + "' --data-dir '" + (dir_ / "data").string() +
                            "' >'" + (dir_ / "log.txt").string() + "' 2>&1";
    const int raw = std::system(cmd.c_str());
    *status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    std::string log;
    files::ReadText(dir_ / "log.txt", log);
    return log;
  }
  GameData Slot(int n) {
    std::vector<std::string> repairs;
    return SaveFormat::ReadFile(dir_ / "data" / GameDataHolder::SlotFileName(n), repairs);
  }
  void ExpectShots(std::initializer_list<const char*> names) {
    for (const char* n : names) {
      ASSERT_TRUE(fs::exists(dir_ / n)) << n;
      EXPECT_GT(fs::file_size(dir_ / n), 1000u) << n;
    }
  }
  static bool Has(const std::string& log, const std::string& text) { return log.find(text) != std::string::npos; }

  fs::path exe_, dir_;
};

TEST_F(ScriptedRunTest, ANewGameOpensThePauseMenuEquipsAndQuitsToItsListedSlot) {
  int status = 0;
  const std::string log = Run("NewGamePauseEquip.script", "", &status);
  ASSERT_EQ(status, 0) << log;
  EXPECT_TRUE(Has(log, "Saved file0.dat")) << log;  // the new slot is written at once
  EXPECT_TRUE(Has(log, "Scene loaded: Halvik_House1"));
  EXPECT_TRUE(Has(log, "Item IDS: 0,-1"));  // the equipment screen opened on the new hero
  EXPECT_TRUE(Has(log, "Item IDS: 0,1"));   // Oren's gift went to the right hand
  EXPECT_TRUE(Has(log, "Init pool"));
  EXPECT_TRUE(Has(log, "Scene loaded: Title"));
  EXPECT_FALSE(Has(log, "left lines")) << log;
  const GameData slot = Slot(0);
  EXPECT_EQ(slot.gameVars[0], 0);  // listed as "Well, well, well!"
  ExpectShots({"r1_title.png", "r1_house.png", "r1_pause.png", "r1_equip_list.png", "r1_equip.png", "r1_quit.png",
               "r1_title_after.png"});
}

TEST_F(ScriptedRunTest, TheShopSellsAndTheWorldMapSaveIsListedOnTheTitle) {
  int status = 0;
  const std::string log = Run("ShopAndSave.script", "--scene ShopTest", &status);
  ASSERT_EQ(status, 0) << log;
  EXPECT_TRUE(Has(log, "Shop opened with 6 wares")) << log;
  EXPECT_TRUE(Has(log, "Scene loaded: ShopTestWorldMap"));
  EXPECT_TRUE(Has(log, "Saved file0.dat"));
  EXPECT_TRUE(Has(log, "Scene loaded: Title"));
  const GameData slot = Slot(0);
  const Hero& nessa = slot.nessaStats;
  EXPECT_EQ(nessa.gold, 10);  // one Health Potion for 10
  EXPECT_EQ(nessa.items[1].id, u'1');
  EXPECT_EQ(nessa.items[1].count, 1);
  EXPECT_EQ(nessa.currentScene, "ShopTestWorldMap");
  EXPECT_NEAR(nessa.currentPosition.x, 8.5f, 0.6f);
  ExpectShots({"r2_shop.png", "r2_bought.png", "r2_door.png", "r2_map.png", "r2_saved.png", "r2_title.png"});
}

}  // namespace
}  // namespace halvik
