/*
 * Reads whole regular files into memory under a size cap, and replaces text files in one step.
 * ReadBytes does the reading and reports failure by its return value and an optional message. The
 * ReadText forms add a check for NUL bytes, and one of them turns failure into FileError.
 * WriteTextAtomic fills a temporary file beside the target, flushes it and renames it over the
 * target.
 */
#include "platform/core/Files.h"

#include <fmt/format.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace halvik::files {

bool ReadBytes(const std::filesystem::path& path, std::string& out, std::string* error) {
  out.clear();
  auto fail = [&](std::string why) {
    if (error) *error = std::move(why);
    out.clear();
    return false;
  };
  // Opened without blocking: opening a FIFO for reading waits for a writer otherwise.
  int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return fail(std::strerror(errno));
  struct stat st {};
  // Asks about the open descriptor, not the path, so the answer holds for the very file that is
  // read.
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    bool folder = S_ISDIR(st.st_mode);
    ::close(fd);
    return fail(folder ? "is a folder, not a file" : "is not a regular file");
  }
  if (size_t(st.st_size) > kMaxFileBytes) {
    ::close(fd);
    // The shift by 20 divides by 1048576, turning bytes into megabytes.
    return fail(fmt::format("is larger than {} MB", kMaxFileBytes >> 20));
  }
  out.reserve(size_t(st.st_size));
  char buf[65536];
  for (;;) {
    ssize_t n = ::read(fd, buf, sizeof buf);
    // A signal interrupted the call before any data came, so it is simply repeated.
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      // Saved first because close may change errno.
      int err = errno;
      ::close(fd);
      return fail(std::strerror(err));
    }
    if (n == 0) break;
    out.append(buf, size_t(n));
    // A file growing while it is read is held to the same cap.
    if (out.size() > kMaxFileBytes) {
      ::close(fd);
      return fail(fmt::format("is larger than {} MB", kMaxFileBytes >> 20));
    }
  }
  ::close(fd);
  return true;
}

bool ReadText(const std::filesystem::path& path, std::string& out, std::string* error) {
  if (!ReadBytes(path, out, error)) return false;
  // Parsers take a NUL byte for the end of the text and would silently drop the rest.
  if (size_t nul = out.find('\0'); nul != std::string::npos) {
    int line = 1 + int(std::count(out.begin(), out.begin() + long(nul), '\n'));
    out.clear();
    if (error) *error = fmt::format("line {} holds a NUL byte, which no text file may hold", line);
    return false;
  }
  return true;
}

std::string ReadText(const std::filesystem::path& path) {
  std::string text, error;
  if (!ReadText(path, text, &error)) throw FileError(fmt::format("{}: cannot read: {}", path.string(), error));
  return text;
}

void WriteTextAtomic(const std::filesystem::path& path, const std::string& text) {
  std::filesystem::path temp = path;
  // The same folder means the same file system, which rename needs.
  temp += ".tmp";
  auto fail = [&](const char* what) {
    int err = errno;
    std::remove(temp.c_str());
    throw FileError(fmt::format("{}: cannot {}: {}", path.string(), what, std::strerror(err)));
  };
  int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) fail("create temporary file");
  size_t done = 0;
  while (done < text.size()) {
    // write may take less than asked: if 4 of 10 bytes go through, the next round starts at 4 with
    // 6 left.
    ssize_t n = ::write(fd, text.data() + done, text.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      ::close(fd);
      // fail throws, so the loop does not go on with a closed descriptor.
      fail("write");
    }
    done += size_t(n);
  }
  // Flushed before the rename, or a power cut could leave the final name on incomplete contents.
  if (::fsync(fd) != 0) {
    ::close(fd);
    fail("flush");
  }
  if (::close(fd) != 0) fail("close");
  // At this point the temporary file is complete and the target still has its old contents.
  if (beforeRename) beforeRename(temp);
  if (std::rename(temp.c_str(), path.c_str()) != 0) fail("replace");
  // The rename itself reaches the disk only once the folder is flushed.
  std::string folder = path.has_parent_path() ? path.parent_path().string() : std::string(".");
  int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  // The target is already replaced, so a folder that cannot be opened or flushed is not reported
  // as an error.
  if (dir >= 0) {
    ::fsync(dir);
    ::close(dir);
  }
}

}  // namespace halvik::files
