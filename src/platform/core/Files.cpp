#include "platform/core/Files.h"

#include <fmt/format.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace halvik::files {

bool ReadText(const std::filesystem::path& path, std::string& out) {
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return false;
  out.clear();
  char buf[65536];
  size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) out.append(buf, n);
  bool ok = !std::ferror(f);
  std::fclose(f);
  return ok;
}

std::string ReadText(const std::filesystem::path& path) {
  std::string text;
  if (!ReadText(path, text))
    throw FileError(fmt::format("{}: cannot read: {}", path.string(), std::strerror(errno)));
  return text;
}

void WriteTextAtomic(const std::filesystem::path& path, const std::string& text) {
  std::filesystem::path temp = path;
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
    ssize_t n = ::write(fd, text.data() + done, text.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      ::close(fd);
      fail("write");
    }
    done += size_t(n);
  }
  if (::fsync(fd) != 0) {
    ::close(fd);
    fail("flush");
  }
  if (::close(fd) != 0) fail("close");
  if (beforeRename) beforeRename(temp);
  if (std::rename(temp.c_str(), path.c_str()) != 0) fail("replace");
  // The rename itself reaches the disk only once the folder is flushed.
  std::string folder = path.has_parent_path() ? path.parent_path().string() : std::string(".");
  int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir >= 0) {
    ::fsync(dir);
    ::close(dir);
  }
}

}  // namespace halvik::files
