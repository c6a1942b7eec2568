#pragma once
// Assets by path below the assets folder. A path that leaves the folder is refused.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace halvik {

class Resources {
 public:
  static void SetRoot(const std::filesystem::path& root);
  static const std::filesystem::path& Root();

  // The file for an asset path such as "Audio/TextScroll" or "scenes/Title.tmx": the path as
  // given, or with the first of the extensions that exists. Empty, with a log line, when the
  // path leaves the assets folder; empty without one when no file is found.
  static std::optional<std::filesystem::path> Find(std::string_view path,
                                                   std::initializer_list<std::string_view> extensions = {});
  static bool IsSafe(std::string_view path);
  static std::string ReadText(std::string_view path);  // throws FileError
};

}  // namespace halvik
