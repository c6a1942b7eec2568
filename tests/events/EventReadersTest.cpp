// Event files of every shape a serialiser or an editor may leave: each reads to the commands
// it holds or is refused with an EventFileError, and what reads writes back and reads again to
// the same text.
#include "events/EventFile.h"
#include "platform/core/Files.h"
#include "EventTest.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace halvik {
namespace {

using test::Cmd;
using test::EventXml;

// What a reading gives, as text: the file written back, or the error. Anything thrown other
// than an EventFileError fails the test.
std::string Outcome(std::string_view text) {
  try {
    return EventFile::Write(EventFile::Read(text, "x.xml"));
  } catch (const EventFileError& e) {
    return std::string("error: ") + e.what();
  } catch (const std::exception& e) {
    ADD_FAILURE() << "the reader threw " << e.what() << " on " << text;
    return "";
  }
}

// True when `text` reads; what it wrote then reads back to itself.
bool Reads(std::string_view text) {
  std::string written = Outcome(text);
  if (written.rfind("error: ", 0) == 0) return false;
  EXPECT_EQ(Outcome(written), written) << text;
  return true;
}

// A file with every kind of value, lists, references and an unknown element.
std::string RichEvent(std::string_view lineEnd = "\n") {
  std::string items =
      Cmd("DialogueString",
          "<characterName>Guard &lt;3 &amp; co</characterName><textToDisplay>Halt!&#13;&#10;&#x20AC; &quot;x&apos;"
          "</textToDisplay><cantSkip>true</cantSkip><closeAfter>false</closeAfter>") +
      Cmd("DialogueFlash", "<r>NaN</r><g> INF </g><b>-0.25</b><time>1e-3</time><waitUntilDone>1</waitUntilDone>") +
      Cmd("DialogueChoice",
          "<promptHeader>   </promptHeader><choices>\n <Choice><gotoLine>4</gotoLine><choiceStr>Yes</choiceStr></Choice>"
          "<Choice><choiceStr>No</choiceStr><unknown><deeper>x</deeper></unknown></Choice></choices>") +
      Cmd("DialogueMoveActor",
          "<points><Vector3><x>1</x><y>2</y><z>3</z></Vector3><Vector3 /></points>"
          "<actorPoints><string>A</string><string/><string>C</string></actorPoints><actorName>Guard</actorName>") +
      Cmd("DialogueTeleportActor", "<trans>SwordShield</trans><positionToMoveTo><x>1.5</x></positionToMoveTo>") +
      Cmd("DialogueAddOrRemoveItem", "<itemID>65</itemID><addItem>-3</addItem><notAField>1</notAField>") +
      "<SomethingElse a='1'><DialogueItem xsi:type=\"DialogueEnd\" /></SomethingElse>" +
      Cmd("DialogueIfThen", "<condition>MORE_EQUAL_THEN</condition><gotoIfFalse>-1</gotoIfFalse>") +
      "<DialogueItem xsi:type=\"DialogueEnd\"/>";
  std::string text = EventXml(items);
  if (lineEnd != "\n") {
    std::string out;
    for (char c : text) out += c == '\n' ? std::string(lineEnd) : std::string(1, c);
    return out;
  }
  return text;
}

TEST(EventReaders, ReadsWhatSerialisersWrite) {
  const std::string written = [] {
    std::string items;
    for (auto n : EventFile::TypeNames()) items += Cmd(n);
    return EventFile::Write(EventFile::Read(EventXml(items), "w.xml"));
  }();
  const std::string cases[] = {
      RichEvent(),
      RichEvent("\r\n"),  // .NET line ends, between elements and inside texts
      "\xEF\xBB\xBF" + RichEvent("\r\n"),
      written,
      EventXml(""),
      "<DialogueHolder/>",
      "<DialogueHolder><items /></DialogueHolder>",
      "<DialogueHolder xmlns:i=\"http://www.w3.org/2001/XMLSchema-instance\"><items>"
      "<DialogueItem i:type=\"DialogueGoTo\" ><lineToGoTo >7</lineToGoTo ></DialogueItem></items></DialogueHolder>",
      // Only the first list is read.
      "<DialogueHolder><items/><items><DialogueItem xsi:type=\"DialogueEnd\"/></items></DialogueHolder>",
  };
  for (const auto& text : cases) EXPECT_TRUE(Reads(text)) << text;
  EXPECT_EQ(EventFile::Read(RichEvent("\r\n"), "x.xml").items.size(), 8u);
  EXPECT_EQ(Outcome(RichEvent("\r\n")), Outcome(RichEvent()));
}

TEST(EventReaders, OtherXmlReadsOrIsRefused) {
  const std::string head = "<DialogueHolder xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\"><items>";
  const std::string tail = "</items></DialogueHolder>";
  auto text = [&](std::string_view fields) { return head + Cmd("DialogueString", fields) + tail; };
  const std::string cases[] = {
      text("<textToDisplay>a<!-- note -->b</textToDisplay>"),
      text("<textToDisplay><![CDATA[<b>bold</b>]]></textToDisplay>"),
      text("<textToDisplay>one<b/>two</textToDisplay>"),  // mixed content
      text("<textToDisplay>&nbsp;&#0;&#xD800;&#1114112;&</textToDisplay>"),
      text("<characterName>\xC3\xA9</characterName><caf\xC3\xA9>x</caf\xC3\xA9>"),  // a name beyond ASCII
      text(std::string("<textToDisplay>a\0b</textToDisplay>", 34)),
      text("<?pi here?><textToDisplay>x</textToDisplay>"),
      "<!DOCTYPE DialogueHolder>" + text("<textToDisplay>x</textToDisplay>"),
      head + "<DialogueItem xsi:type=\"Dialogue&#83;tring\" />" + tail,
      "<DialogueHolder xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" xmlns:p=\"a\tb\"><items/></DialogueHolder>",
      text("<textToDisplay>x</textToDisplay>") + "<!-- after -->",
      text("<textToDisplay>x</textToDisplay>") + "<DialogueHolder/>",
      "junk" + text(""),
      "\n<?xml version=\"1.0\"?>" + text(""),
  };
  for (const auto& t : cases) Reads(t);
  const std::string broken[] = {
      text("<lineToGoTo>x</lineToGoTo><cantSkip>maybe</cantSkip>"),
      head + "<DialogueItem xsi:type=\"DialogueTalk\" />" + tail,
      head + "<DialogueItem />" + tail,
      text("<textToDisplay>x</textToDisplay"),
      text("<textToDisplay>x</textToDisplayy>"),
      head + Cmd("DialogueString") + "</item></DialogueHolder>",
      text("<a b=\"1\"c=\"2\"/>"),
      text("<a b=1/>"),
      "",
      "   ",
  };
  for (const auto& t : broken) EXPECT_FALSE(Reads(t)) << t;
}

// Every single-byte deletion and a few insertions at every place of a rich file: each reads
// and writes back stably, or is refused.
TEST(EventReaders, DamagedFilesReadOrAreRefused) {
  const std::string base = RichEvent("\r\n");
  const std::string inserts[] = {"<", "&", "/", "\"", "\r", std::string(1, '\0')};
  int read = 0;
  for (size_t i = 0; i < base.size(); ++i) {
    read += Reads(base.substr(0, i) + base.substr(i + 1));
    for (const auto& c : inserts) read += Reads(base.substr(0, i) + c + base.substr(i));
  }
  // Much of the damage lands in texts and keeps the file readable.
  EXPECT_GT(read, int(base.size()) / 2);
}

TEST(EventReaders, EveryEventFileReads) {
  int files = 0;
  for (const char* dir : {HALVIK_SOURCE_DIR "/assets/events", HALVIK_TEST_ASSETS "/events"})
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
      if (entry.path().extension() != ".xml") continue;
      ++files;
      EXPECT_TRUE(Reads(files::ReadText(entry.path()))) << entry.path();
    }
  EXPECT_GT(files, 10);
}

}  // namespace
}  // namespace halvik
