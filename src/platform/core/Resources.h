#pragma once
// Assets by path below the assets folder. A path that leaves the folder is refused. Further
// folders may be laid over it (the test areas): a path missing from the root is looked up there.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace halvik {

class Resources {
 public:
  static void SetRoot(const std::filesystem::path& root);
  static const std::filesystem::path& Root();
  // Searched after the root, in the order added (once each); SetRoot keeps them.
  static void AddOverlay(const std::filesystem::path& folder);
  static void ClearOverlays();

  // The file for an asset path such as "Audio/TextScroll" or "scenes/Title.tmx": the path as
  // given, or with the first of the extensions that exists. Empty, with a log line, when the
  // path leaves the assets folder; empty without one when no file is found.
  static std::optional<std::filesystem::path> Find(std::string_view path,
                                                   std::initializer_list<std::string_view> extensions = {});
  static bool IsSafe(std::string_view path);
  static std::string ReadText(std::string_view path);  // throws FileError
  // "assets/events/Intro.xml" for a file Find returned: the name data errors give.
  static std::string DisplayName(const std::filesystem::path& file);
};

}  // namespace halvik
