#include "platform/core/Resources.h"

#include "platform/core/Files.h"
#include "platform/core/Log.h"

#include <cstdlib>

namespace halvik {
namespace {
std::filesystem::path& RootPath() {
  static std::filesystem::path root = [] {
    if (const char* env = std::getenv("HALVIK_ASSETS")) return std::filesystem::path(env);
    return std::filesystem::path(HALVIK_DEFAULT_ASSETS);
  }();
  return root;
}
}  // namespace

void Resources::SetRoot(const std::filesystem::path& root) { RootPath() = root; }
const std::filesystem::path& Resources::Root() { return RootPath(); }

bool Resources::IsSafe(std::string_view path) {
  if (path.empty() || path.front() == '/' || path.front() == '\\' || path.find(':') != std::string_view::npos)
    return false;
  std::filesystem::path p{std::string(path)};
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
  std::filesystem::path base = Root() / std::string(path);
  std::error_code ec;
  if (std::filesystem::is_regular_file(base, ec)) return base;
  for (auto ext : extensions) {
    std::filesystem::path p = base;
    p += std::string(ext);
    if (std::filesystem::is_regular_file(p, ec)) return p;
  }
  return std::nullopt;
}

std::string Resources::ReadText(std::string_view path) {
  auto file = Find(path);
  if (!file) throw FileError(fmt::format("assets/{}: not found", path));
  return files::ReadText(*file);
}

}  // namespace halvik
