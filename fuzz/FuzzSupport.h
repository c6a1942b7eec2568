#pragma once
// Shared by the fuzz targets: a quiet log that does not grow, data errors as exceptions.
#include "platform/core/Log.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

namespace halvik::fuzz {

inline void QuietLog() {
  static bool once = [] {
    Log::SetStderr(std::getenv("HALVIK_FUZZ_LOG") != nullptr);
    Log::SetDataErrorsFatal(true);
    return true;
  }();
  (void)once;
  Log::ClearCapture();
}

// A property the loader promises was broken: report it the way libFuzzer expects a crash.
[[noreturn]] inline void Broken(std::string_view what, std::string_view detail = {}) {
  std::fprintf(stderr, "fuzz: %.*s\n%.*s\n", int(what.size()), what.data(), int(detail.size()), detail.data());
  std::abort();
}

inline std::string_view AsText(const uint8_t* data, size_t size) {
  return {reinterpret_cast<const char*>(data), size};
}

}  // namespace halvik::fuzz
