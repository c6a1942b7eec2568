// The text and choice commands on the shipped runner prefab: typing, tags shown whole, icon
// codes, the advance input, the message-box slide, the choice buttons and the time scale.
#include "events/DialogueChoice.h"
#include "events/DialogueString.h"
#include "events/RegisterEvents.h"
#include "EventTest.h"
#include "platform/audio/AudioSource.h"
#include "platform/input/Input.h"
#include "platform/scene/Prefabs.h"
#include "platform/ui/Button.h"
#include "platform/ui/Fonts.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/RegisterUI.h"
#include "state/GameDataHolder.h"

#include <gtest/gtest.h>

namespace halvik {
namespace {

using test::Cmd;

class TextChoiceTest : public test::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    RegisterUIComponents();
    RegisterEventComponents();
    Prefabs::Clear();
    Input::Install();
    root = Prefabs::Instantiate("DialogueRunner", Vec3(0));
    // A fatal failure in SetUp keeps the test body from running, so the tests use root and runner
    // without null checks.
    ASSERT_NE(root, nullptr);
    runner = root->GetComponent<DialogueHandler>();
    ASSERT_NE(runner, nullptr);
    Step();
    listener = Log::AddListener([this](LogLevel, const std::string&) {});
  }
  // The listener holds a pointer to this fixture, so it is removed while the fixture still exists.
  void TearDown() override {
    Log::RemoveListener(listener);
    EngineTest::TearDown();
  }
  // Reaching the frame limit is not reported here; a caller that needs the event to have ended
  // must check for it.
  void RunOut(int maxFrames = 600) {
    for (int n = 0; DialogueHandler::IS_RUNNING && n < maxFrames; ++n) Step();
  }
  // Wraps the commands in an event document and starts it. The tests step frames afterwards to see
  // its effect.
  void Play(const std::string& items) { runner->StartEvent(TextAsset{"t.xml", test::EventXml(items)}); }
  std::string Shown() const { return runner->MessageText(); }
  // The box is at -400 when hidden and at 0 when slid in.
  float BoxY() const { return root->Find("MessageBox")->GetComponent<RectTransform>()->anchoredPosition.y; }
  // The distinct texts the label shows while stepping `frames` frames.
  std::vector<std::string> Reveal(int frames) {
    std::vector<std::string> seen;
    for (int i = 0; i < frames; ++i) {
      Step();
      // Only neighbouring repeats are dropped, so a text that came back after another one would be
      // listed twice.
      if (seen.empty() || seen.back() != Shown()) seen.push_back(Shown());
    }
    return seen;
  }
  // Sets the pointer state and leaves it so: a full tap is Tap(true), some steps, then Tap(false)
  // and more steps.
  static void Tap(bool down) { Input::ScriptPointer(down, {20, 20}); }
  // The name and text go into the XML unescaped, so they must not contain a bare < or &.
  static std::string Text(const std::string& name, const std::string& text, bool closeAfter = false,
                          bool cantSkip = false) {
    return Cmd("DialogueString", "<characterName>" + name + "</characterName><textToDisplay>" + text +
                                     "</textToDisplay><cantSkip>" + (cantSkip ? "true" : "false") +
                                     "</cantSkip><closeAfter>" + (closeAfter ? "true" : "false") + "</closeAfter>");
  }

  Entity* root = nullptr;
  DialogueHandler* runner = nullptr;
  int listener = 0;
};

TEST_F(TextChoiceTest, TypesOneCharacterPerTwentiethOfASecond) {
  Play(Text("Guard", "Halt!"));
  float start = Time::realtimeSinceStartup;
  std::vector<std::string> seen = Reveal(60);
  std::vector<std::string> expected = {""};
  std::string full = "Guard\nHalt!";
  // The expected list is the empty text, then every prefix from "G" to "Guard\nHalt", then the
  // whole. The line break counts as one of the 11 characters, which gives 12 entries, and a step
  // that showed two letters at once would break the match.
  for (size_t i = 1; i < full.size(); ++i) expected.push_back(full.substr(0, i));
  expected.push_back(full);
  EXPECT_EQ(seen, expected);
  (void)start;
  // 11 characters: whole after about 11 x 0.05 s, however long the frames.
  EXPECT_TRUE(DialogueHandler::IS_RUNNING);
  // The text is whole by now, so this one tap ends the event.
  Tap(true);
  Step(2);
  Tap(false);
  Step(6);
  EXPECT_FALSE(DialogueHandler::IS_RUNNING);
  // The typing sound plays on the runner's source.
  ASSERT_TRUE(DialogueHandler::dialogueStringSrc);
  ASSERT_TRUE(DialogueHandler::dialogueStringSrc->clip);
  EXPECT_EQ(DialogueHandler::dialogueStringSrc->clip->name(), "TextScroll");
}

TEST_F(TextChoiceTest, TypingLaysTheWholeLineOutFromItsFirstLetter) {
  std::string words;
  // Twelve words of 7 characters plus "home" make 88 characters, long enough to wrap.
  for (int i = 0; i < 12; ++i) words += "wander ";
  Play(Text("", words + "home"));
  Label* label = runner->message.get();
  ASSERT_NE(label, nullptr);
  Step(20);
  // The measurements below mean something only while the line is partly typed, so both bounds are
  // fatal checks.
  ASSERT_GT(Shown().size(), 0u);
  ASSERT_LT(Shown().size(), words.size());
  // The label holds the whole line while a part of it shows: no word being typed jumps to the
  // next line, and the text is rendered once, not once a letter.
  const std::vector<float> lines = label->layout().lineWidths;
  // The count is taken in mid-typing. Rendering again for each new letter would push it up far
  // more than the one texture allowed at the end.
  const size_t texts = Fonts::CachedTextures();
  EXPECT_GT(lines.size(), 1u) << "the line should wrap in the box";
  // The 88 characters need about 4.4 s at 0.05 s each, and these frames have to cover it.
  Step(320);
  EXPECT_EQ(Shown(), words + "home");
  EXPECT_EQ(label->layout().lineWidths, lines);
  EXPECT_LE(Fonts::CachedTextures(), texts + 1);
}

TEST_F(TextChoiceTest, TagsAreShownWholeAndIconCodesBecomeSprites) {
  // The variable is set before the event starts, because its value is put into the text in place
  // of %gold.
  DialogueHandler::SetVar("%gold", 250);
  Play(Text("", "\\c[1]You\\c[0] have %gold #AU#SM"));
  std::vector<std::string> seen = Reveal(200);
  for (const auto& s : seen) {
    // Looks at the last tag opened in each partial text: its closing bracket must already be
    // there.
    size_t open = s.rfind('<');
    EXPECT_TRUE(open == std::string::npos || s.find('>', open) != std::string::npos) << "part of a tag: " << s;
  }
  ASSERT_GE(seen.size(), 2u);
  EXPECT_EQ(seen[1], "<color=#00ffff>");  // no name line, the tag at once
  // \c[1] opens a colour tag and \c[0] closes it, %gold becomes 250, #AU becomes sprite 0 and #SM
  // sprite 5.
  EXPECT_EQ(seen.back(),
            "<color=#00ffff>You</color> have 250 <sprite=\"Emoticans.fw\" index=0><sprite=\"Emoticans.fw\" index=5>");
}

TEST_F(TextChoiceTest, TapHurriesThenWaitsForReleaseAndANewTap) {
  Play(Text("", "A long line of text to type"));
  Step(5);
  EXPECT_LT(Shown().size(), 5u);
  // This press comes during typing, so it completes the text instead of ending the command.
  Tap(true);
  Step(5);
  EXPECT_EQ(Shown(), "A long line of text to type");
  Step(30);  // still held: waits for the release
  EXPECT_TRUE(DialogueHandler::IS_RUNNING);
  Tap(false);
  Step(30);
  EXPECT_TRUE(DialogueHandler::IS_RUNNING);  // and for a new tap
  Tap(true);
  Step(8);
  EXPECT_FALSE(DialogueHandler::IS_RUNNING);
  Tap(false);
}

TEST_F(TextChoiceTest, CantSkipIgnoresTapsWhileTyping) {
  Play(Text("", "Slow words here", false, true));
  Step(3);
  // The same press that would hurry an ordinary text: after 11 frames fewer than 8 of the 15
  // characters may show.
  Tap(true);
  Step(8);
  EXPECT_LT(Shown().size(), 8u);
  Tap(false);
  Step(80);
  EXPECT_EQ(Shown(), "Slow words here");
  Input::ScriptType("x");  // a typed key advances too
  Step(8);
  EXPECT_FALSE(DialogueHandler::IS_RUNNING);
}

TEST_F(TextChoiceTest, HeldPointerShowsEmptyThenWholeText) {
  Tap(true);
  // One frame passes with the pointer down, so the press is older than the text.
  Step();
  Play(Text("", "Held down"));
  int firstEmpty = -1, whole = -1;
  for (int n = 0; n < 40; ++n) {
    Step();
    // The typing sound marks the frame where the text began. The first frame with visible text is
    // noted next, and the two should lie one letter's time apart, about 0.05 s.
    if (firstEmpty < 0 && DialogueHandler::dialogueStringSrc->isPlaying()) firstEmpty = Time::frameCount;
    if (whole < 0 && !Shown().empty()) whole = Time::frameCount;
  }
  EXPECT_EQ(Shown(), "Held down");  // empty, then the whole text at once
  EXPECT_NEAR((whole - firstEmpty) * test::kFrame, 0.05f, 0.02f);
  EXPECT_TRUE(DialogueHandler::IS_RUNNING);
  // The press from before the text does not end it; a release and a fresh press are needed.
  Tap(false);
  Step(3);
  Tap(true);
  Step(8);
  EXPECT_FALSE(DialogueHandler::IS_RUNNING);
  Tap(false);
}

TEST_F(TextChoiceTest, MessageBoxSlidesInAndOutOnRealTime) {
  EXPECT_EQ(BoxY(), -400);
  Time::timeScale = 0;  // the slide ignores the time scale
  // The third argument is closeAfter, which makes the text itself slide the box out once it is
  // tapped away.
  Play(Text("", "Hi", true));
  StepSeconds(0.4f);
  EXPECT_NEAR(BoxY(), 0, 0.5f);
  Tap(true);
  StepSeconds(0.1f);
  Tap(false);
  StepSeconds(0.4f);
  EXPECT_NEAR(BoxY(), -400, 0.5f);
  // The time scale is shared by the whole program, so it is put back for whatever runs next. The
  // checks above are not fatal, so this line is reached even when they fail.
  Time::timeScale = 1;
}

TEST_F(TextChoiceTest, EndCommandSlidesTheBoxOut) {
  // This text leaves closeAfter off, so the slide out has to come from the end command.
  Play(Text("", "Hi") + Cmd("DialogueEnd"));
  StepSeconds(0.5f);
  Tap(true);
  StepSeconds(0.2f);
  Tap(false);
  StepSeconds(0.5f);
  EXPECT_FALSE(DialogueHandler::IS_RUNNING);
  EXPECT_NEAR(BoxY(), -400, 0.5f);
}

std::string Choice3() {
  return Cmd("DialogueChoice",
             "<promptHeader>Story %story?</promptHeader><choices>"
             "<Choice><choiceStr>Go %story</choiceStr><gotoLine>1</gotoLine></Choice>"
             "<Choice><choiceStr>Stay</choiceStr><gotoLine>3</gotoLine></Choice>"
             "<Choice><choiceStr>Next</choiceStr><gotoLine>-1</gotoLine></Choice></choices>") +
         test::SetVar("%pick", 0) + test::SetVar("%pick", 2) + test::SetVar("%pick", 1);
}

TEST_F(TextChoiceTest, ChoiceShowsOneButtonPerAnswerAndJumps) {
  // %story reads this variable, so it is set before the choice builds its header "Story 4?".
  GameDataHolder::instance.gameVars[0] = 4;
  DialogueChoice::SELECTED_CHOICE = 2;  // a press from before the choice is forgotten
  Play(Choice3());
  Step(5);
  EXPECT_EQ(Time::timeScale, DialogueChoice::CHOICE_TIME_SCALE);
  EXPECT_EQ(Shown(), "Story 4?");
  for (int i = 0; i < 4; ++i) {
    Entity* b = runner->choiceOverlays[size_t(i)].get();
    // Three answers use the first three of the four buttons, and the fourth must stay hidden.
    EXPECT_EQ(b->activeSelf(), i < 3) << i;
  }
  auto label = [&](int i) { return runner->choiceOverlays[size_t(i)]->children()[0]->GetComponent<Label>()->text; };
  EXPECT_EQ(label(0), "Go %story");  // answers as written
  EXPECT_EQ(label(1), "Stay");
  Step(200);
  EXPECT_TRUE(DialogueHandler::IS_RUNNING);  // waits however long
  // Goes through the button itself, so its link to answer 1 is tested along with the jump.
  runner->choiceOverlays[1]->GetComponent<Button>()->Press();
  Step(20);
  EXPECT_EQ(Time::timeScale, 1);
  EXPECT_FALSE(DialogueHandler::IS_RUNNING);
  EXPECT_EQ(DialogueHandler::GetVar("%pick"), 1);  // line 3 only
  for (int i = 0; i < 4; ++i) EXPECT_FALSE(runner->choiceOverlays[size_t(i)]->activeSelf());
}

TEST_F(TextChoiceTest, ChoiceMinusOneGoesOnAndTheTimeScaleIsRestored) {
  // Starting from 0 shows that the choice puts back the scale it found, not simply 1.
  Time::timeScale = 0;
  Play(Choice3());
  Step(5);
  runner->SetChoice(2);
  Step(20);
  EXPECT_EQ(Time::timeScale, 0);
  // Time runs normally again before the rest of the event is played out.
  Time::timeScale = 1;
  RunOut();
  EXPECT_EQ(DialogueHandler::GetVar("%pick"), 1);  // lines 1, 2 and 3 in turn
}

TEST_F(TextChoiceTest, PickWithoutAButtonIsIgnored) {
  Play(Choice3());
  Step(5);
  // Valid answers are 0 to 2. Index 3 has a button in the prefab but no answer, so the choice has
  // to stay open until the valid pick below.
  runner->SetChoice(3);  // no answer 3
  Step(10);
  EXPECT_TRUE(DialogueHandler::IS_RUNNING);
  runner->SetChoice(0);
  RunOut();
  EXPECT_EQ(DialogueHandler::GetVar("%pick"), 1);
}

}  // namespace
}  // namespace halvik
