/*
 * Checks how an asset path becomes a file: the root is searched ahead of the overlays, the given
 * extensions are tried, and paths that would leave the folder are refused. The root and the
 * overlays are static state. The fixture sets the root before each test but leaves the overlays
 * alone, so a test that clears them has to put the test assets back.
 */
#include "platform/core/Files.h"
#include "platform/core/Log.h"
#include "platform/core/Resources.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>

namespace halvik {
namespace {

class ResourcesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Resources::SetRoot(HALVIK_SOURCE_DIR "/assets");
    Log::ClearCapture();
  }
};

TEST_F(ResourcesTest, FindsAssetsWithOrWithoutTheExtension) {
  auto exact = Resources::Find("scenes/EngineTest.tmx");  // in the test areas laid over the root
  ASSERT_TRUE(exact);
  EXPECT_EQ(*exact, std::filesystem::path(HALVIK_TEST_ASSETS) / "scenes/EngineTest.tmx");
  EXPECT_EQ(Resources::DisplayName(*exact), "assets/test/scenes/EngineTest.tmx");
  EXPECT_EQ(*Resources::Find("scenes/Title", {".tmx"}), Resources::Root() / "scenes/Title.tmx");
  // The ".json" guess finds nothing here, so the search goes on to the second extension.
  auto guessed = Resources::Find("scenes/EngineTest", {".json", ".tmx"});
  ASSERT_TRUE(guessed);
  EXPECT_EQ(*guessed, *exact);
  EXPECT_FALSE(Resources::Find("scenes/NoSuchScene", {".tmx"}));
  EXPECT_FALSE(Resources::Find("scenes"));  // a folder is not an asset
  EXPECT_FALSE(Log::Contains("Refused"));
  EXPECT_NE(Resources::ReadText("prefabs/EngineTestMarker.json").find("\"Marker\""), std::string::npos);
  EXPECT_THROW(Resources::ReadText("prefabs/NoSuchPrefab.json"), FileError);
}

TEST_F(ResourcesTest, TheRootWinsOverAnOverlay) {
  namespace fs = std::filesystem;
  fs::path dir = fs::temp_directory_path() / ("halvik-overlay-" + std::to_string(::getpid()));
  fs::create_directories(dir / "root/events");
  fs::create_directories(dir / "extra/events");
  // A.xml lies in both folders and shows which one wins; B.xml lies only in the overlay and shows
  // the fallback.
  files::WriteTextAtomic(dir / "root/events/A.xml", "root");
  files::WriteTextAtomic(dir / "extra/events/A.xml", "extra");
  files::WriteTextAtomic(dir / "extra/events/B.xml", "extra");
  Resources::SetRoot(dir / "root");
  Resources::AddOverlay(dir / "extra");
  EXPECT_EQ(Resources::ReadText("events/A.xml"), "root");
  EXPECT_EQ(Resources::ReadText("events/B.xml"), "extra");
  // Seen from the root this file does exist, so the lookup fails because of the "..", not because
  // nothing is there.
  EXPECT_FALSE(Resources::Find("../extra/events/B.xml"));
  Resources::ClearOverlays();
  EXPECT_FALSE(Resources::Find("events/B.xml"));
  // ClearOverlays also dropped the test assets other tests look up. The root needs no such care,
  // as SetUp sets it again.
  Resources::AddOverlay(HALVIK_TEST_ASSETS);
  fs::remove_all(dir);
}

TEST_F(ResourcesTest, RefusesPathsThatLeaveTheAssetsFolder) {
  for (const char* path : {"../CMakeLists.txt", "scenes/../../CMakeLists.txt", "/etc/passwd", "\\etc\\passwd",
                           "C:/Windows/win.ini", ""}) {
    // Cleared each round, so that the refusal found below belongs to this path and not to an
    // earlier one.
    Log::ClearCapture();
    EXPECT_FALSE(Resources::IsSafe(path)) << path;
    EXPECT_FALSE(Resources::Find(path, {".txt"})) << path;
    EXPECT_TRUE(Log::Contains("Refused resource path")) << path;
    EXPECT_THROW(Resources::ReadText(path), FileError) << path;
  }
  EXPECT_TRUE(Resources::IsSafe("Audio/TextScroll"));
  EXPECT_TRUE(Resources::IsSafe("scenes/..hidden.tmx"));  // only a whole ".." part leaves the folder
}

}  // namespace
}  // namespace halvik
