// Command editor fields drawn into a scripted layout, the editor's document, and the round
// trip from editor to file to game.
#include "events/CheckEvent.h"
#include "events/DialogueAddOrRemoveItem.h"
#include "events/DialogueChoice.h"
#include "events/DialogueFlash.h"
#include "events/DialogueGoTo.h"
#include "events/DialogueIfThen.h"
#include "events/DialogueMoveActor.h"
#include "events/DialogueSetVar.h"
#include "events/DialogueString.h"
#include "events/DialogueTeleportActor.h"
#include "events/EventDocument.h"
#include "events/EventFile.h"
#include "platform/core/DataFolder.h"
#include "platform/core/Log.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

namespace halvik {
namespace {

// Records every control as a line and answers with scripted values: text fields by their
// position among text fields, toggles and buttons by label.
class ScriptGui : public EditorGui {
 public:
  std::vector<std::string> drawn;
  // The scripts in these three maps outlive Reset, so a later draw repeats them unless the test
  // clears or overwrites them.
  std::map<int, std::string> texts;       // text field index -> typed text
  std::map<std::string, bool> toggles;    // label -> clicked on (true) or off (false)
  std::map<std::string, bool> buttons;    // label -> pressed
  // Counts text fields since the last Reset; without a Reset before a second draw the indices
  // would carry on from the first draw and miss the script.
  int textIndex = 0;

  void Label(std::string_view text) override { drawn.push_back("label " + std::string(text)); }
  std::string TextField(const std::string& value, int maxLength) override {
    drawn.push_back("text " + value + (maxLength ? " max" + std::to_string(maxLength) : ""));
    // The index advances even where no text is scripted; an unscripted field hands back the shown
    // value, as if the user had typed nothing.
    auto it = texts.find(textIndex++);
    return it == texts.end() ? value : it->second;
  }
  bool Toggle(bool value, std::string_view label) override {
    // The state recorded is the one passed in, before the scripted click, so a toggle clicked on
    // in this draw still shows as off.
    drawn.push_back(std::string("toggle ") + std::string(label) + (value ? " on" : " off"));
    auto it = toggles.find(std::string(label));
    return it == toggles.end() ? value : it->second;
  }
  bool Button(std::string_view label, float width) override {
    drawn.push_back("button " + std::string(label) + (width > 0 ? " " + std::to_string(int(width)) : ""));
    // Presence of the label in the map is the press; the stored bool is not read.
    return buttons.count(std::string(label)) > 0;
  }
  void Space(float pixels) override { drawn.push_back("space " + std::to_string(int(pixels))); }
  void BeginHorizontal() override { drawn.push_back("("); }
  void EndHorizontal() override { drawn.push_back(")"); }
  void Reset() {
    drawn.clear();
    textIndex = 0;
  }
  std::string Joined() const {
    std::string s;
    // Each entry ends with a bar, including the last, so a search for "text |" finds a field drawn
    // with an empty value.
    for (auto& d : drawn) s += d + "|";
    return s;
  }
};

TEST(EditorFields, NumberFieldsShowAndReadNumbers) {
  ScriptGui gui;
  EXPECT_EQ(DialogueItem::FloatField(gui, "v", 2), 2.0f);
  // Two controls are drawn before the text field, which puts it at index 2. The whole number 2 is
  // shown with a decimal.
  EXPECT_EQ(gui.drawn[2], "text 2.0");
  gui.Reset();
  DialogueItem::FloatField(gui, "v", 2.5f);
  EXPECT_EQ(gui.drawn[2], "text 2.5");
  gui.Reset();
  gui.texts[0] = "1e3";
  EXPECT_EQ(DialogueItem::FloatField(gui, "v", 2.5f), 1000.0f);
  gui.Reset();
  gui.texts[0] = "abc";
  // Text that is no number gives 0 and not the previous 2.5.
  EXPECT_EQ(DialogueItem::FloatField(gui, "v", 2.5f), 0.0f);

  DialogueGoTo go;
  go.lineToGoTo = 5;
  gui.Reset();
  gui.texts[0] = "seven";
  // The old 5 is drawn first, then the typed word replaces it with 0; the next draw takes 12 from
  // text with blanks around it.
  go.DrawEditor(gui);
  EXPECT_EQ(gui.Joined(), "(|label Line to go to: |text 5|)|");
  EXPECT_EQ(go.lineToGoTo, 0);
  gui.Reset();
  gui.texts[0] = " 12 ";
  go.DrawEditor(gui);
  EXPECT_EQ(go.lineToGoTo, 12);
}

TEST(EditorFields, EnumTogglesFiveToARow) {
  // Emptied first, so the check for the CONDITION line below cannot be met by a line from an
  // earlier test.
  Log::ClearCapture();
  ScriptGui gui;
  DialogueIfThen ifThen;
  ifThen.DrawEditor(gui);
  // CONDITION has six members: five fill the first row and NOT_EQUAL_TO opens a second.
  EXPECT_EQ(gui.Joined(),
            "label If|text %var1|"
            "(|toggle EQUALS on|toggle LESS_THAN off|toggle MORE_THAN off|toggle LESS_EQUAL_THEN off|"
            "toggle MORE_EQUAL_THEN off|)|(|toggle NOT_EQUAL_TO off|)|"
            "label Than|text %var2|space 1|(|label If true goto line |text 0|)|(|label If false goto line |text 0|)|");
  EXPECT_TRUE(Log::Contains("Field type: CONDITION"));

  DialogueSetVar setVar;
  gui.Reset();
  gui.toggles["DIVIDE"] = true;
  setVar.DrawEditor(gui);
  EXPECT_EQ(setVar.alterType, DialogueSetVar::ALTER_TYPE::DIVIDE);
  // The rows were recorded before the click took effect, so SET still reads on although alterType
  // is already DIVIDE.
  std::string rows = gui.Joined();
  EXPECT_NE(rows.find("(|toggle SET on|toggle ADD off|toggle SUBTRACT off|toggle MULTIPLY off|toggle DIVIDE off|)|"),
            std::string::npos)
      << rows;
  // Clicking the selected toggle off leaves it selected.
  gui.Reset();
  gui.toggles.clear();
  gui.toggles["DIVIDE"] = false;
  setVar.DrawEditor(gui);
  EXPECT_EQ(setVar.alterType, DialogueSetVar::ALTER_TYPE::DIVIDE);
}

TEST(EditorFields, GetValueOfNeedsAType) {
  try {
    DialogueItem::GetValueOf(nullptr, "EQUALS");
    // Reached when no exception is thrown, which would otherwise let the test pass silently.
    FAIL();
  } catch (const std::invalid_argument& e) {
    EXPECT_NE(std::string(e.what()).find("Specified enum type could not be found"), std::string::npos);
    EXPECT_NE(std::string(e.what()).find("enumName"), std::string::npos);
  }
  EnumInfo info = EnumInfoOf<DialogueIfThen::CONDITION>();
  EXPECT_EQ(DialogueItem::GetValueOf(&info, "NOT_EQUAL_TO"), 5);
}

TEST(EditorFields, ChoiceCountReplacesTheAnswers) {
  DialogueChoice choice;
  choice.choices = {{"a", 1}, {"b", 2}, {"c", 3}};  // as loaded: both counters 0
  ScriptGui gui;
  choice.DrawEditor(gui);
  EXPECT_EQ(choice.choices.size(), 3u);  // loaded answers stay until a count is typed
  gui.Reset();
  // Text field 0 is the prompt and field 1 the count. The shown count is still 0, so typing 3 is a
  // change and replaces the three loaded answers with three empty ones.
  gui.texts[1] = "3";
  choice.DrawEditor(gui);
  ASSERT_EQ(choice.choices.size(), 3u);
  EXPECT_EQ(choice.choices[0], Choice{});
  gui.Reset();
  gui.texts.clear();
  // The count is 3 already, so the answers stay, and fields 2 and 3 fill the text and line of the
  // first one.
  gui.texts[1] = "3";
  gui.texts[2] = "Yes";
  gui.texts[3] = "4";
  choice.DrawEditor(gui);
  EXPECT_EQ(choice.choices[0], (Choice{"Yes", 4}));
  gui.Reset();
  gui.texts.clear();
  gui.texts[1] = "2";
  choice.DrawEditor(gui);
  ASSERT_EQ(choice.choices.size(), 2u);
  EXPECT_EQ(choice.choices[0], Choice{});  // new empty answers, not the first two old ones
  gui.Reset();
  gui.texts[1] = "-4";
  choice.DrawEditor(gui);
  EXPECT_TRUE(choice.choices.empty());
}

TEST(EditorFields, ClearSceneHidesTheTransitionToggles) {
  DialogueTeleportActor tp;
  tp.sceneToMoveTo = "WorldMap";
  ScriptGui gui;
  tp.DrawEditor(gui);
  EXPECT_NE(gui.Joined().find("toggle Instant on"), std::string::npos);
  gui.Reset();
  gui.buttons["Clear Scene"] = true;
  // The press takes effect within this same draw: the scene is emptied before the point where the
  // transition toggles would be drawn.
  tp.DrawEditor(gui);
  EXPECT_EQ(tp.sceneToMoveTo, "");
  EXPECT_EQ(gui.Joined().find("toggle Instant"), std::string::npos);
  EXPECT_NE(gui.Joined().find("text |"), std::string::npos);  // the scene field shows empty
}

TEST(EditorFields, MoveActorPlusAddsAPointOrAMarker) {
  DialogueMoveActor move;
  ScriptGui gui;
  gui.buttons["+"] = true;
  move.DrawEditor(gui);
  ASSERT_EQ(move.points.size(), 1u);
  EXPECT_NE(gui.Joined().find("button + 30|space 50|"), std::string::npos);
  gui.Reset();
  gui.toggles["Use empty actors as path: "] = true;
  // The "+" script is still set after Reset, so this draw presses it again; the toggle is read
  // first and sends the new entry to actorPoints.
  move.DrawEditor(gui);
  EXPECT_EQ(move.actorPoints.size(), 1u);
  EXPECT_NE(gui.Joined().find("label pt 0:"), std::string::npos);
}

TEST(EditorFields, ItemFieldHoldsOneCharacter) {
  DialogueAddOrRemoveItem item;
  ScriptGui gui;
  gui.texts[1] = "B";
  item.DrawEditor(gui);
  EXPECT_EQ(item.itemID, u'B');
  EXPECT_NE(gui.Joined().find("text 0 max1"), std::string::npos);
  gui.Reset();
  gui.texts[1] = "";
  item.DrawEditor(gui);
  EXPECT_EQ(item.itemID, u'B');  // emptied, the field keeps the item
}

TEST(EditorFields, EveryCommandDrawsItsFields) {
  const std::map<std::string_view, std::string_view> firstControl = {
      {"DialogueString", "label Character name"},     {"DialogueEnd", "label This element is not editable."},
      {"DialogueMoveActor", "label Move this fellar"}, {"DialogueAnimation", "label Actor name"},
      {"DialogueGoTo", "("},                            {"DialogueIfThen", "label If"},
      {"DialogueSetVar", "label Variable:"},            {"DialogueWait", "("},
      {"DialogueChoice", "label Top prompt"},          {"DialogueSetActive", "label Actor Name"},
      {"DialogueSendMessage", "label Actor"},           {"DialogueAimCamera", "toggle Is a breakpoint? off"},
      {"DialogueFlash", "label Note: colors should be between 0.0 to 1.0"},
      {"DialogueTeleportActor", "("},                   {"DialogueAddOrRemoveItem", "("},
      {"DialogueGameOver", "label This thing has no parameters."},
      {"DialoguePlaySound", "("},                       {"DialogueSaveGame", "label This thing has no parameters."},
  };
  // at() throws for a name missing from the table, so a command added to TypeNames needs a row
  // there too.
  for (auto name : EventFile::TypeNames()) {
    auto item = EventFile::MakeCommand(name);
    ScriptGui gui;
    item->DrawEditor(gui);
    ASSERT_FALSE(gui.drawn.empty()) << name;
    EXPECT_EQ(gui.drawn[0], firstControl.at(name)) << name;
  }
}

// Gives each test an "editor" directory under the data folder and removes it with its files
// afterwards, so no saved file leaks into the next test.
class EditorDocumentTest : public ::testing::Test {
 protected:
  std::filesystem::path dir = DataFolder::Path() / "editor";
  void SetUp() override { std::filesystem::create_directories(dir); }
  void TearDown() override { std::filesystem::remove_all(dir); }
};

TEST_F(EditorDocumentTest, EditAndSaveReadsBackToTheSameCommands) {
  EventDocument doc;
  for (auto name : EventFile::TypeNames()) ASSERT_TRUE(doc.Add(name));
  EXPECT_FALSE(doc.Add("DialogueNope"));
  ASSERT_TRUE(doc.Insert(0, "DialogueString"));
  ASSERT_TRUE(doc.Delete(3));
  ASSERT_TRUE(doc.Move(0, 1));
  // Moves past either end are refused.
  EXPECT_FALSE(doc.Move(0, -1));
  EXPECT_FALSE(doc.Move(doc.size() - 1, 1));

  // Edit two commands through their editor fields.
  ScriptGui gui;
  auto* text = dynamic_cast<DialogueString*>(doc.At(1));
  ASSERT_NE(text, nullptr);
  gui.texts = {{0, "Guard"}, {1, "Halt! \\c[1]You\\c[0] there."}};
  gui.toggles = {{"Close box after?", true}};
  text->DrawEditor(gui);
  auto* flash = dynamic_cast<DialogueFlash*>(doc.At(12));
  ASSERT_NE(flash, nullptr) << doc.At(12)->TypeName();
  gui.Reset();
  // Fields 0, 2, 3 and 4 land in r, b, time and flashSoundEffect. 0.5 and 0.25 are exact in
  // binary, so the equality checks hold after the trip through text.
  gui.texts = {{0, "0.5"}, {1, "0"}, {2, "0.25"}, {3, "3"}, {4, "Thunder"}};
  gui.toggles = {{"Wait until done: ", true}};
  flash->DrawEditor(gui);
  EXPECT_TRUE(doc.dirty);

  std::string file = (dir / "edited.xml").string();
  doc.Save(file);
  EXPECT_FALSE(doc.dirty);
  EventDocument back = EventDocument::Open(file);
  ASSERT_EQ(back.size(), doc.size());
  EXPECT_EQ(back.Lines(), doc.Lines());
  EXPECT_EQ(back.Lines()[1], "1: Talk (Guard)");
  // Lines holds the display texts alone, so comparing the written XML is what covers the stored
  // fields.
  EXPECT_EQ(EventFile::Write(back.holder), EventFile::Write(doc.holder));
  auto* flashBack = dynamic_cast<DialogueFlash*>(back.At(12));
  ASSERT_NE(flashBack, nullptr);
  EXPECT_EQ(flashBack->r, 0.5f);
  EXPECT_EQ(flashBack->b, 0.25f);
  EXPECT_EQ(flashBack->time, 3.0f);
  EXPECT_TRUE(flashBack->waitUntilDone);
  EXPECT_EQ(flashBack->flashSoundEffect, "Thunder");

  // The game's check reads the saved file the same way.
  std::ostringstream out;
  EXPECT_EQ(CheckEventFile(file, out), 0);
  // The first 25 characters reach to the end of "Guard".
  EXPECT_EQ(out.str().substr(0, 25), "0: Talk ()\n1: Talk (Guard");
}

TEST_F(EditorDocumentTest, CheckEventReportsTheError) {
  std::string file = (dir / "bad.xml").string();
  std::ofstream(file) << "<DialogueHolder>\n<items>\n<DialogueItem/>\n</items></DialogueHolder>";
  std::ostringstream out;
  EXPECT_EQ(CheckEventFile(file, out), 1);
  EXPECT_EQ(out.str(), file + ":3: a \"DialogueItem\" without xsi:type naming its command\n");
  std::ostringstream missing;
  EXPECT_EQ(CheckEventFile((dir / "none.xml").string(), missing), 1);
  // Open throws where CheckEventFile turned the same missing file into a return of 1.
  EXPECT_THROW(EventDocument::Open((dir / "none.xml").string()), EventFileError);
}

}  // namespace
}  // namespace halvik
