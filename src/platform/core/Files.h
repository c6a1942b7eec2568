#pragma once
// Whole-file reading and crash-safe writing.
#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>

namespace halvik {

// A file could not be read or written; the message names the file and the reason.
class FileError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

namespace files {

std::string ReadText(const std::filesystem::path& path);  // throws FileError
bool ReadText(const std::filesystem::path& path, std::string& out);

// Writes a temporary file beside the target, flushes it to disk, then renames it over the
// target: a crash or a full disk leaves the old file whole. Throws FileError on failure.
void WriteTextAtomic(const std::filesystem::path& path, const std::string& text);

// Tests set this to fail a write after the temporary file is complete, as a crash would.
inline std::function<void(const std::filesystem::path& temp)> beforeRename;

}  // namespace files
}  // namespace halvik
