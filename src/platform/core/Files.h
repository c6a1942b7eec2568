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

// Only regular files are read: a FIFO, a device or a folder would hang or never end. The
// largest data file the game ships is under 1 MB; 64 MB leaves room for any real map or
// save and keeps a wrong file from filling the memory.
constexpr size_t kMaxFileBytes = size_t(64) << 20;

std::string ReadText(const std::filesystem::path& path);  // throws FileError
// The same without throwing: false with the reason in `error`, when given. A text holding a
// NUL byte is refused (parsers would stop there and drop the rest).
bool ReadText(const std::filesystem::path& path, std::string& out, std::string* error = nullptr);
// Any bytes (pictures, sounds), with the same limits otherwise.
bool ReadBytes(const std::filesystem::path& path, std::string& out, std::string* error = nullptr);

// Writes a temporary file beside the target, flushes it to disk, then renames it over the
// target: a crash or a full disk leaves the old file whole. Throws FileError on failure.
void WriteTextAtomic(const std::filesystem::path& path, const std::string& text);

// Tests set this to fail a write after the temporary file is complete, as a crash would.
inline std::function<void(const std::filesystem::path& temp)> beforeRename;

}  // namespace files
}  // namespace halvik
