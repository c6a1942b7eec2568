// cmake --install as a player's system gets it: the installed game runs from any folder on
// the assets installed beside it, and writes only to its data folder.
#include "RunFolder.h"
#include "platform/core/Files.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <sys/wait.h>

namespace halvik::e2e {
namespace {

namespace fs = std::filesystem;

class InstallTest : public RunFolderTest {
 protected:
  int Sh(const std::string& cmd) {
    int raw = std::system(cmd.c_str());
    return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  }
};

TEST_F(InstallTest, TheInstalledGameRunsFromAnyFolderOnItsOwnAssets) {
  fs::path prefix = dir_ / "prefix", elsewhere = dir_ / "elsewhere", log = dir_ / "install.txt";
  fs::create_directories(elsewhere);
  ASSERT_EQ(Sh("cmake --install " + Quote(HALVIK_BINARY_DIR) + " --prefix " + Quote(prefix.string()) + " >" +
               Quote(log.string()) + " 2>&1"), 0)
      << files::ReadText(log);

  for (const char* file : {"games/halvik", "games/halvik-event-editor", "share/games/halvik/scenes/Title.tmx",
                           "share/applications/io.halvik.Halvik.desktop", "share/metainfo/io.halvik.Halvik.metainfo.xml",
                           "share/icons/hicolor/16x16/apps/io.halvik.Halvik.png",
                           "share/icons/hicolor/256x256/apps/io.halvik.Halvik.png", "share/man/man6/halvik.6.gz"})
    EXPECT_TRUE(fs::exists(prefix / file)) << file;
  EXPECT_FALSE(fs::exists(prefix / "share/games/halvik/test")) << "test-only assets are not shipped";

  EXPECT_EQ(Sh("desktop-file-validate " + Quote((prefix / "share/applications/io.halvik.Halvik.desktop").string())), 0);
  EXPECT_EQ(Sh("appstreamcli validate --no-net --pedantic >/dev/null " +
               Quote((prefix / "share/metainfo/io.halvik.Halvik.metainfo.xml").string())), 0);
  std::string entry = files::ReadText(prefix / "share/applications/io.halvik.Halvik.desktop");
  EXPECT_NE(entry.find("Exec=" + (prefix / "games/halvik").string() + "\n"), std::string::npos) << entry;

  // Started as the menu entry starts it, from another folder, with no hint where the assets
  // are. A scene that only the installed copy has shows which assets it plays.
  fs::copy_file(prefix / "share/games/halvik/scenes/Title.tmx", prefix / "share/games/halvik/scenes/InstalledTitle.tmx");
  fs::path data = dir_ / "data";
  int status = Sh("cd " + Quote(elsewhere.string()) + " && env -u HALVIK_ASSETS " +
                  Quote((prefix / "games/halvik").string()) + " --headless --frames 120 --scene InstalledTitle" +
                  " --data-dir " + Quote(data.string()) + " 2>" + Quote((dir_ / "err.txt").string()));
  EXPECT_EQ(status, 0) << files::ReadText(dir_ / "err.txt");
  std::string run = files::ReadText(data / "halvik.log");
  EXPECT_NE(run.find("Scene loaded: InstalledTitle"), std::string::npos) << run;
  EXPECT_NE(run.find("Stopped after 120 frames"), std::string::npos) << run;
  EXPECT_TRUE(fs::is_empty(elsewhere)) << "the game wrote into the folder it was started from";
}

}  // namespace
}  // namespace halvik::e2e
