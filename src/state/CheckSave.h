#pragma once
// `halvik --check-save FILE`: reads a slot file from any path and prints what it holds, the
// repairs a load would make, or why it cannot be loaded.
#include <filesystem>
#include <ostream>

namespace halvik {

// Returns 0 when the file loads as a game record (possibly with repairs), 1 otherwise.
int CheckSaveFile(const std::filesystem::path& file, std::ostream& out);

}  // namespace halvik
