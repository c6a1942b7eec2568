// What the game reads as data: regular files only, of bounded size and without NUL bytes;
// links out of the assets folder are refused; the log prints only valid, bounded text.
#include "platform/core/Files.h"
#include "platform/core/Log.h"
#include "platform/core/Resources.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sys/stat.h>
#include <unistd.h>

namespace halvik {
namespace {

namespace fs = std::filesystem;

class FileLimitsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("halvik-files-" + std::to_string(::getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    Log::ClearCapture();
  }
  void TearDown() override {
    Resources::SetRoot(HALVIK_SOURCE_DIR "/assets");
    fs::remove_all(dir_);
  }
  static std::string ReadError(const fs::path& path) {
    std::string text, error;
    EXPECT_FALSE(files::ReadText(path, text, &error)) << path;
    EXPECT_TRUE(text.empty());
    try {
      files::ReadText(path);
      ADD_FAILURE() << "read " << path;
    } catch (const FileError& e) {
      EXPECT_NE(std::string(e.what()).find(error), std::string::npos) << e.what();
    }
    return error;
  }
  fs::path dir_;
};

TEST_F(FileLimitsTest, OnlyRegularFilesOfBoundedSizeAreRead) {
  ASSERT_EQ(::mkfifo((dir_ / "fifo").c_str(), 0600), 0);
  EXPECT_EQ(ReadError(dir_ / "fifo"), "is not a regular file");  // at once: no writer is waited for
  EXPECT_EQ(ReadError("/dev/zero"), "is not a regular file");
  EXPECT_EQ(ReadError(dir_), "is a folder, not a file");
  // A sparse file just past the cap costs no disk.
  { std::ofstream(dir_ / "big") << "x"; }
  fs::resize_file(dir_ / "big", files::kMaxFileBytes + 1);
  EXPECT_EQ(ReadError(dir_ / "big"), "is larger than 64 MB");
  { std::ofstream(dir_ / "big") << std::string(1000, 'y'); }
  std::string text;
  EXPECT_TRUE(files::ReadText(dir_ / "big", text));
  EXPECT_EQ(text.size(), 1000u);
}

// Parsers stop at a NUL byte and would take the rest of the file for gone.
TEST_F(FileLimitsTest, ATextWithANulByteIsRefusedWithItsLine) {
  { std::ofstream(dir_ / "nul.json", std::ios::binary) << std::string("{\"a\": 1}\n\n\0{\"b\"", 14); }
  EXPECT_EQ(ReadError(dir_ / "nul.json"), "line 3 holds a NUL byte, which no text file may hold");
}

TEST_F(FileLimitsTest, LinksOutOfTheAssetsFolderAreRefused) {
  fs::create_directories(dir_ / "assets" / "scenes");
  { std::ofstream(dir_ / "secret.txt") << "outside"; }
  { std::ofstream(dir_ / "assets" / "inside.txt") << "inside"; }
  fs::create_symlink(dir_ / "secret.txt", dir_ / "assets" / "scenes" / "out.txt");
  fs::create_symlink(dir_ / "assets" / "inside.txt", dir_ / "assets" / "scenes" / "in.txt");
  Resources::SetRoot(dir_ / "assets");
  EXPECT_FALSE(Resources::Find("scenes/out.txt"));
  EXPECT_TRUE(Log::Contains("it links to a file outside the assets folder"));
  ASSERT_TRUE(Resources::Find("scenes/in.txt"));
  EXPECT_EQ(Resources::ReadText("scenes/in.txt"), "inside");
}

TEST_F(FileLimitsTest, TheLogPrintsOnlyValidBoundedText) {
  Log::Info(std::string("bad \xff\xfe bytes \x1b[31m and \xe2\x82 cut, \xc3\xa9t\xc3\xa9 kept\tand \x7f"));
  EXPECT_EQ(Log::Captured().back(), "bad ?? bytes ?[31m and ?? cut, \xc3\xa9t\xc3\xa9 kept\tand ?");
  Log::Info(std::string(3'000'000, 'a'));
  EXPECT_EQ(Log::Captured().back().size(), Log::kMaxLineBytes + std::string(" ... (2983616 more bytes)").size());
  EXPECT_EQ(ParserMessage("[json.exception.parse_error.101] parse error at line 1"), "parse error at line 1");
}

}  // namespace
}  // namespace halvik
