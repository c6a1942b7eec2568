#pragma once
// The per-user data folder: save slots, bindings, the log file. Names are plain file names;
// one that holds a separator or ".." is refused.
#include <filesystem>
#include <string>
#include <string_view>

namespace halvik {

class DataFolder {
 public:
  // The folder given by --data-dir; created when missing.
  static void SetPath(const std::filesystem::path& path);
  // SDL's per-user folder unless SetPath chose another.
  static const std::filesystem::path& Path();

  static std::filesystem::path PathOf(std::string_view name);  // throws FileError on a bad name
  static bool Exists(std::string_view name);
  static std::string ReadText(std::string_view name);                      // throws FileError
  static void WriteText(std::string_view name, const std::string& text);   // atomic; throws FileError
  static bool Delete(std::string_view name);

  static void Reset();
};

}  // namespace halvik
