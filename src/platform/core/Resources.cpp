/*
 * Maps an asset path to a real file, looking in the root first and then in the overlays. A path
 * passes two checks: IsSafe judges its text before the disk is touched, and Inside then resolves
 * links on the file found. Root and overlays are process-wide and read afresh by each Find, so a
 * change affects the next lookup.
 */
#include "platform/core/Resources.h"

#include "platform/core/Files.h"
#include "platform/core/Log.h"

#include <algorithm>
#include <cstdlib>

namespace halvik {
namespace {
std::filesystem::path& RootPath() {
  // The environment variable is read once, on first use; SetRoot replaces the result.
  static std::filesystem::path root = [] {
    if (const char* env = std::getenv("HALVIK_ASSETS")) return std::filesystem::path(env);
    return std::filesystem::path(HALVIK_DEFAULT_ASSETS);
  }();
  return root;
}
std::vector<std::filesystem::path>& Overlays() {
  static std::vector<std::filesystem::path> overlays;
  return overlays;
}

// A link inside an assets folder that leads out of it is not an asset.
bool Inside(const std::filesystem::path& file, const std::filesystem::path& folder) {
  std::error_code ec;
  // Resolves links and ".."; a file that cannot be resolved counts as outside.
  std::filesystem::path real = std::filesystem::canonical(file, ec);
  if (ec) return false;
  // The folder's real path, looked up again only when the folder changes (per thread: scenes
  // load on a worker).
  thread_local std::filesystem::path given, root;
  if (given != folder || root.empty()) {
    root = std::filesystem::canonical(folder, ec);
    if (ec) return false;
    // Remembered only after the lookup succeeded, so a failure is tried again next time.
    given = folder;
  }
  // Compares whole path components: /game/assets2/a is not inside /game/assets, though the text
  // begins the same.
  auto [r, f] = std::mismatch(root.begin(), root.end(), real.begin(), real.end());
  return r == root.end();
}

std::optional<std::filesystem::path> Checked(const std::filesystem::path& file, const std::filesystem::path& folder) {
  // Returns the path as given, not the resolved one, so it stays relative to its folder for
  // DisplayName.
  if (Inside(file, folder)) return file;
  Log::Errorf("Refused {}: it links to a file outside the assets folder", file.string());
  return std::nullopt;
}

std::optional<std::filesystem::path> FindIn(const std::filesystem::path& folder, std::string_view path,
                                            std::initializer_list<std::string_view> extensions) {
  std::filesystem::path base = folder / std::string(path);
  std::error_code ec;
  // The exact path wins over any extension. A refused link ends the search in this folder, but
  // Find still tries the overlays.
  if (std::filesystem::is_regular_file(base, ec)) return Checked(base, folder);
  for (auto ext : extensions) {
    std::filesystem::path p = base;
    // Appends the text as it is, so extensions must carry their own dot and a dot in the name
    // survives.
    p += std::string(ext);
    if (std::filesystem::is_regular_file(p, ec)) return Checked(p, folder);
  }
  return std::nullopt;
}
}  // namespace

void Resources::SetRoot(const std::filesystem::path& root) { RootPath() = root; }
const std::filesystem::path& Resources::Root() { return RootPath(); }
void Resources::AddOverlay(const std::filesystem::path& folder) {
  auto& all = Overlays();
  if (std::find(all.begin(), all.end(), folder) == all.end()) all.push_back(folder);
}
void Resources::ClearOverlays() { Overlays().clear(); }

bool Resources::IsSafe(std::string_view path) {
  // Absolute paths would replace the folder when joined, and a colon could name a drive.
  if (path.empty() || path.front() == '/' || path.front() == '\\' || path.find(':') != std::string_view::npos)
    return false;
  std::filesystem::path p{std::string(path)};
  // Looks at whole components: "a..b" passes, while "a/../b" is refused even though it stays
  // inside.
  for (const auto& part : p)
    if (part == "..") return false;
  return true;
}

std::optional<std::filesystem::path> Resources::Find(std::string_view path,
                                                     std::initializer_list<std::string_view> extensions) {
  if (!IsSafe(path)) {
    Log::Errorf("Refused resource path outside the assets folder: \"{}\"", path);
    return std::nullopt;
  }
  if (auto file = FindIn(Root(), path, extensions)) return file;
  for (const auto& folder : Overlays())
    if (auto file = FindIn(folder, path, extensions)) return file;
  return std::nullopt;
}

std::string Resources::DisplayName(const std::filesystem::path& file) {
  auto rel = file.lexically_relative(Root());
  // A file from an overlay gives an empty path or one beginning with "..", and is shown by its
  // full path instead.
  if (!rel.empty() && *rel.begin() != "..") return "assets/" + rel.generic_string();
  return file.generic_string();
}

std::string Resources::ReadText(std::string_view path) {
  auto file = Find(path);
  // Reached for a refused path as well, which Find has already logged.
  if (!file) throw FileError(fmt::format("assets/{}: not found", path));
  return files::ReadText(*file);
}

}  // namespace halvik
