/*
 * Maps plain file names to paths in one per-user folder and reads, writes and deletes there. The
 * folder is worked out on first use and kept until SetPath changes it. Access by name goes through
 * PathOf, which checks the name before joining it.
 */
#include "platform/core/DataFolder.h"

#include "platform/core/Files.h"

#include <SDL.h>
#include <fmt/format.h>

#include <optional>

namespace halvik {
namespace {
std::optional<std::filesystem::path> chosen;
std::optional<std::filesystem::path> resolved;
}  // namespace

void DataFolder::SetPath(const std::filesystem::path& path) {
  chosen = path;
  // Drops the kept answer, so the next Path call takes up the new folder.
  resolved.reset();
}

const std::filesystem::path& DataFolder::Path() {
  if (!resolved) {
    if (chosen) {
      // With an error code a failed creation does not throw, and the chosen path is kept all the
      // same.
      std::error_code ec;
      std::filesystem::create_directories(*chosen, ec);
      resolved = *chosen;
    } else if (char* pref = SDL_GetPrefPath("Halvik", "Halvik")) {
      resolved = std::filesystem::path(pref);
      SDL_free(pref);
    } else {
      resolved = std::filesystem::current_path();
    }
  }
  return *resolved;
}

std::filesystem::path DataFolder::PathOf(std::string_view name) {
  if (name.empty() || name == "." || name == ".." || name.find('/') != std::string_view::npos ||
      name.find('\\') != std::string_view::npos)
    throw FileError(fmt::format("refused data file name \"{}\"", name));
  return Path() / std::string(name);
}

bool DataFolder::Exists(std::string_view name) {
  // A file that cannot be examined counts as absent, but a refused name still throws from PathOf.
  std::error_code ec;
  return std::filesystem::is_regular_file(PathOf(name), ec);
}

std::string DataFolder::ReadText(std::string_view name) { return files::ReadText(PathOf(name)); }

void DataFolder::WriteText(std::string_view name, const std::string& text) {
  files::WriteTextAtomic(PathOf(name), text);
}

bool DataFolder::Delete(std::string_view name) {
  std::error_code ec;
  return std::filesystem::remove(PathOf(name), ec);
}

void DataFolder::Reset() {}

}  // namespace halvik
