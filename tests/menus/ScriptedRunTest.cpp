// The real game binary on the real assets with the input scripts in scripts/: a new game from
// the title through the pause menu and the equipment screen back to the title, and the test
// shop, the world-map save and the slot it leaves; every option set with the keyboard, then
// with a pad, and a second run that plays with the rebound controls. Their screenshots go to
// the run's folder.
#include "platform/core/Files.h"
#include "platform/input/InputBindings.h"
#include "state/GameDataHolder.h"
#include "state/SaveFormat.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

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

// When a log line holding `text` was written: the seconds of its "[FRAME TIME]" stamp; -1 if none.
double SecondsOf(const std::string& log, const std::string& text) {
  const size_t at = log.find(text);
  if (at == std::string::npos) return -1;
  const size_t line = log.rfind('\n', at) == std::string::npos ? 0 : log.rfind('\n', at) + 1;
  return std::stod(log.substr(log.find(' ', line) + 1));
}

// Every option set through the menus with one device, then a second run of the game: the
// settings hold from the start and only the rebound key or button plays a slot.
struct OptionsRun {
  const char* device;
  const char* first;
  const char* again;
  const char* changes;  // as the second run's start line describes the settings
  const char* rebound;  // the log line of the rebinding
  std::vector<std::pair<std::string, std::string>> submit;  // "bindings.json": Submit's lists
};

void PrintTo(const OptionsRun& r, std::ostream* os) { *os << r.device; }

class OptionsRunTest : public ScriptedRunTest, public ::testing::WithParamInterface<OptionsRun> {};

TEST_P(OptionsRunTest, EveryOptionIsSetThroughTheMenusAndHoldsAfterARestart) {
  const OptionsRun& r = GetParam();
  int status = 0;
  std::string log = Run(r.first, "", &status);
  ASSERT_EQ(status, 0) << log;
  EXPECT_TRUE(Has(log, r.rebound)) << log;
  // Each change took effect at once: the line after the last one names them all.
  EXPECT_TRUE(Has(log, std::string("Settings: ") + r.changes)) << log;
  EXPECT_FALSE(Has(log, "Scene loaded: Halvik_House1")) << "the menus' presses must not play a slot";

  const auto bindings = nlohmann::json::parse(files::ReadText(dir_ / "data" / "bindings.json"));
  for (const auto& [list, first] : r.submit) EXPECT_EQ(bindings["buttons"]["Submit"][list][0], first) << list;
  EXPECT_NO_THROW(InputBindings::FromJson(bindings, "bindings.json"));  // the documented format

  log = Run(r.again, "", &status);
  ASSERT_EQ(status, 0) << log;
  EXPECT_TRUE(Has(log, std::string(": ") + r.changes)) << log;  // "Settings from FILE: ..."
  const double played = SecondsOf(log, "Scene loaded: Halvik_House1");
  EXPECT_GE(played, 0.8) << "only the rebound press at 0.8 s plays the slot\n" << log;
  EXPECT_TRUE(Has(log, "Saved file0.dat"));
}

INSTANTIATE_TEST_SUITE_P(
    Devices, OptionsRunTest,
    ::testing::Values(OptionsRun{"Keyboard", "OptionsKeyboard.script", "OptionsKeyboardAgain.script",
                                 "music 50%, effects 70%, full screen, whole-pixel scaling off, on-screen controls on",
                                 "Controls: Submit key bound to Q",
                                 {{"keys", "Q"}, {"pad", "a"}}},
                      OptionsRun{"Pad", "OptionsPad.script", "OptionsPadAgain.script",
                                 "music 80%, effects 0%, window, whole-pixel scaling off, on-screen controls off",
                                 "Controls: Submit pad button bound to Y",
                                 {{"keys", "Return"}, {"pad", "y"}}}),
    [](const auto& info) { return std::string(info.param.device); });

}  // namespace
}  // namespace halvik
