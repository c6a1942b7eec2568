#pragma once
// The game's log: plain text lines to standard error, an optional file or standard output,
// listeners (the input script, --expect-log) and a capture that tests read.
#include <fmt/format.h>

#include <cstddef>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace halvik {

enum class LogLevel { Info, Warning, Error };

// A broken asset or data file. Loaders throw it with "file:line: what" or "file: key: what".
class DataError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A library's error text as a player should read it: JSON's "[json.exception.x.101] " tag is
// dropped.
std::string ParserMessage(std::string_view what);

// 1-based line and column of the byte at `offset` in `text` (an offset outside the text is
// taken as its nearer end): parsers report offsets, "file:line" is what an author can find.
struct TextPlace {
  int line = 1;
  int column = 1;
};
TextPlace PlaceInText(std::string_view text, std::ptrdiff_t offset);

class Log {
 public:
  static void Info(std::string_view line) { Write(LogLevel::Info, line); }
  static void Warning(std::string_view line) { Write(LogLevel::Warning, line); }
  static void Error(std::string_view line) { Write(LogLevel::Error, line); }
  // Bytes that are not printable UTF-8 (from a broken file, a library's message) are written
  // as "?", and a line is cut at kMaxLineBytes, so no file can garble or flood the terminal.
  static void Write(LogLevel level, std::string_view line);
  static constexpr size_t kMaxLineBytes = 16384;
  static std::string Printable(std::string_view line);  // the same, for text printed directly

  template <class... A>
  static void Infof(fmt::format_string<A...> f, A&&... a) { Info(fmt::format(f, std::forward<A>(a)...)); }
  template <class... A>
  static void Warningf(fmt::format_string<A...> f, A&&... a) { Warning(fmt::format(f, std::forward<A>(a)...)); }
  template <class... A>
  static void Errorf(fmt::format_string<A...> f, A&&... a) { Error(fmt::format(f, std::forward<A>(a)...)); }

  // Sinks. Standard error is on by default; tests turn it off to keep output short.
  static void SetStderr(bool on);
  static void SetStderrLevel(LogLevel least);   // quieter terminal: only lines at this level or above
  static void SetStdout(bool on);               // "--log -": each line prefixed with frame and time
  static bool SetFile(const std::string& path);  // false when the file cannot be opened
  // A new log file for this run at `path`; earlier runs' files move to path.1 ... path.keep.
  static bool SetRotatingFile(const std::string& path, int keep);
  static void CloseFile();

  // Capture for tests: every line since the last ClearCapture.
  static const std::vector<std::string>& Captured();
  static bool Contains(std::string_view text);
  static int Count(std::string_view text);
  static void ClearCapture();

  using Listener = std::function<void(LogLevel, const std::string&)>;
  static int AddListener(Listener listener);
  static void RemoveListener(int id);

  // Lines written at Error level since start (or the last Reset).
  static int ErrorCount();

  // Data errors: in play a broken asset is reported and the game goes on where it can; with
  // fatal set (tests, --strict) the same report throws DataError.
  static void DataErrorReport(const std::string& message);
  static void SetDataErrorsFatal(bool fatal);
  static bool DataErrorsFatal();
  // A part of a data file the game ignores: a warning, or under --strict a data error.
  static void DataWarningReport(const std::string& message);
  static void SetStrict(bool strict);

  static void Reset();
};

}  // namespace halvik
