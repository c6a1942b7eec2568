/*
 * Parses small input scripts, feeds them a simulated clock in steps of 0.1 s and compares the
 * actions that come out, with their times, against exact lists. A script is parsed, started with a
 * set of callbacks and then fed the time; log messages written between frames trigger the lines
 * that wait for text. The callbacks write into a recorder, which has to outlive the script because
 * they point back to it. The last tests feed nothing and check that bad scripts are refused with
 * the file and line named.
 */
#include "game/InputScript.h"

#include "platform/core/Log.h"

#include <gtest/gtest.h>

#include <fmt/format.h>

#include <cmath>
#include <string>
#include <vector>

namespace halvik {
namespace {

// Records every action as one line of text, with the time it ran.
struct Recorder {
  // The order of entries counts as well as their times, since the tests compare the whole list.
  std::vector<std::string> done;
  // Set by Play before each feed, so an action is stamped with the frame it ran in rather than the
  // moment it was due.
  double now = 0;
  // Every callback captures this recorder by address, so it must stay in place and alive as long
  // as the script can act.
  ScriptTarget Target() {
    ScriptTarget t;
    t.button = [this](std::string_view n, bool down) { Add(fmt::format("{} {}", down ? "press" : "release", n)); };
    t.axis = [this](std::string_view n, float v) { Add(fmt::format("axis {} {}", n, v)); };
    t.pointer = [this](bool down, glm::vec2 p) { Add(fmt::format("pointer {} {} {}", down ? "down" : "up", p.x, p.y)); };
    t.type = [this](std::string_view s) { Add(fmt::format("type [{}]", s)); };
    t.screenshot = [this](const std::string& f) { Add("screenshot " + f); };
    t.quit = [this] { Add("quit"); };
    return t;
  }
  // Two decimals hide rounding in the frame times: 3 * 0.1 is slightly above 0.3 but prints as
  // 0.30.
  void Add(std::string s) { done.push_back(fmt::format("{:.2f} {}", now, s)); }
};

// Feeds frames of 0.1 s up to `until`, calling `during` with each frame's time after feeding.
template <class F>
void Play(InputScript& script, Recorder& rec, double until, F during) {
  // Each time is multiplied out from the frame number so that errors do not add up, and the small
  // margin keeps the last frame from being lost to rounding. Every call starts again at 0.1.
  for (int frame = 1; frame * 0.1 <= until + 1e-9; ++frame) {
    rec.now = frame * 0.1;
    script.Feed(rec.now);
    // Runs after the feed, so a message logged here at 0.2 can be answered at 0.3 at the earliest.
    during(rec.now);
  }
}
void Play(InputScript& script, Recorder& rec, double until) {
  Play(script, rec, until, [](double) {});
}

TEST(InputScriptTest, ParsesEveryAction) {
  struct Case {
    const char* line;
    std::string expected;
  };
  // Unquoted text is joined with single spaces, while quoted text keeps its spaces, escaped quotes
  // and #. Outer blanks and a carriage return are dropped. A pointer up with no earlier position
  // reports 0 0.
  const Case cases[] = {
      {"at 0 press Jump", "press Jump"},
      {"at 0 release Fire1", "release Fire1"},
      {"at 0 axis Horizontal -1", "axis Horizontal -1"},
      {"at 0 axis Vertical 0.5", "axis Vertical 0.5"},
      {"at 0 pointer down 640 360.5", "pointer down 640 360.5"},
      {"at 0 pointer up", "pointer up 0 0"},
      {"at 0 tap Submit", "press Submit"},
      {"at 0 click 640 430", "pointer down 640 430"},
      {"at 0 type hello  world", "type [hello world]"},
      {"at 0 type \"  say \\\"hi\\\" # \"", "type [  say \"hi\" # ]"},
      {"at 0 screenshot out/title.png", "screenshot out/title.png"},
      {"at 0 screenshot \"my shot.png\"", "screenshot my shot.png"},
      {"at 0 quit", "quit"},
      {"  \tat 0 quit\r", "quit"},
  };
  for (const Case& c : cases) {
    InputScript script = InputScript::Parse(c.line, "t.txt");
    Recorder rec;
    script.Start(rec.Target());
    script.Feed(0);
    // A tap or click also gives exactly one entry at time 0, because its release comes 0.1 s
    // later. The check is fatal since the entry is read next.
    ASSERT_EQ(rec.done.size(), 1u) << c.line;
    EXPECT_EQ(rec.done[0], "0.00 " + c.expected) << c.line;
    // Done holds even after a tap or click whose release is still to come.
    EXPECT_TRUE(script.Done());
  }
}

TEST(InputScriptTest, TimedLinesRunInTimeOrderAndSkipComments) {
  InputScript script = InputScript::Parse(
      "# a demo\n"
      "\n"
      "at 0.5 press Jump\n"
      "   # indented comment\n"
      "at 0.2 axis Horizontal 1\n"
      "at 0.5 release Jump\n"
      "at 0.7 pointer down 12 34\n"
      "at 0.8 pointer up\n"
      "at 1 quit",
      "demo.txt");
  ASSERT_EQ(script.lines().size(), 6u);
  EXPECT_EQ(script.lines()[1].line, 5);
  Recorder rec;
  script.Start(rec.Target());
  Play(script, rec, 0.9);
  // Press and release both fall at 0.5 and keep their file order. The pointer up carries the last
  // position, 12 34.
  EXPECT_EQ(rec.done, (std::vector<std::string>{"0.20 axis Horizontal 1", "0.50 press Jump", "0.50 release Jump",
                                      "0.70 pointer down 12 34", "0.80 pointer up 12 34"}));
  EXPECT_FALSE(script.Done());
  EXPECT_EQ(script.PendingLines(), std::vector<int>{9});
  // The clock goes through 0.1 to 0.9 once more before it reaches 1.0, and the lines that already
  // ran must not run again.
  Play(script, rec, 1.0);
  EXPECT_EQ(rec.done.back(), "1.00 quit");
  EXPECT_TRUE(script.Done());
}

TEST(InputScriptTest, OnLinesChainFromTheLineThatFiredBefore) {
  InputScript script = InputScript::Parse(
      "on \"Scene loaded: Title\" press Submit\n"
      "on \"Scene loaded: Title\" +0.3 release Submit\n"
      "on \"Menu \\\"Files\\\"\" +0.2 screenshot files.png\n",
      "chain.txt");
  Recorder rec;
  script.Start(rec.Target());
  Play(script, rec, 2.0, [](double t) {
    // The menu line comes early: only the third `on` waits for it, and it is not armed yet.
    if (std::abs(t - 0.1) < 1e-9) Log::Info("Menu \"Files\" shown");
    if (std::abs(t - 0.2) < 1e-9) Log::Info("Scene loaded: Title");
    // The first message fired the press and is used up, so the release needs this new one. The
    // extra "(again)" also shows that the quoted text may be just a part of the message.
    if (std::abs(t - 0.5) < 1e-9) Log::Info("Scene loaded: Title (again)");
    if (std::abs(t - 1.0) < 1e-9) Log::Info("Menu \"Files\" shown");
  });
  // press: the frame after the line; release: 0.3 s after the second "Scene loaded"; the
  // screenshot: 0.2 s after the menu line that came once the release had run.
  EXPECT_EQ(rec.done,
            (std::vector<std::string>{"0.30 press Submit", "0.80 release Submit", "1.20 screenshot files.png"}));
  EXPECT_TRUE(script.Done());
}

// "ready" at 0.1 plus 0.5 gives the press at 0.6. The second line listens only from then on, so
// the "go" at 0.3 is lost and the one at 1.2 leads to the release at 1.3.
TEST(InputScriptTest, OnLineWaitsForLinesAfterThePreviousFired) {
  InputScript script = InputScript::Parse(
      "on \"ready\" +0.5 press Jump\n"
      "on \"go\" release Jump\n",
      "wait.txt");
  Recorder rec;
  script.Start(rec.Target());
  Play(script, rec, 1.5, [](double t) {
    if (std::abs(t - 0.1) < 1e-9) Log::Info("ready");
    if (std::abs(t - 0.3) < 1e-9) Log::Info("go");  // during the first line's delay: too early
    // Logged as a warning, so waiting lines have to hear more than the info level.
    if (std::abs(t - 1.2) < 1e-9) Log::Warning("go now");
  });
  EXPECT_EQ(rec.done, (std::vector<std::string>{"0.60 press Jump", "1.30 release Jump"}));
}

TEST(InputScriptTest, TimedAndChainedLinesInterleave) {
  InputScript script = InputScript::Parse(
      "at 0.3 press Fire1\n"
      "on \"hit\" +0.1 release Fire1\n"
      "at 0.6 quit\n",
      "mix.txt");
  Recorder rec;
  script.Start(rec.Target());
  Play(script, rec, 1.0, [](double t) {
    if (std::abs(t - 0.4) < 1e-9) Log::Info("enemy hit");
  });
  EXPECT_EQ(rec.done, (std::vector<std::string>{"0.30 press Fire1", "0.50 release Fire1", "0.60 quit"}));
}

TEST(InputScriptTest, AfterLinesWaitFromTheChainedLineBefore) {
  // The walk starts 0.2 s after the script does, and "door" at 0.6 plus 0.1 stops it at 0.7. Then
  // 0.3 leads to the tap at 1.0, 0.1 to the click at 1.1, and 0 to Jump in that same frame. The
  // last line starts listening there, so it misses the message at 0.8 and answers the one at 1.5.
  InputScript script = InputScript::Parse(
      "after 0.2 axis Horizontal 1\n"
      "on \"door\" +0.1 axis Horizontal 0\n"
      "after 0.3 tap Submit\n"
      "after 0.1 click 5 6\n"
      "after 0 press Jump\n"
      "on \"door\" release Jump\n",
      "after.txt");
  Recorder rec;
  script.Start(rec.Target());
  Play(script, rec, 2.0, [](double t) {
    if (std::abs(t - 0.1) < 1e-9) Log::Info("door");  // before the walk began: not waited for yet
    if (std::abs(t - 0.6) < 1e-9) Log::Info("door");
    if (std::abs(t - 0.8) < 1e-9) Log::Info("door");  // while `after` lines wait: not theirs
    if (std::abs(t - 1.5) < 1e-9) Log::Info("door");
  });
  // A tap lets go of its button 0.1 s later, like a finger.
  EXPECT_EQ(rec.done, (std::vector<std::string>{"0.20 axis Horizontal 1", "0.70 axis Horizontal 0", "1.00 press Submit",
                                                "1.10 pointer down 5 6", "1.10 press Jump", "1.10 release Submit",
                                                "1.20 pointer up 5 6", "1.60 release Jump"}));
  EXPECT_TRUE(script.Done());
}

// A wait with a limit runs its line when the text comes, or once the limit has gone by without
// it (counted from the line before), and says so in the log.
TEST(InputScriptTest, OnWithinGivesUpWaitingAfterItsLimit) {
  InputScript script = InputScript::Parse(
      "on \"fight\" press Fire1\n"
      "on \"won\" within 1 release Fire1\n"
      "on \"won\" +0.2 within 1 tap Jump\n"
      "after 0.5 quit\n",
      "limit.txt");
  Recorder rec;
  script.Start(rec.Target());
  // Messages from earlier tests are dropped so that the counts below cover this run alone.
  Log::ClearCapture();
  Play(script, rec, 4.0, [](double t) {
    if (std::abs(t - 0.2) < 1e-9) Log::Info("fight");
    if (std::abs(t - 0.8) < 1e-9) Log::Info("won");   // within the first limit
  });
  // The second wait gets no text: it gives up 1 s after the line before was due (0.8), then
  // waits its delay.
  EXPECT_EQ(rec.done, (std::vector<std::string>{"0.30 press Fire1", "0.90 release Fire1", "2.00 press Jump",
                                                "2.10 release Jump", "2.50 quit"}));
  // The message names the script line that gave up, and it comes once, not on each later frame.
  EXPECT_EQ(Log::Count("limit.txt:3: gave up waiting after 1 s"), 1);
  EXPECT_FALSE(Log::Contains("limit.txt:2: gave up"));
}

TEST(InputScriptTest, RepeatRunsAnActionUntilStopNamesIt) {
  // A stop finds its repeat by the same action text, so "stop type x" leaves the tapping alone.
  InputScript script = InputScript::Parse(
      "at 0.1 repeat 0.3 type x\n"
      "at 0.2 repeat 0.5 tap Fire1\n"
      "on \"talk over\" stop type x\n"
      "after 0.2 stop tap Fire1\n",
      "repeat.txt");
  Recorder rec;
  script.Start(rec.Target());
  Play(script, rec, 2.0, [](double t) {
    if (std::abs(t - 0.9) < 1e-9) Log::Info("talk over");
  });
  // Typing comes at 0.1, 0.4 and 0.7. Its next turn would be 1.0, the frame in which the stop is
  // carried out, and the stop wins. Fire1 is tapped at 0.2 and 0.7 and is stopped before its turn
  // at 1.2.
  EXPECT_EQ(rec.done, (std::vector<std::string>{"0.10 type [x]", "0.20 press Fire1", "0.30 release Fire1", "0.40 type [x]",
                                                "0.70 type [x]", "0.70 press Fire1", "0.80 release Fire1"}));
}

// A fight that reacts to every blocked hit however many come, while the chain goes on past it.
TEST(InputScriptTest, EachLineActsOnEveryLogLineFromWhenTheChainReachesIt) {
  // An each line does not hold up the chain: once "fight" has fired, both rules stand and the
  // chain already waits for "defeated".
  InputScript script = InputScript::Parse(
      "on \"fight\" press Fire1\n"
      "each \"Clank\" +0.2 press Fire2\n"
      "each \"Earth\" release Fire2\n"
      "on \"defeated\" release Fire1\n"
      "after 0.3 quit\n",
      "each.txt");
  Recorder rec;
  script.Start(rec.Target());
  Play(script, rec, 2.0, [](double t) {
    if (std::abs(t - 0.1) < 1e-9) Log::Info("Clank");  // before the rule: not its line
    if (std::abs(t - 0.2) < 1e-9) Log::Info("fight");
    if (std::abs(t - 0.5) < 1e-9) Log::Info("Clank: no harm");
    if (std::abs(t - 0.8) < 1e-9) Log::Info("hit by Earth");
    if (std::abs(t - 1.0) < 1e-9) Log::Info("Clank: no harm");
    if (std::abs(t - 1.2) < 1e-9) Log::Info("Beast defeated");
    if (std::abs(t - 1.4) < 1e-9) Log::Info("Earth again");  // the rules stand after the chain moved on
  });
  // The two Clanks at 0.5 and 1.0 each give a press 0.2 s later, while the one at 0.1 came before
  // the rule stood. "defeated" at 1.2 gives the release at 1.3, and the quit is counted from 1.2,
  // so it falls at 1.5 together with the answer to the last "Earth".
  EXPECT_EQ(rec.done, (std::vector<std::string>{"0.30 press Fire1", "0.70 press Fire2", "0.90 release Fire2",
                                                "1.20 press Fire2", "1.30 release Fire1", "1.50 quit",
                                                "1.50 release Fire2"}));
  // The standing rules do not keep the script from being done; only the other lines count.
  EXPECT_TRUE(script.Done());
}

TEST(InputScriptTest, DestroyedScriptStopsListening) {
  Recorder rec;
  {
    // The inner block ends the script's life before the message is logged, while the recorder
    // outside it lives on to be checked.
    InputScript script = InputScript::Parse("on \"x\" quit", "gone.txt");
    script.Start(rec.Target());
  }
  Log::Info("x");  // would touch freed memory if the listener stayed
  EXPECT_TRUE(rec.done.empty());
}

TEST(InputScriptTest, ErrorsNameTheFileAndLine) {
  struct Case {
    std::string source;
    std::string expected;
  };
  const Case cases[] = {
      {"at 1 press Jump\njump 2", "bad.txt:2: a line starts with"},
      {"\n\nat x press Jump", "bad.txt:3: time \"x\" is not a number"},
      {"at -1 press Jump", "bad.txt:1: time -1 is negative"},
      {"at 1", "bad.txt:1: the line has no action"},
      {"at 1 press", "bad.txt:1: incomplete action; write \"press NAME\""},
      {"at 1 press Jump now", "bad.txt:1: unexpected \"now\""},
      {"at 1 dance", "bad.txt:1: unknown action \"dance\""},
      {"at 1 axis Horizontal 2", "bad.txt:1: axis value 2 is outside -1 to 1"},
      {"at 1 axis Horizontal", "bad.txt:1: incomplete action; write \"axis NAME VALUE\""},
      {"at 1 pointer down 3", "bad.txt:1: incomplete action; write \"pointer down X Y\""},
      {"at 1 pointer down 3 y", "bad.txt:1: pointer y \"y\" is not a number"},
      {"at 1 pointer sideways", "bad.txt:1: write \"pointer down X Y\" or \"pointer up\""},
      {"at 1 pointer up 4", "bad.txt:1: unexpected \"4\""},
      {"at 1 type", "bad.txt:1: incomplete action; write \"type TEXT\""},
      {"at 1 screenshot", "bad.txt:1: incomplete action; write \"screenshot FILE\""},
      {"at 1 quit now", "bad.txt:1: unexpected \"now\""},
      {"at nan quit", "bad.txt:1: time \"nan\" is not a number"},
      {"on Title press Jump", "bad.txt:1: \"on\" needs a quoted log text"},
      {"on \"\" press Jump", "bad.txt:1: the log text of \"on\" is empty"},
      {"each Clank press Fire2", "bad.txt:1: \"each\" needs a quoted log text"},
      {"each \"\" press Fire2", "bad.txt:1: the log text of \"each\" is empty"},
      {"on \"Title press Jump", "bad.txt:1: a quoted text has no closing \""},
      {"on \"Title\"+1 press Jump", "bad.txt:1: a quoted text must be followed by a space"},
      {"on \"Title\" +soon press Jump", "bad.txt:1: delay \"soon\" is not a number"},
      {"on \"Title\" +-1 press Jump", "bad.txt:1: delay +-1 is negative"},
      {"on \"Title\" +1", "bad.txt:1: the line has no action"},
      {"after", "bad.txt:1: \"after\" needs the seconds"},
      {"after -2 quit", "bad.txt:1: time -2 is negative"},
      {"at 1 tap", "bad.txt:1: incomplete action; write \"tap NAME\""},
      {"at 1 click 3", "bad.txt:1: incomplete action; write \"click X Y\""},
      {"at 1 repeat type x", "bad.txt:1: repeat time \"type\" is not a number"},
      {"at 1 repeat 0 type x", "bad.txt:1: repeat time 0 is not above 0"},
      {"at 1 repeat 0.2", "bad.txt:1: the line has no action"},
      {"at 1 repeat 0.2 repeat 1 type x", "bad.txt:1: \"repeat\" takes one plain action"},
      {"at 1 stop stop quit", "bad.txt:1: \"stop\" takes one plain action"},
      {"on \"won\" within", "bad.txt:1: \"within\" needs the seconds"},
      {"on \"won\" within 0 quit", "bad.txt:1: wait limit 0 is not above 0"},
      {"on \"won\" within soon quit", "bad.txt:1: wait limit \"soon\" is not a number"},
  };
  for (const Case& c : cases) {
    try {
      (void)InputScript::Parse(c.source, "bad.txt");
      // Reached only when Parse accepts a bad script. It does not stop the loop, so the remaining
      // cases are still tried.
      ADD_FAILURE() << "no error for: " << c.source;
    } catch (const DataError& e) {
      // Only a part of the message has to match, so its wording may go on after the expected text.
      EXPECT_NE(std::string(e.what()).find(c.expected), std::string::npos) << e.what() << "\n  for: " << c.source;
    }
  }
}

// A file that cannot be read gives the same error type as a bad script, so callers need one
// handler for both, and the message must contain the path.
TEST(InputScriptTest, MissingFileIsADataError) {
  try {
    (void)InputScript::Load("/nonexistent/halvik/script.txt");
    ADD_FAILURE() << "no error";
  } catch (const DataError& e) {
    EXPECT_NE(std::string(e.what()).find("/nonexistent/halvik/script.txt"), std::string::npos) << e.what();
  }
}

}  // namespace
}  // namespace halvik
