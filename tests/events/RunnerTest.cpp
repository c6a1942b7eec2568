// The event runner's timing: one start per frame, holds at breakpoints, the first breakpoint
// check, jumps, the end of an event, and the event variables.
#include "events/DialogueGoTo.h"
#include "events/DialogueSetVar.h"
#include "events/DialogueWait.h"
#include "EventTest.h"
#include "state/GameDataHolder.h"

#include <gtest/gtest.h>

namespace halvik {
namespace {

using test::Cmd;
using test::SetVar;

class RunnerTest : public test::EventTest {};

// A command that completes when the test says so, and counts its starts.
class Probe : public DialogueCommand<Probe> {
 public:
  static constexpr std::string_view kTypeName = "Probe";
  bool release = false;
  int starts = 0;
  int startFrame = -1, completeFrame = -1;
  explicit Probe(bool bp = false) { breakpoint = bp; }
  Routine Run() override {
    ++starts;
    startFrame = Time::frameCount;
    co_await DialogueItem::Run();
    while (!release) co_await NextFrame();
    completed = true;
    completeFrame = Time::frameCount;
  }
};

TEST_F(RunnerTest, OneCommandStartedPerFrameThenHoldsAtTheBreakpoint) {
  auto a = std::make_shared<Probe>(), b = std::make_shared<Probe>();
  auto text = std::make_shared<Probe>(true);
  a->release = b->release = true;
  runner->StartEvent({a, b, text});
  EXPECT_TRUE(DialogueHandler::IS_RUNNING);
  int f0 = Time::frameCount;
  Step(3);
  EXPECT_EQ(a->startFrame, f0 + 1);
  EXPECT_EQ(b->startFrame, f0 + 2);
  EXPECT_EQ(text->startFrame, f0 + 3);
  EXPECT_EQ(FramesOf("<B>ADDING EVENTProbe</b>"), (std::vector<int>{f0 + 1, f0 + 2, f0 + 3}));
  EXPECT_EQ(FramesOf("<i>Halt, breakpoint at line 2: Probe </i>"), (std::vector<int>{f0 + 3}));
  Step(30);
  EXPECT_TRUE(DialogueHandler::IS_RUNNING);  // held while the breakpoint runs
  EXPECT_TRUE(runner->WaitingForBreakpoint());
  EXPECT_EQ(runner->RUNNING_STACKS(), 1);  // completed ones were taken off during the hold
  text->release = true;
  Step();  // completes in this frame's routines
  int done = Time::frameCount;
  Step();  // the hold ends
  EXPECT_FALSE(runner->WaitingForBreakpoint());
  EXPECT_TRUE(DialogueHandler::IS_RUNNING);
  Step();  // past the last line: the event ends
  EXPECT_FALSE(DialogueHandler::IS_RUNNING);
  EXPECT_EQ(FramesOf("<B>END EVENT</b>"), (std::vector<int>{done + 2}));
}

TEST_F(RunnerTest, SetVarsAndTextFromAFile) {
  Play(SetVar("%a", 1) + SetVar("%b", 2) + Cmd("DialogueWait"));
  int f0 = Time::frameCount;
  RunToEnd();
  EXPECT_EQ(FramesOf("<B>ADDING EVENT"), (std::vector<int>{f0 + 1, f0 + 2, f0 + 3}));
  EXPECT_EQ(IndexOf("<B>ADDING EVENTSet variable</b>"), 0);
  EXPECT_EQ(IndexOf("<B>ADDING EVENTWait for completion</b>"), 2);
  EXPECT_EQ(DialogueHandler::GetVar("%b"), 2);
}

TEST_F(RunnerTest, FirstBreakpointCheckCountsOnlyEarlierListedCommands) {
  // One command still listed: the go-to passes its first check and completes a frame later.
  {
    auto a = std::make_shared<Probe>();
    a->release = true;
    auto go = std::make_shared<Probe>(true);
    go->release = true;
    runner->StartEvent({a, go});
    RunToEnd();
    EXPECT_EQ(go->completeFrame - go->startFrame, 1);
  }
  // Two still listed: the first check fails; the next passes once the runner has taken
  // both off.
  {
    auto a = std::make_shared<Probe>(), b = std::make_shared<Probe>();
    a->release = b->release = true;
    auto go = std::make_shared<Probe>(true);
    go->release = true;
    runner->StartEvent({a, b, go});
    RunToEnd();
    EXPECT_EQ(go->completeFrame - go->startFrame, 2);
  }
  // An earlier command still running holds the breakpoint's base step until it is off the list.
  {
    auto walk = std::make_shared<Probe>(), other = std::make_shared<Probe>();
    other->release = true;
    auto go = std::make_shared<Probe>(true);
    go->release = true;
    runner->StartEvent({walk, other, go});
    Step(20);
    EXPECT_EQ(go->completeFrame, -1);
    walk->release = true;
    int released = Time::frameCount;
    RunToEnd();
    // walk completes in the next frame, is taken off in the one after, then two frames.
    EXPECT_EQ(go->completeFrame, released + 3);
  }
  // First line of an event: nothing listed, so its first check fails too.
  {
    auto go = std::make_shared<Probe>(true);
    go->release = true;
    runner->StartEvent({go});
    RunToEnd();
    EXPECT_EQ(go->completeFrame - go->startFrame, 2);
  }
}

TEST_F(RunnerTest, GoToLineZeroRestartsTheEvent) {
  // Lines 0-2 raise %n; line 3 jumps back while %n < 3, via an if-then.
  Play(SetVar("%n", 1, "ADD") + SetVar("%m", 1, "ADD") + Cmd("DialogueWait") +
       Cmd("DialogueIfThen", "<gotoIfTrue>0</gotoIfTrue><gotoIfFalse>-1</gotoIfFalse>"
                              "<compareLeft>%n</compareLeft><compareRight>3</compareRight><condition>LESS_THAN</condition>"));
  DialogueHandler::SetVar("%n", 0);
  DialogueHandler::SetVar("%m", 0);
  RunToEnd();
  EXPECT_EQ(DialogueHandler::GetVar("%n"), 3);
  EXPECT_EQ(DialogueHandler::GetVar("%m"), 3);
  EXPECT_EQ(FramesOf("<B>ADDING EVENTIf/Then/Else</b>").size(), 3u);
  EXPECT_EQ(FramesOf("<B>END EVENT</b>").size(), 1u);
}

TEST_F(RunnerTest, JumpIsFollowedAtTheHoldAndStartsTheTargetNextTick) {
  auto go = std::make_shared<DialogueGoTo>();
  go->lineToGoTo = 0;
  auto first = std::make_shared<Probe>();
  first->release = true;
  auto end = std::make_shared<DialogueGoTo>();
  end->lineToGoTo = 10;  // at or beyond the end: the event ends on the next tick
  runner->StartEvent({first, std::make_shared<Probe>(), std::make_shared<Probe>(), go});
  static_cast<Probe*>(runner->currentDialogue->items[1].get())->release = true;
  static_cast<Probe*>(runner->currentDialogue->items[2].get())->release = true;
  // Run until line 0 has started a second time.
  int guard = 0;
  while (first->starts < 2 && guard++ < 100) Step();
  ASSERT_EQ(first->starts, 2);
  // The tick that cleared the hold set the line to -1; line 0 started on the next tick.
  std::vector<int> adds = FramesOf("<B>ADDING EVENT");
  ASSERT_EQ(adds.size(), 5u);
  int goStart = adds[3];
  EXPECT_EQ(first->startFrame, goStart + 4);  // checks, completes, hold clears, line 0 starts
  runner->currentDialogue->items[3] = end;
  RunToEnd();
  EXPECT_FALSE(DialogueHandler::IS_RUNNING);
}

TEST_F(RunnerTest, EmptyEventEndsOnItsFirstTick) {
  Play("");
  EXPECT_TRUE(DialogueHandler::IS_RUNNING);
  Step();
  EXPECT_FALSE(DialogueHandler::IS_RUNNING);
  EXPECT_TRUE(Log::Contains("<B>END EVENT</b>"));
}

TEST_F(RunnerTest, BrokenFileDoesNotStartButStoryVariablesWereCopied) {
  GameDataHolder::instance.gameVars[0] = 5;
  EXPECT_THROW(runner->StartEvent(TextAsset{"bad.xml", "<DialogueHolder><items>"}), EventFileError);
  EXPECT_FALSE(DialogueHandler::IS_RUNNING);
  EXPECT_EQ(DialogueHandler::GetVar("%story"), 5);
}

TEST_F(RunnerTest, StoryVariablesInAndFlooredBackOut) {
  GameDataHolder::instance.gameVars[0] = 2;
  Play(SetVar("%story", 4.7f) + SetVar("%keys_Goblin", -0.5f) + Cmd("DialogueWait"));
  EXPECT_EQ(DialogueHandler::GetVar("%story"), 2);
  RunToEnd();
  EXPECT_EQ(GameDataHolder::instance.gameVars[0], 4);
  EXPECT_EQ(GameDataHolder::instance.gameVars[4], -1);
  // The runner's own variables come after the catalogue's, in insertion order.
  const auto& entries = DialogueHandler::variables.entries();
  ASSERT_GE(entries.size(), 12u);
  EXPECT_EQ(entries[0].first, "%story");
  EXPECT_EQ(entries[9].first, "%keys_Ismere");
  EXPECT_EQ(entries[10].first, "%isNessa");
  EXPECT_EQ(entries[11].first, "%isMobile");
}

TEST_F(RunnerTest, IsNessaFollowsTheCurrentHero) {
  const std::pair<int, float> cases[] = {{0, 1}, {1, 0}, {2, 1}, {3, 0}};
  for (auto [hero, expected] : cases) {
    GameDataHolder::instance.currentHero = hero;
    Play("");
    EXPECT_EQ(DialogueHandler::GetVar("%isNessa"), expected) << hero;
    RunToEnd();
  }
}

TEST_F(RunnerTest, EndEventSendsRefreshItemsOnlyToAGameController) {
  struct Shop : Component {
    int refreshed = 0;
    void RefreshItems() { ++refreshed; }
    bool HandleMessage(std::string_view name, const MessageArg& arg) override {
      static const MessageTable<Shop> table{{"RefreshItems", &Shop::RefreshItems}};
      return table.Call(*this, name, arg) || Component::HandleMessage(name, arg);
    }
  };
  Entity* e = Engine::CreateEntity("Shop");
  Shop* shop = e->AddComponent<Shop>();
  Play("");
  RunToEnd();
  EXPECT_EQ(shop->refreshed, 0);
  e->tag = "GameController";
  Play("");
  RunToEnd();
  EXPECT_EQ(shop->refreshed, 1);
}

TEST_F(RunnerTest, VariablesToString) {
  DialogueHandler::SetVar("%a", 1);
  DialogueHandler::SetVar("%ab", 2);
  DialogueHandler::SetVar("%gold", 250);
  DialogueHandler::SetVar("%half", 2.5f);
  DialogueHandler::SetVar("%big", 12345678);
  struct Case {
    std::string in, out;
  };
  const Case cases[] = {
      {"%ab", "1b"},  // %a was put in first
      {"Hi \\c[1]there\\c[0]", "Hi <color=#00ffff>there</color>"},
      {"\\c[2]gold\\c[0]\\nline", "<color=#ffff00>gold</color>\nline"},
      {"You have %gold coins", "You have 250 coins"},
      {"%half and %unknown", "2.5 and %unknown"},
      {"%big", "1.234568E+07"},
      {"\\C[1] \\c[3]", "\\C[1] \\c[3]"},
  };
  for (const auto& c : cases) EXPECT_EQ(DialogueHandler::VariablesToString(c.in), c.out) << c.in;
}

TEST_F(RunnerTest, VariablesKeepTheirPlaceAndLiveAcrossEvents) {
  DialogueHandler::SetVar("%x", 1);
  DialogueHandler::SetVar("%y", 2);
  DialogueHandler::SetVar("%x", 3);
  ASSERT_EQ(DialogueHandler::variables.size(), 2u);
  EXPECT_EQ(DialogueHandler::variables.entries()[0], (std::pair<std::string, float>{"%x", 3}));
  EXPECT_EQ(DialogueHandler::GetVar("%none"), 0);
  Play("");
  RunToEnd();
  EXPECT_EQ(DialogueHandler::GetVar("%y"), 2);
}

TEST_F(RunnerTest, DestroyingTheRunnerStopsTheEvent) {
  auto p = std::make_shared<Probe>(true);
  runner->StartEvent({p});
  Step(2);
  Engine::Destroy(runnerEntity);
  Step();
  EXPECT_FALSE(DialogueHandler::IS_RUNNING);
}

}  // namespace
}  // namespace halvik
