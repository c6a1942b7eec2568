#pragma once
// Where the game's assets are: found from the game's own location, so an installed game runs
// from any working directory.
#include <filesystem>
#include <optional>
#include <vector>

namespace halvik {

// The folders tried, in order: "assets" next to the executable, the install prefix's
// share/games/halvik, $HALVIK_ASSETS, then the source tree the game was built from.
std::vector<std::filesystem::path> AssetFolderCandidates();

// The first candidate that holds the game's scenes; $HALVIK_ASSETS counts when it is a folder.
std::optional<std::filesystem::path> FindAssetFolder();

}  // namespace halvik
