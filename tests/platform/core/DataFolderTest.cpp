/*
 * Exercises writing, reading and deleting files by bare name in the data folder, and what is left
 * there when a write is cut short. The tests work in the folder DataFolder::Path returns and share
 * a few file names, which the fixture deletes after each test. Failures are staged through the
 * global hook files::beforeRename, or by putting a folder where the temporary file belongs.
 */
#include "platform/core/DataFolder.h"
#include "platform/core/Files.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>

namespace halvik {
namespace {

class DataFolderTest : public ::testing::Test {
 protected:
  void TearDown() override {
    // The hook is global: left set by a test that stopped early, it would throw in the writes of
    // later tests.
    files::beforeRename = nullptr;
    for (const char* name : {"file1.dat", "file1.dat.tmp", "notes.txt"}) DataFolder::Delete(name);
  }
};

TEST_F(DataFolderTest, WritesReadsAndDeletes) {
  EXPECT_FALSE(DataFolder::Exists("file1.dat"));
  DataFolder::WriteText("file1.dat", "{\"gold\": 5}");
  EXPECT_TRUE(DataFolder::Exists("file1.dat"));
  EXPECT_EQ(DataFolder::ReadText("file1.dat"), "{\"gold\": 5}");
  DataFolder::WriteText("file1.dat", "");  // replacing with less leaves nothing of the old text
  EXPECT_EQ(DataFolder::ReadText("file1.dat"), "");
  EXPECT_EQ(DataFolder::PathOf("file1.dat"), DataFolder::Path() / "file1.dat");
  EXPECT_TRUE(DataFolder::Delete("file1.dat"));
  EXPECT_FALSE(DataFolder::Exists("file1.dat"));
  EXPECT_FALSE(DataFolder::Delete("file1.dat"));
  EXPECT_THROW(DataFolder::ReadText("file1.dat"), FileError);
}

TEST_F(DataFolderTest, RefusesNamesThatLeaveTheFolder) {
  // The backslash form is refused too, although on Linux it would be an ordinary file name.
  for (const char* name : {"", ".", "..", "../file1.dat", "saves/file1.dat", "..\\file1.dat", "/etc/passwd"}) {
    EXPECT_THROW(DataFolder::PathOf(name), FileError) << name;
    EXPECT_THROW(DataFolder::WriteText(name, "x"), FileError) << name;
    EXPECT_THROW(DataFolder::ReadText(name), FileError) << name;
    EXPECT_THROW(DataFolder::Delete(name), FileError) << name;
  }
  // A "../file1.dat" written before the refusal would turn up here, one level above the folder.
  EXPECT_FALSE(std::filesystem::exists(DataFolder::Path().parent_path() / "file1.dat"));
}

TEST_F(DataFolderTest, ACrashBeforeTheRenameLeavesTheOldFileWhole) {
  // Far longer than the new text, so a cut or partly overwritten old file would show in the
  // comparison.
  const std::string old(10000, 'a');
  DataFolder::WriteText("file1.dat", old);
  files::beforeRename = [](const std::filesystem::path& temp) {
    // The new text is complete on disk beside the old file when the "crash" comes.
    EXPECT_EQ(files::ReadText(temp), "new");
    throw std::runtime_error("power cut");
  };
  EXPECT_THROW(DataFolder::WriteText("file1.dat", "new"), std::runtime_error);
  files::beforeRename = nullptr;
  EXPECT_EQ(DataFolder::ReadText("file1.dat"), old);
  DataFolder::WriteText("file1.dat", "after");  // a leftover temporary file does not get in the way
  EXPECT_EQ(DataFolder::ReadText("file1.dat"), "after");
}

TEST_F(DataFolderTest, AFailedWriteReportsTheFile) {
  std::filesystem::create_directories(DataFolder::Path() / "notes.txt.tmp");  // the temporary file cannot be made
  try {
    DataFolder::WriteText("notes.txt", "x");
    ADD_FAILURE() << "no error";
  } catch (const FileError& e) {
    EXPECT_NE(std::string(e.what()).find("notes.txt"), std::string::npos) << e.what();
  }
  // TearDown does not list this folder; left behind, it would block later writes of notes.txt.
  std::filesystem::remove_all(DataFolder::Path() / "notes.txt.tmp");
  EXPECT_FALSE(DataFolder::Exists("notes.txt"));
}

}  // namespace
}  // namespace halvik
