/*
 * Turns each message into printable text once, then gives that same text to the enabled outputs,
 * the capture and the listeners. The levelled and formatted helpers all end in Write, which counts
 * errors, writes the sinks and fills the capture under the mutex, then calls the listeners after
 * releasing it. Data reports go through two flags that decide between a warning, an error line and
 * a thrown DataError. The small text helpers above Write depend on no log state.
 */
#include "platform/core/Log.h"

#include "platform/core/Time.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <mutex>

namespace halvik {
namespace {

// State shared by the static Log methods. Listener ids count up from 1 and are not handed out
// twice.
struct LogState {
  std::mutex mutex;  // background scene loading may log from its worker thread
  bool toStderr = true;
  LogLevel stderrLevel = LogLevel::Info;
  bool toStdout = false;
  std::FILE* file = nullptr;
  std::vector<std::string> captured;
  std::vector<std::pair<int, Log::Listener>> listeners;
  int nextListener = 1;
  int errors = 0;
  bool dataErrorsFatal = false;
  bool strict = false;
};

// Built on the first call, so code that logs during static initialisation finds it ready.
LogState& State() {
  static LogState state;
  return state;
}

const char* LevelTag(LogLevel level) {
  switch (level) {
    case LogLevel::Warning: return "warning: ";
    case LogLevel::Error: return "error: ";
    default: return "";
  }
}

// Length of the valid UTF-8 sequence at `s`, or 0.
size_t Utf8Length(std::string_view s) {
  // Reading past the end gives 0, which is no continuation byte, so a sequence cut short fails
  // without further bounds checks.
  const auto b = [&](size_t i) { return i < s.size() ? uint8_t(s[i]) : uint8_t(0); };
  const auto cont = [&](size_t i) { return (b(i) & 0xC0) == 0x80; };
  uint8_t c = b(0);
  // C0 and C1 could only begin overlong forms of ASCII, so two-byte sequences start at C2.
  if (c >= 0xC2 && c <= 0xDF) return cont(1) ? 2 : 0;
  if (c >= 0xE0 && c <= 0xEF) {
    // The second-byte limits refuse overlong forms after E0 and UTF-16 surrogates after ED.
    bool ok = cont(1) && cont(2) && !(c == 0xE0 && b(1) < 0xA0) && !(c == 0xED && b(1) > 0x9F);
    return ok ? 3 : 0;
  }
  if (c >= 0xF0 && c <= 0xF4) {
    // Here they refuse overlong forms after F0 and code points above U+10FFFF after F4.
    bool ok = cont(1) && cont(2) && cont(3) && !(c == 0xF0 && b(1) < 0x90) && !(c == 0xF4 && b(1) > 0x8F);
    return ok ? 4 : 0;
  }
  return 0;
}

}  // namespace

std::string Log::Printable(std::string_view line) {
  std::string out;
  size_t cut = std::min(line.size(), Log::kMaxLineBytes);
  out.reserve(cut);
  for (size_t i = 0; i < cut;) {
    uint8_t c = uint8_t(line[i]);
    if (c < 0x80) {
      // Tab and newline pass; other control bytes, such as the ESC that starts a terminal command,
      // become "?".
      out += (c >= 0x20 && c != 0x7F) || c == '\t' || c == '\n' ? char(c) : '?';
      // A character that would cross the cut is not split: its bytes before the cut each become
      // "?".
      ++i;
    } else if (size_t n = Utf8Length(line.substr(i)); n > 0 && i + n <= cut) {
      out.append(line.substr(i, n));
      i += n;
    } else {
      out += '?';
      ++i;
    }
  }
  // The count is of input bytes: a line of 16394 bytes ends with "(10 more bytes)".
  if (line.size() > cut) out += fmt::format(" ... ({} more bytes)", line.size() - cut);
  return out;
}

std::string ParserMessage(std::string_view what) {
  if (what.starts_with("[json.exception.")) {
    // Skips both the bracket and the space; a tag without "] " leaves the text whole.
    if (size_t end = what.find("] "); end != std::string_view::npos) what.remove_prefix(end + 2);
  }
  return std::string(what);
}

TextPlace PlaceInText(std::string_view text, std::ptrdiff_t offset) {
  const size_t end = size_t(std::clamp<std::ptrdiff_t>(offset, 0, std::ptrdiff_t(text.size())));
  const std::string_view before = text.substr(0, end);
  const size_t lastBreak = before.rfind('\n');
  return {1 + int(std::count(before.begin(), before.end(), '\n')),
          1 + int(lastBreak == std::string_view::npos ? end : end - lastBreak - 1)};
}

void Log::Write(LogLevel level, std::string_view line) {
  LogState& s = State();
  std::string text = Printable(line);
  std::vector<Listener> listeners;
  {
    std::lock_guard lock(s.mutex);
    // Counted whatever the sinks or the stderr level let through.
    if (level == LogLevel::Error) ++s.errors;
    if (s.toStderr && level >= s.stderrLevel) std::fprintf(stderr, "%s%s\n", LevelTag(level), text.c_str());
    if (s.toStdout || s.file) {
      std::string stamped = fmt::format("[{} {:.3f}] {}{}\n", Time::frameCount, Time::time, LevelTag(level), text);
      if (s.toStdout) std::fputs(stamped.c_str(), stdout);
      if (s.file) std::fputs(stamped.c_str(), s.file);
    }
    // The capture gets the text without level tag or time stamp, even with every sink off.
    s.captured.push_back(text);
    // Copies the functions, so a listener may add or remove listeners without disturbing the loop
    // below.
    for (auto& [id, fn] : s.listeners) listeners.push_back(fn);
  }
  // Called outside the lock: a listener may log in turn.
  for (auto& fn : listeners) fn(level, text);
}

void Log::SetStderr(bool on) { State().toStderr = on; }
void Log::SetStderrLevel(LogLevel least) { State().stderrLevel = least; }
void Log::SetStdout(bool on) { State().toStdout = on; }

bool Log::SetFile(const std::string& path) {
  // The former file is closed first, so a failed open leaves no log file at all.
  CloseFile();
  std::FILE* f = std::fopen(path.c_str(), "w");
  if (!f) return false;
  // Asks for line buffering, so finished lines need not wait for a full buffer.
  std::setvbuf(f, nullptr, _IOLBF, 0);
  State().file = f;
  return true;
}

bool Log::SetRotatingFile(const std::string& path, int keep) {
  namespace fs = std::filesystem;
  auto numbered = [&path](int n) { return fs::path(path + "." + std::to_string(n)); };
  std::error_code ec;
  fs::remove(numbered(keep), ec);
  // Works from the highest number down so that no rename lands on a file still to be moved. With
  // keep 3, path.3 is removed, .2 becomes .3, .1 becomes .2 and the last log becomes .1. Gaps only
  // set `ec`, which is ignored.
  for (int n = keep - 1; n >= 1; --n) fs::rename(numbered(n), numbered(n + 1), ec);
  if (keep > 0) fs::rename(path, numbered(1), ec);
  return SetFile(path);
}

void Log::CloseFile() {
  LogState& s = State();
  if (s.file) std::fclose(s.file);
  // Makes a second close do nothing.
  s.file = nullptr;
}

// Refers to the live list: a later Write or ClearCapture changes it under the caller.
const std::vector<std::string>& Log::Captured() { return State().captured; }

bool Log::Contains(std::string_view text) { return Count(text) > 0; }

// Counts lines, so a line holding the text twice counts once.
int Log::Count(std::string_view text) {
  int n = 0;
  for (const auto& line : State().captured)
    if (line.find(text) != std::string::npos) ++n;
  return n;
}

void Log::ClearCapture() { State().captured.clear(); }

int Log::AddListener(Listener listener) {
  LogState& s = State();
  std::lock_guard lock(s.mutex);
  int id = s.nextListener++;
  s.listeners.emplace_back(id, std::move(listener));
  return id;
}

void Log::RemoveListener(int id) {
  LogState& s = State();
  std::lock_guard lock(s.mutex);
  std::erase_if(s.listeners, [id](const auto& l) { return l.first == id; });
}

int Log::ErrorCount() { return State().errors; }

void Log::DataErrorReport(const std::string& message) {
  // Thrown before anything is logged, so a fatal report neither adds a line nor raises ErrorCount.
  if (State().dataErrorsFatal) throw DataError(message);
  Error(message);
}

void Log::DataWarningReport(const std::string& message) {
  // Strict alone gives an error line; it throws only when data errors are fatal too.
  if (State().strict) DataErrorReport(message);
  else Warning(message);
}

void Log::SetStrict(bool strict) { State().strict = strict; }

void Log::SetDataErrorsFatal(bool fatal) { State().dataErrorsFatal = fatal; }
bool Log::DataErrorsFatal() { return State().dataErrorsFatal; }

// Sinks, listeners and the strict and fatal flags stay as they are.
void Log::Reset() {
  LogState& s = State();
  s.captured.clear();
  s.errors = 0;
}

}  // namespace halvik
