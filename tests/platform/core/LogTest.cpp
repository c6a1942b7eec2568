/*
 * Checks where a log line goes and in what form: the capture in memory, a file, standard output,
 * standard error and listeners. File and stdout lines carry the frame and time, stderr lines only
 * the level, and captured lines neither. Data errors are checked both as exceptions and as counted
 * errors, and PlaceInText on its own at the end. Log and Time are global, so the fixture resets
 * both before and after each of its tests.
 */
#include "platform/core/Files.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

namespace halvik {
namespace {

class LogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Log::Reset();
    Time::Reset();
  }
  void TearDown() override {
    Log::SetStdout(false);
    Log::CloseFile();
    Log::SetDataErrorsFatal(true);  // as the test environment has it
    Log::Reset();
    Time::Reset();
  }
  static std::filesystem::path TempFile(const char* name) {
    return std::filesystem::temp_directory_path() / (std::string(name) + "-" + std::to_string(::getpid()));
  }
};

TEST_F(LogTest, CaptureKeepsLinesUntilCleared) {
  Log::Info("Scene loaded: Title");
  Log::Warning("Scene loaded: Title again");
  Log::Errorf("{} went wrong", "something");
  EXPECT_TRUE(Log::Contains("loaded: Title"));
  // Matches part of a line at either level, so the warning counts along with the info line.
  EXPECT_EQ(Log::Count("Scene loaded"), 2);
  EXPECT_EQ(Log::Captured().back(), "something went wrong");  // the level is not part of the text
  EXPECT_EQ(Log::ErrorCount(), 1);
  Log::ClearCapture();
  EXPECT_FALSE(Log::Contains("Scene loaded"));
  EXPECT_TRUE(Log::Captured().empty());
  EXPECT_EQ(Log::ErrorCount(), 1);  // errors are counted since start, not since the last clear
}

TEST_F(LogTest, FileAndStdoutLinesCarryFrameAndTime) {
  auto path = TempFile("halvik-log");
  ASSERT_TRUE(Log::SetFile(path.string()));
  Log::SetStdout(true);
  ::testing::internal::CaptureStdout();
  // Set by hand so that the prefix is known: frame 12 at 0.5 seconds prints as [12 0.500], with
  // three decimals.
  Time::frameCount = 12;
  Time::time = 0.5f;
  Log::Info("hello");
  Time::frameCount = 13;
  // An error gets its level after the prefix, an info line gets none, and the tags in the text
  // pass through unchanged.
  Log::Error("broken <color=red>tag</color>");
  std::fflush(stdout);
  std::string out = ::testing::internal::GetCapturedStdout();
  Log::SetStdout(false);
  // Closed before the file is read, so that no line can still be waiting in a buffer.
  Log::CloseFile();
  const std::string expected = "[12 0.500] hello\n[13 0.500] error: broken <color=red>tag</color>\n";
  EXPECT_EQ(out, expected);
  EXPECT_EQ(files::ReadText(path), expected);
  std::filesystem::remove(path);
  EXPECT_FALSE(Log::SetFile("/nonexistent-folder/halvik.log"));
}

TEST_F(LogTest, AQuietTerminalStillGetsWarningsAndErrors) {
  Log::SetStderr(true);
  Log::SetStderrLevel(LogLevel::Warning);
  ::testing::internal::CaptureStderr();
  Log::Info("Scene loaded: Title");
  Log::Warning("low on sound channels");
  Log::Error("file1.dat: broken");
  std::string err = ::testing::internal::GetCapturedStderr();
  // TearDown does not name the stderr settings, so the test puts them back itself.
  Log::SetStderrLevel(LogLevel::Info);
  Log::SetStderr(false);
  EXPECT_EQ(err, "warning: low on sound channels\nerror: file1.dat: broken\n");
  EXPECT_TRUE(Log::Contains("Scene loaded: Title"));  // every line is still captured
}

TEST_F(LogTest, ListenersHearEveryLineUntilRemoved) {
  std::vector<std::string> heard;
  int id = Log::AddListener([&](LogLevel level, const std::string& line) {
    heard.push_back((level == LogLevel::Warning ? "W " : level == LogLevel::Error ? "E " : "I ") + line);
    if (line == "ping") Log::Info("pong");  // a listener may log in turn
  });
  Log::Info("ping");
  Log::Warning("careful");
  Log::Error("bad");
  Log::RemoveListener(id);
  Log::Info("unheard");
  EXPECT_EQ(heard, (std::vector<std::string>{"I ping", "I pong", "W careful", "E bad"}));
}

TEST_F(LogTest, DataErrorsThrowOnlyWhenFatal) {
  Log::SetDataErrorsFatal(true);
  EXPECT_THROW(Log::DataErrorReport("assets/prefabs/Goblin.json: unknown field \"maxHealt\""), DataError);
  // A fatal report leaves by the exception and is not counted; the same report below, when not
  // fatal, raises the count to 1.
  EXPECT_EQ(Log::ErrorCount(), 0);
  Log::SetDataErrorsFatal(false);
  EXPECT_NO_THROW(Log::DataErrorReport("assets/prefabs/Goblin.json: unknown field \"maxHealt\""));
  EXPECT_EQ(Log::ErrorCount(), 1);
  EXPECT_TRUE(Log::Contains("unknown field \"maxHealt\""));
}

// Parsers report byte offsets; errors name the line (and the save reader the column).
TEST(PlaceInTextTest, AnOffsetBecomesItsLineAndColumn) {
  const std::string_view text = "ab\ncd\n\nx";
  struct Case {
    std::ptrdiff_t offset;
    int line, column;
  } cases[] = {
      {0, 1, 1}, {2, 1, 3},   // the newline itself still belongs to its line
      {3, 2, 1}, {5, 2, 3},   //
      {6, 3, 1}, {7, 4, 1},   // an empty line
      {8, 4, 2},              // the end of the text
      {-4, 1, 1}, {99, 4, 2}  // outside the text: its nearer end
  };
  for (const Case& c : cases) {
    const TextPlace at = PlaceInText(text, c.offset);
    EXPECT_EQ(at.line, c.line) << c.offset;
    EXPECT_EQ(at.column, c.column) << c.offset;
  }
  // With no text at all, the offset still falls back to the first line.
  EXPECT_EQ(PlaceInText("", 5).line, 1);
}

}  // namespace
}  // namespace halvik
