// Go-to, if-then, set variable, wait and end; the item command.
#include "events/DialogueIfThen.h"
#include "events/DialogueSetVar.h"
#include "events/NumberText.h"
#include "events/WaitForSecondsNoTimeScale.h"
#include "EventTest.h"
#include "state/GameDataHolder.h"

#include <gtest/gtest.h>

#include <cmath>

namespace halvik {
namespace {

using test::Cmd;
using test::SetVar;

// Each test builds an event as XML, plays it on the fixture's runner and steps frames until it
// ends, then judges it by the variables it left and by the log lines of the commands that started.
// Play runs no command itself: the first starts on the next step, so a variable set right after
// Play is in place before the event reads it. The number parsing, the real-time wait and the
// set-variable arithmetic are also called directly, without an event.
class FlowTest : public test::EventTest {};

// Both targets are line numbers counted from 0, and -1 goes on with the next line. The operands go
// into the XML unescaped, so they must not hold "<" or "&".
std::string IfThen(std::string_view left, std::string_view cond, std::string_view right, int t, int f) {
  return Cmd("DialogueIfThen", "<gotoIfTrue>" + std::to_string(t) + "</gotoIfTrue><gotoIfFalse>" + std::to_string(f) +
                                   "</gotoIfFalse><compareLeft>" + std::string(left) + "</compareLeft><compareRight>" +
                                   std::string(right) + "</compareRight><condition>" + std::string(cond) + "</condition>");
}

TEST_F(FlowTest, IfThenJumpsByCondition) {
  struct Case {
    std::string left, cond, right;
    bool holds;
  };
  // The NaN rows follow float comparison: NaN differs from everything, itself included, so only
  // NOT_EQUAL_TO holds. Other rows pin the number format: blanks around the number, an exponent
  // and a thousands comma are accepted.
  const Case cases[] = {
      {"%story", "MORE_EQUAL_THEN", "3", true}, {"2", "MORE_EQUAL_THEN", "3", false},
      {"1", "EQUALS", " 1.0 ", true},           {"1", "NOT_EQUAL_TO", "1", false},
      {"-2", "LESS_THAN", "1e1", true},         {"3", "LESS_EQUAL_THEN", "3", true},
      {"4", "MORE_THAN", "3", true},            {"1,000.5", "EQUALS", "1000.5", true},
      {"NaN", "NOT_EQUAL_TO", "NaN", true},     {"NaN", "EQUALS", "NaN", false},
      {"NaN", "LESS_EQUAL_THEN", "1", false},   {"Infinity", "MORE_THAN", "3.402823E+38", true},
  };
  // Starting an event copies gameVars[0] into %story, so this has to come before Play; the first
  // case then compares 3 with 3.
  GameDataHolder::instance.gameVars[0] = 3;
  for (const auto& c : cases) {
    // Line 1 marks the false branch, line 2 the true one.
    Play(IfThen(c.left, c.cond, c.right, 2, 1) + SetVar("%branch", 0) + SetVar("%branch", 1) + Cmd("DialogueEnd"));
    DialogueHandler::SetVar("%branch", -1);
    RunToEnd();
    float expected = c.holds ? 1 : 0;
    if (!c.holds) expected = 1;  // the false branch runs line 1, then line 2 as the next line
    EXPECT_EQ(DialogueHandler::GetVar("%branch"), expected) << c.left << " " << c.cond << " " << c.right;
    // Only the true branch skips line 1.
    EXPECT_EQ(FramesOf("ADDING EVENTSet variable").size(), c.holds ? 1u : 2u) << c.left << " " << c.cond;
    // The captured lines pile up over the loop; without this the next case would count this one's
    // commands as well.
    lines.clear();
  }
}

TEST_F(FlowTest, IfThenWithAnUnknownNameLogsAndComparesZero) {
  Play(IfThen("%never", "EQUALS", "0", 2, 1) + SetVar("%r", 1) + SetVar("%r", 2));
  RunToEnd();
  EXPECT_TRUE(Log::Contains("<color=red>Could not take var %never from list.  Set to 0.</color>"));
  EXPECT_EQ(DialogueHandler::GetVar("%r"), 2);
  EXPECT_EQ(FramesOf("ADDING EVENTSet variable").size(), 1u);
}

// The true target 3 lies past the last line, so a comparison that wrongly held would end the event
// with %next still 0.
TEST_F(FlowTest, IfThenFalseTargetMinusOneGoesOnWithTheNextLine) {
  Play(IfThen("1", "EQUALS", "2", 3, -1) + SetVar("%next", 7));
  DialogueHandler::SetVar("%next", 0);
  RunToEnd();
  EXPECT_EQ(DialogueHandler::GetVar("%next"), 7);
}

// Guards the order of add and compare. If the comparison read %i before the add took effect, it
// would see 0, 1, 2 and 3, giving four passes and a final 4.
TEST_F(FlowTest, LoopSeesOneTwoThree) {
  // 0: %i += 1; 1: if %i < 3 goto 0; 2: end
  Play(SetVar("%i", 1, "ADD") + IfThen("%i", "LESS_THAN", "3", 0, -1) + Cmd("DialogueEnd"));
  DialogueHandler::SetVar("%i", 0);
  RunToEnd();
  // Three passes: the comparison of each sees the raised value (1, 2, then 3 leaves).
  EXPECT_EQ(FramesOf("<B>ADDING EVENTIf/Then/Else</b>").size(), 3u);
  EXPECT_EQ(DialogueHandler::GetVar("%i"), 3);
}

// The first event takes %v from 0 to 5, then 5 / 2 = 2.5. The second goes on from there: 2.5 - 3 =
// -0.5, times 4 is -2.
TEST_F(FlowTest, SetVarAlterTypes) {
  EXPECT_EQ(DialogueSetVar::Apply(DialogueSetVar::ALTER_TYPE::ADD, 0, 5), 5);
  Play(SetVar("%v", 5, "ADD") + SetVar("%v", 2, "DIVIDE") + Cmd("DialogueWait"));
  RunToEnd();
  EXPECT_EQ(DialogueHandler::GetVar("%v"), 2.5f);
  Play(SetVar("%v", 3, "SUBTRACT") + SetVar("%v", 4, "MULTIPLY") + SetVar("%z", 0, "DIVIDE") + Cmd("DialogueWait"));
  DialogueHandler::SetVar("%z", 0);
  RunToEnd();
  EXPECT_EQ(DialogueHandler::GetVar("%v"), -2);
  EXPECT_TRUE(std::isnan(DialogueHandler::GetVar("%z")));  // 0 / 0, no error
  // A value outside the enum's named ones leaves the first operand as it was.
  EXPECT_EQ(DialogueSetVar::Apply(DialogueSetVar::ALTER_TYPE(7), 4, 9), 4);
}

TEST_F(FlowTest, SetVarFollowedByIfThenSeesTheNewValue) {
  Play(SetVar("%fresh", 9) + IfThen("%fresh", "EQUALS", "9", 3, 2) + SetVar("%out", 0) + SetVar("%out", 1));
  DialogueHandler::SetVar("%fresh", 0);
  RunToEnd();
  EXPECT_EQ(DialogueHandler::GetVar("%out"), 1);
  EXPECT_EQ(FramesOf("ADDING EVENTSet variable").size(), 2u);
}

// At this time scale 2 s of game time would last 100000 real seconds, so the wait can only finish
// if it counts real time.
TEST_F(FlowTest, WaitHoldsForItsDelayOnRealTime) {
  Time::timeScale = 0.00002f;
  Play(Cmd("DialogueWait", "<delay>2</delay>") + SetVar("%after", 1));
  DialogueHandler::SetVar("%after", 0);
  float start = Time::realtimeSinceStartup;
  while (DialogueHandler::GetVar("%after") == 0 && Time::realtimeSinceStartup - start < 5) Step();
  float held = Time::realtimeSinceStartup - start;
  EXPECT_GT(held, 2.0f);
  // The margin covers the frames spent starting the commands and releasing the hold.
  EXPECT_LT(held, 2.15f);
  Time::timeScale = 1;
}

TEST_F(FlowTest, WaitForSecondsNoTimeScaleIgnoresTheTimeScale) {
  Time::timeScale = 0.00002f;
  WaitForSecondsNoTimeScale wait(2);
  EXPECT_TRUE(wait.keepWaiting());
  // The two steps straddle the limit: 1.98 s still waits, 2.03 s does not.
  StepSeconds(1.98f);
  EXPECT_TRUE(wait.keepWaiting());
  StepSeconds(0.05f);
  EXPECT_FALSE(wait.keepWaiting());
  Time::timeScale = 1;
}

TEST_F(FlowTest, WaitReachedTwiceWaitsItsFullDelayAgain) {
  // 0: wait 0.5; 1: %n += 1; 2: if %n < 2 goto 0
  Play(Cmd("DialogueWait", "<delay>0.5</delay>") + SetVar("%n", 1, "ADD") + IfThen("%n", "LESS_THAN", "2", 0, -1));
  DialogueHandler::SetVar("%n", 0);
  float start = Time::realtimeSinceStartup;
  RunToEnd();
  // Two passes of 0.5 s each. A wait that kept its first start time would be over at once on the
  // second pass, at little more than 0.5 s in total.
  EXPECT_GT(Time::realtimeSinceStartup - start, 1.0f);
  EXPECT_EQ(DialogueHandler::GetVar("%n"), 2);
}

TEST_F(FlowTest, EndInTheMiddleEndsTheEvent) {
  Play(SetVar("%a", 1) + SetVar("%a", 2) + Cmd("DialogueEnd") + SetVar("%a", 3) + SetVar("%a", 4));
  RunToEnd();
  EXPECT_EQ(DialogueHandler::GetVar("%a"), 2);
  EXPECT_EQ(FramesOf("ADDING EVENTSet variable").size(), 2u);
  EXPECT_EQ(FramesOf("<B>END EVENT</b>").size(), 1u);
  Step(5);
  // The three are the two set-variable commands and the end command itself.
  EXPECT_EQ(FramesOf("ADDING EVENT").size(), 3u);  // nothing after the end starts later
}

TEST_F(FlowTest, NumberTextWritesWhatItReads) {
  const float values[] = {3, 2.5f, -0.125f, 1e7f, 123456.7f, 1e-5f, -3.5e12f, 0.1f};
  for (float v : values) {
    float back = 0;
    ASSERT_TRUE(NumberText::Parse(NumberText::Format(v), back)) << NumberText::Format(v);
    // The tolerance is relative because the text keeps only about seven digits: 123456.7 may come
    // back about 0.12 off.
    EXPECT_NEAR(back, v, std::abs(v) * 1e-6f) << NumberText::Format(v);
  }
  EXPECT_EQ(NumberText::Format(3), "3");
  EXPECT_EQ(NumberText::Format(2.5f), "2.5");
  float out = 0;
  EXPECT_FALSE(NumberText::Parse("abc", out));
  EXPECT_FALSE(NumberText::Parse("0x10", out));
  EXPECT_FALSE(NumberText::Parse("", out));
  EXPECT_FALSE(NumberText::Parse("1.2.3", out));
  EXPECT_TRUE(NumberText::Parse("  -1.5E+2 ", out));
  EXPECT_EQ(out, -150);
}

// Item ids are character codes, so '1' is written to the XML as 49. The two variables hold the
// item's slot index, or -1 when the hero does not have it: removing 'A' goes from slot 0 to -1,
// adding '1' from -1 to slot 1.
TEST_F(FlowTest, ItemCommandReportsSlotsBeforeAndAfter) {
  struct Case {
    int id, add;
    float before, after;
  };
  // A new hero: the Royal Sword "A" in slot 0.
  const Case cases[] = {{'1', 2, -1, 1}, {'A', -1, 0, -1}, {'5', -1, -1, -1}};
  for (const auto& c : cases) {
    // Each case starts from a fresh inventory, or the slots would depend on the case before.
    GameDataHolder::NewFile();
    Play(Cmd("DialogueAddOrRemoveItem", "<addItem>" + std::to_string(c.add) + "</addItem><itemID>" +
                                            std::to_string(c.id) + "</itemID>") +
         Cmd("DialogueWait"));
    RunToEnd();
    EXPECT_EQ(DialogueHandler::GetVar("%exist_before"), c.before) << char(c.id);
    EXPECT_EQ(DialogueHandler::GetVar("%exist_after"), c.after) << char(c.id);
  }
  GameDataHolder::NewFile();
  Play(Cmd("DialogueAddOrRemoveItem", "<addItem>2</addItem><itemID>49</itemID>"));
  RunToEnd();
  EXPECT_EQ(GameDataHolder::instance.GetCurrentHero().items[1], (Item{u'1', 2}));
}

}  // namespace
}  // namespace halvik
