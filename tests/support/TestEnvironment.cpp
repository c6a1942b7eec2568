// Every test process: quiet log, fatal data errors, a private data folder, the test areas.
#include "platform/core/DataFolder.h"
#include "platform/core/Log.h"
#include "platform/core/Resources.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <unistd.h>

namespace {

class HalvikEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    // No window or sound device in tests unless a test asks for one.
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    halvik::Log::SetStderr(std::getenv("HALVIK_TEST_LOG") != nullptr);
    halvik::Log::SetDataErrorsFatal(true);
    dir_ = std::filesystem::temp_directory_path() / ("halvik-test-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir_);
    halvik::DataFolder::SetPath(dir_);
    halvik::Resources::AddOverlay(HALVIK_TEST_ASSETS);
  }
  void TearDown() override {
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }

 private:
  std::filesystem::path dir_;
};

const auto* const environment = ::testing::AddGlobalTestEnvironment(new HalvikEnvironment);

}  // namespace
