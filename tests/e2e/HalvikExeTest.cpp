// Runs the real game binary headless on the real assets, as a content author or CI would.
#include "RunFolder.h"
#include "platform/core/Files.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace halvik {
namespace {

namespace fs = std::filesystem;

using e2e::Quote;

// What one run left behind. `status` is the exit code, or -1 when the shell did not exit normally;
// a run that `timeout` had to stop shows as 124.
struct Result {
  int status = -1;
  std::string out, err;
};

// Each test drives the binary through Run and judges it by exit status, output and files left in
// `dir_`. Runs within a test share that folder, so what one run writes to the data folder is there
// for the next, which the log rotation test relies on.
class HalvikExeTest : public e2e::RunFolderTest {
 protected:

  // `env` goes before the binary: variables to set or "-u NAME" to unset.
  Result Run(const std::vector<std::string>& args, const std::string& env = "") {
    // `env` goes in unquoted so that the shell splits it into separate options and assignments. A
    // caller whose value may hold spaces has to quote that value itself. The timeout turns a hang
    // into a failed status after 120 seconds instead of blocking the suite.
    std::string cmd = "env " + env + " timeout 120 " + Quote(HALVIK_EXE);
    bool hasDataDir = false;
    for (const auto& a : args) {
      cmd += " " + Quote(a);
      hasDataDir |= a == "--data-dir";
    }
    // Only an argument that is exactly `--data-dir` counts as the test's own choice. Otherwise the
    // run gets a folder under `dir_`, which keeps its saves, bindings and logs out of the user's
    // data folder.
    if (!hasDataDir) cmd += " --data-dir " + Quote((dir_ / "data").string());
    cmd += " --extra-assets " + Quote(HALVIK_TEST_ASSETS);
    // The next Run overwrites both files, so their text is copied into the Result before
    // returning. That lets a test hold several Results and compare them.
    cmd += " >" + Quote((dir_ / "out.txt").string()) + " 2>" + Quote((dir_ / "err.txt").string());
    int raw = std::system(cmd.c_str());
    Result r;
    // std::system returns a wait status, not the exit code: an exit with 1 arrives as 256 on
    // Linux, and WEXITSTATUS takes the 1 out of it.
    r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    files::ReadText(dir_ / "out.txt", r.out);
    files::ReadText(dir_ / "err.txt", r.err);
    return r;
  }

  // `name` may include folders, such as "assets/scenes/Torn.tmx"; missing ones are created. An
  // existing file is replaced. The stream is a temporary, so it is flushed and closed before the
  // path is returned and the binary can read the whole file.
  fs::path Write(const std::string& name, const std::string& text) {
    fs::path p = dir_ / name;
    fs::create_directories(p.parent_path());
    std::ofstream(p) << text;
    return p;
  }
};

// Counts line breaks, so a last line without one is left out: "a\nb" gives 1. An exact count of 1
// therefore also requires the message to end its line.
int Lines(const std::string& s) {
  int n = 0;
  for (char c : s) n += c == '\n';
  return n;
}

TEST_F(HalvikExeTest, HeadlessTestSceneRunsItsFramesAndExitsCleanly) {
  // Log stamps hold the frame and the simulated time in seconds. At 60 steps a second, frame 60 is
  // stamped 1.000, whatever the speed of the machine.
  Result r = Run({"--headless", "--scene", "EngineTest", "--frames", "60", "--log", "-", "--seed", "99"});
  EXPECT_EQ(r.status, 0) << r.out << r.err;
  EXPECT_NE(r.out.find("[0 0.000] Halvik started: scene EngineTest, headless, seed 99\n"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("] Scene loaded: EngineTest\n"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("[60 1.000] Stopped after 60 frames (1.000 s)\n"), std::string::npos) << r.out;
  EXPECT_EQ(r.out.find("error:"), std::string::npos) << r.out;
  EXPECT_EQ(r.err, "");  // with --log - the log goes to standard output only
  EXPECT_TRUE(fs::exists(dir_ / "data" / "bindings.json"));  // --data-dir is the data folder
}

TEST_F(HalvikExeTest, SecondsStopTheSimulatedClock) {
  Result r = Run({"--headless", "--scene", "EngineTest", "--seconds", "0.5", "--log", "-"});
  EXPECT_EQ(r.status, 0) << r.err;
  // Half a second at 60 frames a second is exactly 30 frames. The count can be tested for equality
  // because headless time advances by frames, not by the real clock.
  EXPECT_NE(r.out.find("Stopped after 30 frames (0.500 s)"), std::string::npos) << r.out;
}

// A window plays on the real clock, capped at 60 frames a second instead of spinning.
TEST_F(HalvikExeTest, WindowRunsOnTheRealClockAtMost60FramesASecond) {
  // SDL's dummy video driver lets the windowed path run on a machine without a display.
  Result r = Run({"--scene", "EngineTest", "--seconds", "0.5", "--log", "-"}, "SDL_VIDEODRIVER=dummy");
  EXPECT_EQ(r.status, 0) << r.out << r.err;
  EXPECT_NE(r.out.find("scene EngineTest, window"), std::string::npos) << r.out;
  size_t at = r.out.find("Stopped after ");
  ASSERT_NE(at, std::string::npos) << r.out;
  // 14 is the length of "Stopped after ", so atoi starts at the number and stops at the space
  // behind it.
  int frames = std::atoi(r.out.c_str() + at + 14);
  EXPECT_GE(frames, 3);  // a loaded machine may be slow, never fast
  // 0.5 s at the cap is 30 frames; 3 more are allowed for rounding at start and stop. A loop
  // without the cap would go far beyond that.
  EXPECT_LE(frames, 33);
}

// Under Xvfb the only OpenGL is Mesa's software rasteriser: the game draws with SDL's software
// renderer and presents without GL, which costs a fraction of the CPU and memory.
TEST_F(HalvikExeTest, AWindowWhoseOnlyOpenGLIsSoftwareIsPresentedWithoutIt) {
  // Gives a display from 150 to 249, so test processes running side by side seldom pick the same
  // one. Process 12345, for example, uses 150 + 45 = 195.
  int display = 150 + ::getpid() % 100;
  std::string xvfb = "Xvfb :" + std::to_string(display) + " -screen 0 1280x720x24 -nolisten tcp";
  // `exec` replaces the shell with Xvfb, which makes the server itself the process that pclose
  // waits for.
  FILE* server = popen(("exec " + xvfb + " 2>/dev/null").c_str(), "r");
  ASSERT_NE(server, nullptr);
  fs::path socket = "/tmp/.X11-unix/X" + std::to_string(display);
  // The server creates its socket once it is ready for clients. This polls up to 100 times at 50
  // ms, about 5 seconds, because a game started earlier would find no display.
  for (int i = 0; i < 100 && !fs::exists(socket); ++i) ::usleep(50000);
  ASSERT_TRUE(fs::exists(socket)) << xvfb;
  // The driver and Wayland variables are removed so that settings of the surrounding session
  // cannot steer SDL away from the new X server or choose the renderer for it.
  Result r = Run({"--scene", "Title", "--seconds", "0.5", "--log", "-"},
                 "-u SDL_VIDEODRIVER -u SDL_RENDER_DRIVER -u SDL_FRAMEBUFFER_ACCELERATION -u WAYLAND_DISPLAY DISPLAY=:" +
                     std::to_string(display));
  // This has to come before pclose, which would otherwise wait for a server that keeps running.
  // The `^` matches only command lines that begin with Xvfb; the shell running pkill has the same
  // text further along in its own command line and would be hit without it.
  std::system(("pkill -f '^" + xvfb + "'").c_str());
  pclose(server);
  EXPECT_EQ(r.status, 0) << r.out << r.err;
  EXPECT_NE(r.out.find("Renderer: software, presented without OpenGL"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("First frame presented"), std::string::npos) << r.out;
}

// Frame 2 is 2/60 s, stamped 0.033.
TEST_F(HalvikExeTest, LogFileGetsStampedLines) {
  fs::path log = dir_ / "run.log";
  Result r = Run({"--headless", "--scene", "EngineTest", "--frames", "2", "--log", log.string()});
  EXPECT_EQ(r.status, 0) << r.err;
  std::string text = files::ReadText(log);
  EXPECT_NE(text.find("[2 0.033] Stopped after 2 frames"), std::string::npos) << text;
}

TEST_F(HalvikExeTest, WithoutLogTheTerminalGetsOnlyWarningsAndTheDataFolderKeepsTheLastRuns) {
  // Two frames end at 0.033 s, so the line due at 10 s cannot run. Each run thus logs exactly one
  // warning, which shows that warnings reach the terminal while ordinary lines do not.
  fs::path script = Write("late.txt", "at 10 press Jump\n");
  // The seed marks which run wrote which file. After five runs halvik.log is from seed 5, and the
  // numbered files go back from there to halvik.log.3 with seed 2. Seed 1 has been dropped, so
  // there is no halvik.log.4.
  for (int run = 1; run <= 5; ++run) {
    Result r = Run({"--headless", "--scene", "EngineTest", "--frames", "2", "--seed", std::to_string(run),
                    "--script", script.string()});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err.find("Stopped after"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("warning: Input script"), std::string::npos) << r.err;
    EXPECT_EQ(Lines(r.err), 1) << r.err;
  }
  fs::path data = dir_ / "data";
  std::string newest = files::ReadText(data / "halvik.log");
  EXPECT_NE(newest.find("seed 5"), std::string::npos) << newest;
  EXPECT_NE(newest.find("Stopped after 2 frames"), std::string::npos) << newest;
  EXPECT_NE(newest.find("warning: Input script"), std::string::npos) << newest;
  EXPECT_NE(files::ReadText(data / "halvik.log.3").find("seed 2"), std::string::npos);
  EXPECT_FALSE(fs::exists(data / "halvik.log.4"));
}

TEST_F(HalvikExeTest, ExpectLogPassesOnlyWhenEveryTextWasLogged) {
  Result pass = Run({"--headless", "--scene", "EngineTest", "--frames", "3", "--expect-log", "Scene loaded: EngineTest",
                     "--expect-log", "Stopped after 3 frames"});
  EXPECT_EQ(pass.status, 0) << pass.err;

  // The run itself finishes normally; the missing texts alone make the status 1. Both of them must
  // be named, not just the first, and the one that was logged must not be.
  Result fail = Run({"--headless", "--scene", "EngineTest", "--frames", "3", "--expect-log", "Scene loaded: EngineTest",
                     "--expect-log", "Boss defeated", "--expect-log", "Chest opened"});
  EXPECT_EQ(fail.status, 1);
  EXPECT_NE(fail.err.find("expected log text not seen: \"Boss defeated\""), std::string::npos) << fail.err;
  EXPECT_NE(fail.err.find("expected log text not seen: \"Chest opened\""), std::string::npos) << fail.err;
  EXPECT_EQ(fail.err.find("not seen: \"Scene loaded"), std::string::npos) << fail.err;
}

TEST_F(HalvikExeTest, ScriptTakesAScreenshotAndQuits) {
  fs::path shot = dir_ / "shots" / "frame.png";
  fs::create_directories(shot.parent_path());
  // The script mixes lines due at a time with lines that wait for a log text, where +0.5 adds a
  // delay after the match. The 0.2 line stands before the 0.1 line, so a script need not be in
  // time order to be accepted.
  fs::path script = Write("demo.txt",
                          "# press, hold and let go, then look\n"
                          "at 0 press Jump\n"
                          "at 0.2 release Jump\n"
                          "at 0.1 axis Horizontal -0.5\n"
                          "at 0.3 pointer down 100 200\n"
                          "at 0.35 pointer up\n"
                          "at 0.4 type hello\n"
                          "on \"Scene loaded: EngineTest\" +0.5 screenshot " + shot.string() + "\n"
                          "on \"Screenshot saved\" quit\n");
  // 600 frames is only a limit in case the script's quit does not come.
  Result r = Run({"--headless", "--scene", "EngineTest", "--script", script.string(), "--frames", "600", "--log", "-"});
  EXPECT_EQ(r.status, 0) << r.out << r.err;
  // Loaded at frame 0 (t 0); the shot at the first frame at 0.5 s, the quit one frame later.
  EXPECT_NE(r.out.find("[30 0.500] Screenshot saved: " + shot.string()), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("Stopped after 31 frames"), std::string::npos) << r.out;
  std::string png;
  ASSERT_TRUE(files::ReadBytes(shot, png));
  // The checks below read up to byte 23: an 8-byte signature, the 4-byte length and 4-byte name of
  // the first chunk, then width at 16 and height at 20.
  ASSERT_GT(png.size(), 24u);
  // The first byte of the signature is not a letter, so the name starts at byte 1.
  EXPECT_EQ(png.substr(1, 3), "PNG");
  // PNG stores numbers with the high byte first. Width 1280 is the bytes 0, 0, 5, 0, and 5 << 8
  // gives 1280. The cast to uint8_t comes first because a signed char of 128 or more would spread
  // its sign over the higher bits.
  auto be32 = [&](size_t at) {
    return (uint32_t(uint8_t(png[at])) << 24) | (uint32_t(uint8_t(png[at + 1])) << 16) |
           (uint32_t(uint8_t(png[at + 2])) << 8) | uint32_t(uint8_t(png[at + 3]));
  };
  EXPECT_EQ(be32(16), 1280u);  // IHDR width and height
  EXPECT_EQ(be32(20), 720u);
}

TEST_F(HalvikExeTest, ScreenshotOptionSavesTheLastFrame) {
  fs::path shot = dir_ / "last.png";
  Result r = Run({"--headless", "--scene", "EngineTest", "--frames", "4", "--screenshot", shot.string(), "--log", "-"});
  EXPECT_EQ(r.status, 0) << r.out << r.err;
  // The picture is taken after the last of the 4 frames: 4/60 s is stamped 0.067.
  EXPECT_NE(r.out.find("[4 0.067] Screenshot saved: " + shot.string()), std::string::npos) << r.out;
  EXPECT_TRUE(fs::exists(shot));
  // A screenshot that cannot be written fails the run.
  Result bad = Run({"--headless", "--scene", "EngineTest", "--frames", "1", "--screenshot",
                    (dir_ / "no" / "such" / "folder.png").string()});
  EXPECT_EQ(bad.status, 1) << bad.err;
}

TEST_F(HalvikExeTest, UnfinishedScriptIsReported) {
  fs::path script = Write("wait.txt", "at 0 press Jump\non \"never logged\" quit\n");
  Result r = Run({"--headless", "--scene", "EngineTest", "--script", script.string(), "--frames", "5", "--log", "-"});
  EXPECT_EQ(r.status, 0);
  EXPECT_NE(r.out.find("stopped before lines 2 ran"), std::string::npos) << r.out;
}

TEST_F(HalvikExeTest, BadScriptsExitNamingTheLine) {
  struct Case {
    std::string text;
    std::string expected;
  };
  const Case cases[] = {
      {"at 0 press Jump\n\nat soon press Jump\n", "bad.txt:3: time \"soon\" is not a number"},
      {"# fine\nat 0 press Jumpp\n", "bad.txt:2: no button or axis is named \"Jumpp\""},
      {"at 0 axis Horizontal 3\n", "bad.txt:1: axis value 3 is outside -1 to 1"},
  };
  for (const Case& c : cases) {
    fs::path script = Write("bad.txt", c.text);
    Result r = Run({"--headless", "--scene", "EngineTest", "--script", script.string(), "--frames", "5"});
    EXPECT_EQ(r.status, 1) << c.text;
    EXPECT_NE(r.err.find(c.expected), std::string::npos) << r.err;
    EXPECT_EQ(r.err.find("Stopped after"), std::string::npos) << "the run should not start: " << r.err;
  }
  Result missing = Run({"--headless", "--scene", "EngineTest", "--script", (dir_ / "nope.txt").string()});
  EXPECT_EQ(missing.status, 1);
  EXPECT_NE(missing.err.find("nope.txt: cannot read the input script"), std::string::npos) << missing.err;
}

TEST_F(HalvikExeTest, UnknownSceneExits1) {
  // A path is refused as a scene name even when its last part is a scene that loads by its plain
  // name.
  for (const char* scene : {"NoSuchScene", "../scenes/EngineTest"}) {
    Result r = Run({"--headless", "--scene", scene, "--frames", "5"});
    EXPECT_EQ(r.status, 1) << scene;
    EXPECT_NE(r.err.find(scene), std::string::npos) << r.err;
    EXPECT_EQ(r.err.find("Stopped after"), std::string::npos) << r.err;
  }
}

// Broken data at start-up: a clear message naming the file, status 1, never a crash.
TEST_F(HalvikExeTest, BrokenDataAtStartUpExits1) {
  // A small asset folder of its own, in which each scene is broken in one way: torn XML, an object
  // without a prefab, an unknown component, an unknown field and JSON that is cut off.
  fs::path assets = dir_ / "assets";
  const std::string map =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      "<map version=\"1.8\" orientation=\"orthogonal\" width=\"2\" height=\"1\" tilewidth=\"16\" tileheight=\"16\">\n"
      " <layer id=\"1\" name=\"Ground\" width=\"2\" height=\"1\"><data encoding=\"csv\">0,0</data></layer>\n"
      " <objectgroup id=\"2\" name=\"Objects\">\n"
      "  <object id=\"1\" type=\"TYPE\" x=\"8\" y=\"8\"><point/></object>\n"
      " </objectgroup>\n"
      "</map>\n";
  // Works on a copy, so `map` keeps its placeholder for the next call. The 4 is the length of
  // "TYPE"; the object's type picks the prefab that the scene needs.
  auto withType = [&](const std::string& type) { return std::string(map).replace(map.find("TYPE"), 4, type); };
  Write("assets/scenes/Torn.tmx", "<?xml version=\"1.0\"?>\n<map version=\"1.8\">\n <layer>\n</map>\n");
  Write("assets/scenes/MissingPrefab.tmx", withType("Ghost"));
  Write("assets/scenes/UnknownComponent.tmx", withType("Odd"));
  Write("assets/prefabs/Odd.json", R"({"name": "Odd", "components": [{"type": "NoSuchComponent"}]})");
  Write("assets/scenes/UnknownField.tmx", withType("Loud"));
  Write("assets/prefabs/Loud.json", R"({"name": "Loud", "components": [{"type": "AudioSource", "volumee": 1}]})");
  Write("assets/scenes/BadJson.tmx", withType("Cut"));
  Write("assets/prefabs/Cut.json", R"({"name": "Cut", "components": [)");
  struct Case {
    const char* scene;
    const char* expected;
  };
  // Pairs each scene with the word that leads an author to the mistake: a file name where the file
  // cannot be parsed, otherwise the unknown name itself.
  for (Case c : {Case{"Torn", "Torn.tmx"}, Case{"MissingPrefab", "Ghost"}, Case{"UnknownComponent", "NoSuchComponent"},
                 Case{"UnknownField", "volumee"}, Case{"BadJson", "Cut.json"}}) {
    Result r = Run({"--headless", "--scene", c.scene, "--frames", "5"}, "HALVIK_ASSETS=" + Quote(assets.string()));
    EXPECT_EQ(r.status, 1) << c.scene << "\n" << r.err;
    EXPECT_NE(r.err.find(c.expected), std::string::npos) << c.scene << "\n" << r.err;
    EXPECT_NE(r.err.find("halvik: error: "), std::string::npos) << c.scene << "\n" << r.err;
  }
}

TEST_F(HalvikExeTest, NoDisplaySaysSoInOneLine) {
  // Removing SDL_VIDEODRIVER matters as well: with the dummy driver set by the caller, a window
  // would open and the run would succeed.
  Result r = Run({"--scene", "EngineTest", "--frames", "5"}, "-u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER");
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(Lines(r.err), 1) << r.err;
  EXPECT_NE(r.err.find("no display"), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("--headless"), std::string::npos) << r.err;

  // Empty variables are no display either.
  Result empty = Run({"--scene", "EngineTest", "--frames", "5"}, "-u WAYLAND_DISPLAY DISPLAY= SDL_VIDEODRIVER=");
  EXPECT_EQ(empty.status, 1);
  EXPECT_EQ(Lines(empty.err), 1) << empty.err;

  // A display that is named but not there says the same.
  int absent = 97;  // a display no X server of this machine serves
  // Looks for the socket and the lock file, since either one may mean that the display is taken,
  // and counts up from 97 until neither exists.
  while (fs::exists("/tmp/.X11-unix/X" + std::to_string(absent)) || fs::exists("/tmp/.X" + std::to_string(absent) + "-lock"))
    ++absent;
  Result dead = Run({"--scene", "EngineTest", "--frames", "5"},
                    "-u WAYLAND_DISPLAY -u SDL_VIDEODRIVER DISPLAY=:" + std::to_string(absent));
  EXPECT_EQ(dead.status, 1);
  EXPECT_EQ(Lines(dead.err), 1) << dead.err;
  EXPECT_NE(dead.err.find("--headless"), std::string::npos) << dead.err;
}

TEST_F(HalvikExeTest, CommandLineHelpAndMistakes) {
  Result help = Run({"--help"});
  EXPECT_EQ(help.status, 0);
  for (const char* option : {"--headless", "--scene", "--script", "--seconds", "--frames", "--seed", "--data-dir",
                             "--log", "--expect-log", "--mobile", "--screenshot", "--check-save"})
    EXPECT_NE(help.out.find(option), std::string::npos) << option;
  // A negative count, an unknown option and a word in place of a number are each refused.
  EXPECT_EQ(Run({"--headless", "--frames", "-3"}).status, 1);
  EXPECT_EQ(Run({"--headless", "--no-such-option"}).status, 1);
  EXPECT_EQ(Run({"--headless", "--seconds", "soon"}).status, 1);
}

TEST_F(HalvikExeTest, TheReadmeOptionTableListsEveryOptionOfHelp) {
  Result help = Run({"--help"});
  ASSERT_EQ(help.status, 0);
  std::string table;  // the rows of the README's tables that name options
  std::istringstream readme(files::ReadText(fs::path(HALVIK_SOURCE_DIR) / "README.md"));
  for (std::string line; std::getline(readme, line);)
    if (line.starts_with("| `--")) table += line + "\n";
  // Takes option names from the help text wherever they stand, so an option mentioned in a
  // description is looked up too.
  std::regex option("(--[a-z][a-z-]+)");
  int seen = 0;
  for (std::sregex_iterator it(help.out.begin(), help.out.end(), option), end; it != end; ++it, ++seen) {
    std::string name = (*it)[1].str();
    // The name must be followed by a backtick or by a space and its value. Without that, a row for
    // `--log-state` would also pass for `--log`.
    EXPECT_TRUE(table.find("`" + name + "`") != std::string::npos || table.find("`" + name + " ") != std::string::npos)
        << name << " is not in the README's option table";
  }
  // If the pattern found nothing in the help text, the loop above would pass without checking a
  // single option.
  EXPECT_GT(seen, 10) << help.out;
}

TEST_F(HalvikExeTest, CheckSaveReportsAnUnreadableSlot) {
  fs::path slot = Write("file1.dat", "{ not json");
  Result r = Run({"--check-save", slot.string()});
  EXPECT_EQ(r.status, 1) << r.out << r.err;
  // The two streams are joined because the test asks only for some message, not where it is
  // printed.
  EXPECT_FALSE((r.out + r.err).empty());
}

}  // namespace
}  // namespace halvik

namespace halvik {
namespace {

TEST_F(HalvikExeTest, CheckEventListsTheLinesOrNamesTheError) {
  Result good = Run({"--check-event", HALVIK_TEST_ASSETS "/events/Sample.xml"});
  EXPECT_EQ(good.status, 0) << good.err;
  EXPECT_NE(good.out.find("0: "), std::string::npos) << good.out;
  // The DialogueItem element is left open, so the file is not well-formed and the message has to
  // point into Bad.xml.
  fs::path bad = Write("Bad.xml", "<?xml version=\"1.0\"?>\n<DialogueHolder>\n  <items>\n    <DialogueItem>\n</DialogueHolder>\n");
  Result broken = Run({"--check-event", bad.string()});
  EXPECT_EQ(broken.status, 1);
  EXPECT_NE((broken.out + broken.err).find("Bad.xml:"), std::string::npos) << broken.out << broken.err;
}

TEST_F(HalvikExeTest, RunEventPlaysTheSampleToItsChoice) {
  // The doubled backslash puts the two characters \n after `type` in the script, while the single
  // ones end its lines. The screenshot waits until half a second after the choice is logged, so
  // its file also proves that the event got that far.
  fs::path script = Write("answer.txt",
                          "at 3 type \\n\nat 4 type \\n\nat 5 type \\n\n"
                          "on \"Set choice\" +0.5 screenshot " + (dir_ / "choice.png").string() + "\n");
  Result r = Run({"--headless", "--run-event", HALVIK_TEST_ASSETS "/events/Sample.xml", "--script",
                  script.string(), "--seconds", "20", "--log", "-"});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.out.find("ADDING EVENTSet choice"), std::string::npos) << r.out;
  EXPECT_TRUE(fs::exists(dir_ / "choice.png"));
}

// Numbers the game cannot use are refused with a short message, NaN and huge values too.
TEST_F(HalvikExeTest, CommandLineNumbersOutsideTheirRangeAreRefused) {
  // Covers values that parse as numbers but cannot be used: not-a-number, infinity, negatives, and
  // a frame count of 23 digits, which is more than 64 bits can hold.
  const std::vector<std::vector<std::string>> cases = {
      {"--seconds", "nan"},    {"--seconds", "inf"},      {"--seconds", "-1"},
      {"--frames", "99999999999999999999999"},          {"--frames", "nan"},
      {"--log-memory", "nan"}, {"--log-state", "1e30"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c[0] + " " + c[1]);
    Result r = Run({"--headless", "--scene", "EngineTest", c[0], c[1]});
    EXPECT_EQ(r.status, 1) << r.err;
    EXPECT_NE(r.err.find(c[0]), std::string::npos) << r.err;
    // The largest double takes 309 digits when written out in full, so a message quoting such a
    // limit would be unreadable.
    EXPECT_LT(r.err.size(), 400u) << "no 300-digit bounds: " << r.err;
    EXPECT_EQ(r.out.find("Stopped after"), std::string::npos);
  }
}

// A FIFO or a device where a data file should be is refused at once instead of hanging.
TEST_F(HalvikExeTest, NonRegularFilesAreRefusedNotRead) {
  fs::create_directories(dir_ / "data");
  // Opening a FIFO to read normally blocks until something opens it to write, and nothing here
  // does. The data folder is made first because mkfifo does not create parents; it is the one that
  // Run passes on.
  ASSERT_EQ(::mkfifo((dir_ / "data" / "file1.dat").c_str(), 0600), 0);
  Result title = Run({"--headless", "--scene", "Title", "--frames", "10", "--log", "-"});
  // In the game a bad slot is logged and play goes on with status 0. For --check-save the same
  // file is the whole question, so there the status is 1.
  EXPECT_EQ(title.status, 0) << title.out << title.err;
  EXPECT_NE(title.out.find("file1.dat: cannot read: is not a regular file"), std::string::npos) << title.out;
  // /dev/zero opens at once but has no end, so reading it until the end would never finish.
  for (const std::string& file : {std::string("/dev/zero"), (dir_ / "data" / "file1.dat").string()}) {
    Result check = Run({"--check-save", file});
    EXPECT_EQ(check.status, 1) << file;
    EXPECT_NE(check.out.find("is not a regular file"), std::string::npos) << check.out;
  }
}

// SIGTERM ends a running game at the next frame; the run still ends cleanly.
TEST_F(HalvikExeTest, ASignalEndsTheGamePromptly) {
  // Run waits for its command to finish, so this test uses a shell that can put the game in the
  // background and signal it. No frame or time limit is given: the signal has to end it. The shell
  // prints the game's exit status, as returned by `wait`, and the milliseconds since the signal,
  // from nanoseconds divided by 1000000.
  const std::string cmd = "env " + Quote(HALVIK_EXE) + " --headless --scene EngineTest --data-dir " +
                          Quote((dir_ / "data").string()) + " --extra-assets " + Quote(HALVIK_TEST_ASSETS) +
                          " >/dev/null 2>&1 & pid=$!; sleep 2; kill -TERM $pid; " +
                          "start=$(date +%s%N); wait $pid; status=$?; echo $status $(( ($(date +%s%N) - start) / 1000000 ))";
  std::string out;
  {
    FILE* p = ::popen(("bash -c " + Quote(cmd)).c_str(), "r");
    ASSERT_NE(p, nullptr);
    char buf[256];
    while (std::fgets(buf, sizeof buf, p)) out += buf;
    ::pclose(p);
  }
  int status = -1, ms = -1;
  // Both numbers must be read, or the -1 in `ms` would pass the time limit below.
  ASSERT_EQ(std::sscanf(out.c_str(), "%d %d", &status, &ms), 2) << out;
  // A process killed by SIGTERM itself would give 143, that is 128 + 15. A 0 shows that the game
  // caught the signal and left normally.
  EXPECT_EQ(status, 0) << out;
  EXPECT_LT(ms, 2000) << out;
}

// Lines of a long script that never ran are listed as ranges in one short line.
TEST_F(HalvikExeTest, UnrunScriptLinesAreOneShortLine) {
  std::string text;
  for (int i = 0; i < 20000; ++i) text += (i % 50 == 49 ? "\n" : "at 100 press Jump\n");
  fs::path script = Write("long.txt", text);
  Result r = Run({"--headless", "--scene", "EngineTest", "--script", script.string(), "--frames", "2", "--log", "-"});
  EXPECT_EQ(r.status, 0) << r.err;
  size_t at = r.out.find("stopped before lines 1-49, 51-99, ");
  ASSERT_NE(at, std::string::npos) << r.out.substr(0, 2000);
  std::string line = r.out.substr(at, r.out.find('\n', at) - at);
  EXPECT_LT(line.size(), 400u) << line;
  // The ranges up to 951-999 are 20 of 49 lines, 980 in all. The rest is given as a count: 19600 -
  // 980 = 18620.
  EXPECT_NE(line.find("951-999 and 18620 more ran"), std::string::npos) << line;
}

}  // namespace
}  // namespace halvik
