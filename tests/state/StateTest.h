#pragma once
// Each test starts from the process's start state: a new current record, an empty log
// capture, no save slots and no crash hook.
#include "platform/core/DataFolder.h"
#include "platform/core/Files.h"
#include "platform/core/Log.h"
#include "platform/core/ResetHooks.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace halvik {

class StateTest : public ::testing::Test {
 protected:
  void SetUp() override {
    RunResetHooks();
    Log::ClearCapture();
    ClearDataFolder();
  }
  void TearDown() override {
    files::beforeRename = nullptr;
    ClearDataFolder();
  }
  static void ClearDataFolder() {
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(DataFolder::Path(), ec))
      std::filesystem::remove_all(entry.path(), ec);
  }
};

}  // namespace halvik
