#include "game/AssetFolder.h"

#include <SDL.h>

#include <cstdlib>

namespace halvik {

std::vector<std::filesystem::path> AssetFolderCandidates() {
  std::vector<std::filesystem::path> out;
  if (char* base = SDL_GetBasePath()) {
    std::filesystem::path exe(base);
    SDL_free(base);
    out.push_back(exe / "assets");
    out.push_back((exe / ".." / "share" / "games" / "halvik").lexically_normal());
  }
  if (const char* env = std::getenv("HALVIK_ASSETS"); env && *env) out.emplace_back(env);
  out.emplace_back(HALVIK_DEFAULT_ASSETS);
  return out;
}

std::optional<std::filesystem::path> FindAssetFolder() {
  std::error_code ec;
  const char* env = std::getenv("HALVIK_ASSETS");
  for (const auto& dir : AssetFolderCandidates()) {
    // A folder named by hand is taken as it is (a modder's or a test's partial copy).
    bool named = env && *env && dir == env;
    if (named ? std::filesystem::is_directory(dir, ec) : std::filesystem::is_regular_file(dir / "scenes" / "Title.tmx", ec))
      return dir;
  }
  return std::nullopt;
}

}  // namespace halvik
