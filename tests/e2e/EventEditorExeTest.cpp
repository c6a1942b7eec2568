// The event editor binary as a newcomer starts it: with no display it says so and stops.
#include "RunFolder.h"
#include "platform/core/Files.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <sys/wait.h>

namespace halvik::e2e {
namespace {

#ifdef HALVIK_EDITOR
class EventEditorExeTest : public RunFolderTest {};

TEST_F(EventEditorExeTest, NoDisplaySaysSoInOneLineAndStops) {
  for (const char* env : {"-u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER", "-u WAYLAND_DISPLAY DISPLAY= SDL_VIDEODRIVER="}) {
    std::filesystem::path err = dir_ / "err.txt";
    std::string cmd = std::string("env ") + env + " timeout 20 " + Quote(HALVIK_EDITOR) + " " +
                      Quote(HALVIK_SOURCE_DIR "/assets/events/Halvik_Pip.xml") + " 2>" + Quote(err.string());
    int raw = std::system(cmd.c_str());
    ASSERT_TRUE(WIFEXITED(raw)) << env;
    EXPECT_EQ(WEXITSTATUS(raw), 1) << env;  // not 124: it stopped at once instead of running unseen
    std::string text = files::ReadText(err);
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 1) << text;
    EXPECT_NE(text.find("halvik-event-editor: no display could be opened"), std::string::npos) << text;
  }
}
#endif

}  // namespace
}  // namespace halvik::e2e
