// The event file format: values, defaults, .NET-serialiser files, errors, and writing.
#include "events/DialogueAddOrRemoveItem.h"
#include "events/DialogueAimCamera.h"
#include "events/DialogueAnimation.h"
#include "events/DialogueChoice.h"
#include "events/DialogueFlash.h"
#include "events/DialogueGoTo.h"
#include "events/DialogueIfThen.h"
#include "events/DialogueMoveActor.h"
#include "events/DialogueSendMessage.h"
#include "events/DialogueSetActive.h"
#include "events/DialogueSetVar.h"
#include "events/DialogueString.h"
#include "events/DialogueTeleportActor.h"
#include "events/DialogueWait.h"
#include "events/EventFile.h"
#include "EventTest.h"

#include <gtest/gtest.h>

#include <cmath>

namespace halvik {
namespace {

using test::Cmd;
using test::EventXml;

// Returns item i as a T that still belongs to the holder, so the holder must outlive the
// reference; at() throws on an index past the end. A wrong type is reported with the line and the
// real type name. EXPECT is used because gtest's ASSERT macros need a void function, and this one
// returns a reference.
template <class T>
T& As(const DialogueHolder& h, size_t i) {
  auto* p = dynamic_cast<T*>(h.items.at(i).get());
  EXPECT_NE(p, nullptr) << "line " << i << " is " << h.items.at(i)->TypeName();
  return *p;
}

// The text is parsed straight from memory; the path given here supplies the file name that starts
// the message. The fallback string matches no expected message, so input that is wrongly accepted
// fails the comparison.
std::string ErrorOf(const std::string& text) {
  try {
    EventFile::Read(text, "assets/events/bad.xml");
  } catch (const EventFileError& e) {
    return e.what();
  }
  return "(no error)";
}

TEST(EventFile, ReadsEveryTypeNameInDeclaredOrder) {
  auto names = EventFile::TypeNames();
  // The count is fixed here and again for the items read back, so a new command type means
  // changing both.
  ASSERT_EQ(names.size(), 18u);
  std::string items;
  for (auto n : names) items += Cmd(n);
  DialogueHolder h = EventFile::Read(EventXml(items), "all.xml");
  ASSERT_EQ(h.items.size(), 18u);
  for (size_t i = 0; i < names.size(); ++i) EXPECT_EQ(h.items[i]->TypeName(), names[i]);
  EXPECT_EQ(names.front(), "DialogueString");
  EXPECT_EQ(names.back(), "DialogueSaveGame");
}

TEST(EventFile, BreakpointsAndDisplayTextsOnConstruction) {
  struct Case {
    std::string_view type;
    bool breakpoint;
    std::string text;
  };
  // The text is the one before a field is set: DialogueString shows its empty character name
  // between the brackets, and the types from DialogueAimCamera on show their type name.
  const Case cases[] = {
      {"DialogueString", true, "Talk ()"},
      {"DialogueEnd", true, "End dialogue"},
      {"DialogueMoveActor", false, "Move actor"},
      {"DialogueAnimation", false, "Animation"},
      {"DialogueGoTo", true, "Goto"},
      {"DialogueIfThen", true, "If/Then/Else"},
      {"DialogueSetVar", false, "Set variable"},
      {"DialogueWait", true, "Wait for completion"},
      {"DialogueChoice", true, "Set choice"},
      {"DialogueSetActive", false, "Set active"},
      {"DialogueSendMessage", true, "Send message"},
      {"DialogueAimCamera", false, "DialogueAimCamera"},
      {"DialogueFlash", false, "DialogueFlash"},
      {"DialogueTeleportActor", true, "DialogueTeleportActor"},
      {"DialogueAddOrRemoveItem", false, "DialogueAddOrRemoveItem"},
      {"DialogueGameOver", false, "DialogueGameOver"},
      {"DialoguePlaySound", true, "DialoguePlaySound"},
      {"DialogueSaveGame", false, "DialogueSaveGame"},
  };
  for (const auto& c : cases) {
    auto item = EventFile::MakeCommand(c.type);
    ASSERT_TRUE(item) << c.type;
    EXPECT_EQ(item->breakpoint, c.breakpoint) << c.type;
    EXPECT_EQ(item->ToString(), c.text) << c.type;
  }
  // Even when a file says otherwise, breakpoint is not a stored field.
  DialogueHolder h = EventFile::Read(EventXml(Cmd("DialogueSetVar", "<breakpoint>true</breakpoint>")), "x.xml");
  EXPECT_FALSE(h.items[0]->breakpoint);
}

TEST(EventFile, SetVarDisplayTextFollowsAlterType) {
  const char* expected[] = {"Set variable", "(+) variable", "(-) variable", "(x) variable", "(/) variable"};
  for (int i = 0; i < 5; ++i) {
    DialogueSetVar v;
    v.alterType = DialogueSetVar::ALTER_TYPE(i);
    EXPECT_EQ(v.ToString(), expected[i]);
  }
  DialogueSetVar odd;
  // 9 is outside the five members; the text falls back to that of value 0.
  odd.alterType = DialogueSetVar::ALTER_TYPE(9);
  EXPECT_EQ(odd.ToString(), "Set variable");
}

TEST(EventFile, ValuesOfEveryKindInAnyOrder) {
  // Eight commands, read back below by their position in this list. Fields are given in mixed
  // order, such as z before x, and some are left out, so a reader that relied on position or on
  // completeness would fail.
  std::string items =
      Cmd("DialogueFlash", "<time>INF</time><g>-INF</g><r>NaN</r><b> 0.25 </b><waitUntilDone>true</waitUntilDone>") +
      Cmd("DialogueAddOrRemoveItem", "<itemID>65</itemID><addItem>-3</addItem>") +
      Cmd("DialogueIfThen", "<condition>MORE_EQUAL_THEN</condition><compareRight>3</compareRight>") +
      Cmd("DialogueTeleportActor",
          "<trans>SwordShield</trans><positionToMoveTo><z>3</z><x>1.5</x><y>-2e1</y></positionToMoveTo>"
          "<sceneToMoveTo>WorldMap</sceneToMoveTo>") +
      Cmd("DialogueChoice",
          "<choices><Choice><gotoLine>4</gotoLine><choiceStr>Yes &amp; more</choiceStr></Choice>"
          "<Choice><choiceStr>No</choiceStr></Choice></choices><promptHeader>Well?</promptHeader>") +
      Cmd("DialogueMoveActor",
          "<useActorPoints>true</useActorPoints><actorPoints><string>A</string><string /><string>C</string></actorPoints>"
          "<points><Vector3><x>1</x><y>2</y><z>3</z></Vector3><Vector3><x>4</x></Vector3></points>"
          "<actorName>Guard</actorName>") +
      Cmd("DialogueAimCamera", "<ease>punch</ease><transitionTime>0.5</transitionTime>") +
      Cmd("DialogueString", "<textToDisplay>  two  spaces </textToDisplay><characterName />");
  DialogueHolder h = EventFile::Read(EventXml(items), "values.xml");
  ASSERT_EQ(h.items.size(), 8u);

  auto& flash = As<DialogueFlash>(h, 0);
  // NaN compares unequal to itself, so isnan is needed here.
  EXPECT_TRUE(std::isnan(flash.r));
  EXPECT_EQ(flash.g, -INFINITY);
  // The blanks around 0.25 are ignored for a number; the string at the end of the list keeps its
  // blanks.
  EXPECT_EQ(flash.b, 0.25f);
  EXPECT_EQ(flash.time, INFINITY);
  EXPECT_TRUE(flash.waitUntilDone);
  EXPECT_EQ(flash.flashSoundEffect, "");

  auto& item = As<DialogueAddOrRemoveItem>(h, 1);
  // The file holds the character as its decimal code: 65 is A.
  EXPECT_EQ(item.itemID, u'A');
  EXPECT_EQ(item.addItem, -3);

  auto& ifThen = As<DialogueIfThen>(h, 2);
  EXPECT_EQ(ifThen.condition, DialogueIfThen::CONDITION::MORE_EQUAL_THEN);
  EXPECT_EQ(ifThen.compareLeft, "%var1");  // missing: construction value
  EXPECT_EQ(ifThen.compareRight, "3");
  EXPECT_EQ(ifThen.gotoIfTrue, 0);

  auto& tp = As<DialogueTeleportActor>(h, 3);
  EXPECT_EQ(tp.trans, DialogueTeleportActor::TRANSITION_TYPE::SwordShield);
  // Matched by name: z, x, y in the file become (1.5, -20, 3), with -2e1 read as -20.
  EXPECT_EQ(tp.positionToMoveTo, Vec3(1.5f, -20, 3));
  EXPECT_EQ(tp.sceneToMoveTo, "WorldMap");

  auto& choice = As<DialogueChoice>(h, 4);
  ASSERT_EQ(choice.choices.size(), 2u);
  EXPECT_EQ(choice.choices[0], (Choice{"Yes & more", 4}));
  EXPECT_EQ(choice.choices[1], (Choice{"No", 0}));
  EXPECT_EQ(choice.promptHeader, "Well?");

  auto& move = As<DialogueMoveActor>(h, 5);
  EXPECT_EQ(move.actorName, "Guard");
  EXPECT_TRUE(move.useActorPoints);
  // The empty element keeps its place as an empty string, so C stays at index 2.
  EXPECT_EQ(move.actorPoints, (std::vector<std::string>{"A", "", "C"}));
  ASSERT_EQ(move.points.size(), 2u);
  EXPECT_EQ(move.points[0], Vec3(1, 2, 3));
  EXPECT_EQ(move.points[1], Vec3(4, 0, 0));

  auto& aim = As<DialogueAimCamera>(h, 6);
  EXPECT_EQ(aim.ease, EaseType::punch);
  EXPECT_EQ(aim.transitionTime, 0.5f);

  auto& text = As<DialogueString>(h, 7);
  EXPECT_EQ(text.textToDisplay, "  two  spaces ");
  EXPECT_EQ(text.characterName, "");
  EXPECT_TRUE(text.breakpoint);
}

TEST(EventFile, MissingFieldsKeepConstructionValuesAndUnknownElementsAreIgnored) {
  // Six commands, two of them with elements that name no field, one nested, to show that an
  // unknown element is skipped with its content.
  std::string items = Cmd("DialogueIfThen", "<colour>blue</colour><gotoIfFalse>-1</gotoIfFalse>") +
                      Cmd("DialogueSetActive") + Cmd("DialogueSendMessage", "<extra><deep>1</deep></extra>") +
                      Cmd("DialogueAddOrRemoveItem") + Cmd("DialogueFlash") + Cmd("DialogueAnimation");
  std::string text = EventXml(items);
  // An element outside the list is ignored too.
  text.insert(text.find("</DialogueHolder>"), "<notes>anything</notes>");
  DialogueHolder h = EventFile::Read(text, "defaults.xml");
  ASSERT_EQ(h.items.size(), 6u);
  EXPECT_EQ(As<DialogueIfThen>(h, 0).gotoIfTrue, 0);  // a true condition jumps to line 0
  EXPECT_EQ(As<DialogueIfThen>(h, 0).gotoIfFalse, -1);
  EXPECT_EQ(As<DialogueSetActive>(h, 1).actorName, "Actor");
  EXPECT_TRUE(As<DialogueSetActive>(h, 1).activeSelf);
  EXPECT_EQ(As<DialogueSendMessage>(h, 2).actorName, "Player");
  EXPECT_EQ(As<DialogueSendMessage>(h, 2).methodToCall, "PlayerMethod");
  EXPECT_EQ(As<DialogueAddOrRemoveItem>(h, 3).addItem, 1);
  // The default is the digit 0, code 48, not the null character.
  EXPECT_EQ(As<DialogueAddOrRemoveItem>(h, 3).itemID, u'0');
  auto& flash = As<DialogueFlash>(h, 4);
  EXPECT_EQ(Vec3(flash.r, flash.g, flash.b), Vec3(1, 1, 1));
  EXPECT_EQ(flash.time, 1.0f);
  EXPECT_FALSE(flash.breakpoint);
  EXPECT_TRUE(As<DialogueAnimation>(h, 5).boolValue);
}

TEST(EventFile, EmptyItemsIsAnEventWithNoLines) {
  EXPECT_TRUE(EventFile::Read(EventXml(""), "empty.xml").items.empty());
  // The self-closing form reads as an empty list as well, here without an XML declaration or
  // namespace.
  EXPECT_TRUE(EventFile::Read("<DialogueHolder><items /></DialogueHolder>", "e.xml").items.empty());
}

TEST(EventFile, DotNetSerialiserFileWithByteOrderMark) {
  // The byte order mark comes before the XML declaration, lines end in CR LF, and indentation
  // stands between the elements; none of it may end up as content or as an item.
  std::string text =
      "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n"
      "<DialogueHolder xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\" "
      "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\">\r\n"
      "  <items>\r\n"
      "    <DialogueItem xsi:type=\"DialogueString\">\r\n"
      "      <characterName>Guard</characterName>\r\n"
      "      <textToDisplay>Halt!\\nWho goes there?</textToDisplay>\r\n"
      "      <cantSkip>false</cantSkip>\r\n"
      "      <closeAfter>true</closeAfter>\r\n"
      "    </DialogueItem>\r\n"
      "    <DialogueItem xsi:type=\"DialogueEnd\" />\r\n"
      "  </items>\r\n"
      "</DialogueHolder>";
  DialogueHolder h = EventFile::Read(text, "dotnet.xml");
  ASSERT_EQ(h.items.size(), 2u);
  auto& s = As<DialogueString>(h, 0);
  EXPECT_EQ(s.characterName, "Guard");
  // The file holds a backslash followed by n, and the reader leaves them as two characters instead
  // of making a line break.
  EXPECT_EQ(s.textToDisplay, "Halt!\\nWho goes there?");
  EXPECT_TRUE(s.closeAfter);
  EXPECT_EQ(h.items[1]->TypeName(), "DialogueEnd");
}

TEST(EventFile, UnicodeTextAndUtf16Files) {
  // The text holds a two-byte and a three-byte character, C3 B1 for U+00F1 and E2 98 85 for
  // U+2605, so both lengths go through the decoder below.
  std::string utf8 = EventXml(Cmd("DialogueString", "<textToDisplay>Ni\xC3\xB1o \xE2\x98\x85</textToDisplay>"));
  // The same file as UTF-16 little-endian with its byte order mark.
  std::string utf16 = "\xFF\xFE";
  std::u16string wide;
  for (size_t i = 0; i < utf8.size();) {
    // Through uint8_t first, because a plain char may be signed and a byte of 0x80 or more would
    // then compare as negative.
    auto c = uint8_t(utf8[i]);
    char32_t code = c;
    int n = 1;
    // The lead byte gives the length and its own low bits: E2 leaves 2 with n = 3, C3 leaves 3
    // with n = 2, and ASCII keeps n = 1. The test text must stay within U+FFFF, as sequences of up
    // to three bytes are decoded.
    if (c >= 0xE0) code = c & 0x0F, n = 3;
    else if (c >= 0xC0) code = c & 0x1F, n = 2;
    // Each following byte adds six bits: 2 becomes 0x98 with the byte 98, then 0x2605 with 85.
    for (int k = 1; k < n; ++k) code = (code << 6) | (uint8_t(utf8[i + size_t(k)]) & 0x3F);
    wide += char16_t(code);
    i += size_t(n);
  }
  for (char16_t u : wide) {
    // Low byte first, as little-endian demands: U+2605 becomes 05 26. For ASCII the high byte is
    // zero, so the string holds zero bytes and relies on its stored length.
    utf16 += char(u & 0xFF);
    utf16 += char(u >> 8);
  }
  for (const std::string& text : {utf8, utf16}) {
    DialogueHolder h = EventFile::Read(text, "u.xml");
    ASSERT_EQ(h.items.size(), 1u);
    EXPECT_EQ(As<DialogueString>(h, 0).textToDisplay, "Ni\xC3\xB1o \xE2\x98\x85");
  }
}

TEST(EventFile, OtherPrefixForTheSchemaInstanceNamespace) {
  // The prefix is i instead of xsi but bound to the same namespace, and the type attribute is
  // still found.
  std::string text =
      "<DialogueHolder xmlns:i=\"http://www.w3.org/2001/XMLSchema-instance\"><items>"
      "<DialogueItem i:type=\"DialogueGoTo\"><lineToGoTo>7</lineToGoTo></DialogueItem></items></DialogueHolder>";
  DialogueHolder h = EventFile::Read(text, "prefix.xml");
  ASSERT_EQ(h.items.size(), 1u);
  EXPECT_EQ(As<DialogueGoTo>(h, 0).lineToGoTo, 7);
}

TEST(EventFile, ErrorsNameFileLineAndProblem) {
  struct Case {
    std::string text;
    std::string expected;
  };
  const std::string head =
      "<?xml version=\"1.0\"?>\n<DialogueHolder xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\">\n<items>\n";
  const Case cases[] = {
      {head + "<DialogueItem xsi:type=\"DialogueGoTo\">\n<lineToGoTo>abc</lineToGoTo>\n</DialogueItem>\n</items></DialogueHolder>",
       "assets/events/bad.xml:5: DialogueGoTo: \"lineToGoTo\" is not an integer: \"abc\""},
      {head + "\n<DialogueItem xsi:type=\"DialogueTalk\" />\n</items></DialogueHolder>",
       "assets/events/bad.xml:5: unknown command type \"DialogueTalk\""},
      {head + "<DialogueItem>\n</DialogueItem></items></DialogueHolder>",
       "assets/events/bad.xml:4: a \"DialogueItem\" without xsi:type naming its command"},
      {"<?xml version=\"1.0\"?>\n\n<Dialogue><items /></Dialogue>",
       "assets/events/bad.xml:3: the root element is \"Dialogue\", not \"DialogueHolder\""},
      {head + "<DialogueItem xsi:type=\"DialogueEnd\">\n</items></DialogueHolder>",
       "assets/events/bad.xml:5: not well-formed XML"},
      {head + "<DialogueItem xsi:type=\"DialogueFlash\"><r>1,5</r></DialogueItem></items></DialogueHolder>",
       "assets/events/bad.xml:4: DialogueFlash: \"r\" is not a number: \"1,5\""},
      {head + "<DialogueItem xsi:type=\"DialogueString\">\n\n<cantSkip>yes</cantSkip></DialogueItem></items></DialogueHolder>",
       "assets/events/bad.xml:6: DialogueString: \"cantSkip\" is not true or false: \"yes\""},
      {head + "<DialogueItem xsi:type=\"DialogueIfThen\"><condition>GREATER</condition></DialogueItem></items></DialogueHolder>",
       "assets/events/bad.xml:4: DialogueIfThen: \"condition\" is not a member of CONDITION"},
      {head + "<DialogueItem xsi:type=\"DialogueAddOrRemoveItem\"><itemID>A</itemID></DialogueItem></items></DialogueHolder>",
       "assets/events/bad.xml:4: DialogueAddOrRemoveItem: \"itemID\" is not a character code"},
      {head + "<DialogueItem xsi:type=\"DialogueGoTo\"><lineToGoTo>99999999999</lineToGoTo></DialogueItem></items></DialogueHolder>",
       "assets/events/bad.xml:4: DialogueGoTo: \"lineToGoTo\" is not an integer"},
      {head + "<DialogueItem xsi:type=\"DialogueMoveActor\"><points><Vector3><x>one</x></Vector3></points></DialogueItem></items></DialogueHolder>",
       "assets/events/bad.xml:4: DialogueMoveActor: \"x\" is not a number"},
      {"", "assets/events/bad.xml:1: not well-formed XML"},
  };
  for (const auto& c : cases) {
    std::string got = ErrorOf(c.text);
    // Compared over the length of the expected text, so a case may leave off the end of a message;
    // on failure the full message is shown.
    EXPECT_EQ(got.substr(0, c.expected.size()), c.expected) << got;
  }
}

TEST(EventFile, WrittenFileReadsBackToTheSameCommands) {
  std::string items =
      Cmd("DialogueString", "<characterName>Guard &lt;3</characterName><textToDisplay> a\nb </textToDisplay><cantSkip>true</cantSkip>") +
      Cmd("DialogueFlash", "<r>NaN</r><g>INF</g><b>0.1</b><time>-INF</time><flashSoundEffect>Thunder</flashSoundEffect>") +
      Cmd("DialogueChoice", "<choices><Choice><choiceStr>A</choiceStr><gotoLine>-1</gotoLine></Choice></choices>") +
      Cmd("DialogueMoveActor", "<points><Vector3><x>0.3</x><y>1e-7</y><z>-0</z></Vector3></points><actorPoints><string>M</string></actorPoints>") +
      Cmd("DialogueAddOrRemoveItem", "<itemID>8364</itemID>") +
      Cmd("DialogueAimCamera", "<ease>easeInOutElastic</ease><actorToLookAt>Boss</actorToLookAt>");
  // After the six filled commands comes one of each type with no fields given, 24 in total, so
  // defaults are written and read back too.
  for (auto n : EventFile::TypeNames()) items += Cmd(n);
  DialogueHolder first = EventFile::Read(EventXml(items), "a.xml");
  std::string written = EventFile::Write(first);
  EXPECT_EQ(written.rfind("<?xml version=\"1.0\" encoding=\"utf-8\"?>", 0), 0u) << written.substr(0, 80);
  EXPECT_NE(written.find("xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\""), std::string::npos);
  DialogueHolder second = EventFile::Read(written, "b.xml");
  ASSERT_EQ(second.items.size(), first.items.size());
  // Written again, the text is the same: every stored field survived.
  EXPECT_EQ(EventFile::Write(second), written);
  auto& flash = As<DialogueFlash>(second, 1);
  EXPECT_TRUE(std::isnan(flash.r));
  EXPECT_EQ(flash.g, INFINITY);
  // 0.1 has no exact binary form, so the writer has to give enough digits to parse back to the
  // same float.
  EXPECT_EQ(flash.b, 0.1f);
  EXPECT_EQ(As<DialogueString>(second, 0).textToDisplay, " a\nb ");
  EXPECT_EQ(As<DialogueString>(second, 0).characterName, "Guard <3");
  // 8364 is 0x20AC, beyond one byte, so the code must be kept as a full 16-bit value.
  EXPECT_EQ(As<DialogueAddOrRemoveItem>(second, 4).itemID, u'\u20AC');
  EXPECT_EQ(As<DialogueMoveActor>(second, 3).points[0].y, 1e-7f);
}

TEST(EventFile, AwkwardTextSurvivesWritingAndReading) {
  // Texts that plain XML writing would lose or change: a parser turns a bare CR or CR LF into LF,
  // code 1 is not allowed in XML 1.0, blanks alone may be taken for formatting, and markup or ]]>
  // has to be escaped to come back as text.
  const std::string texts[] = {"a\rb", "\r\n", "   ", "\t tab", "x\x01y", "<b>&amp;</b>", "]]>", "\n lead", "trail \n"};
  for (const std::string& raw : texts) {
    std::string t;  // the escapes above written out
    for (size_t i = 0; i < raw.size(); ++i) {
      if (raw[i] == '\\' && i + 1 < raw.size()) {
        char n = raw[++i];
        if (n == 'r') t += '\r';
        else if (n == 'n') t += '\n';
        else if (n == 't') t += '\t';
        else if (n == 'x') { t += char(std::stoi(raw.substr(i + 1, 2), nullptr, 16)); i += 2; }
      } else {
        t += raw[i];
      }
    }
    DialogueHolder h;
    auto s = std::make_shared<DialogueString>();
    s->textToDisplay = t;
    h.items.push_back(s);
    std::string written = EventFile::Write(h);
    DialogueHolder back = EventFile::Read(written, "w.xml");
    ASSERT_EQ(back.items.size(), 1u);
    EXPECT_EQ(As<DialogueString>(back, 0).textToDisplay, t) << written;
    // Writing the reread commands must give the same bytes, so repeated opening and saving does
    // not change a file.
    EXPECT_EQ(EventFile::Write(back), written);
  }
}

}  // namespace
}  // namespace halvik
