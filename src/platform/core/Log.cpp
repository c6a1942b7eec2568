#include "platform/core/Log.h"

#include "platform/core/Time.h"

#include <cstdio>
#include <filesystem>
#include <mutex>

namespace halvik {
namespace {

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
};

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

}  // namespace

void Log::Write(LogLevel level, std::string_view line) {
  LogState& s = State();
  std::string text(line);
  std::vector<Listener> listeners;
  {
    std::lock_guard lock(s.mutex);
    if (level == LogLevel::Error) ++s.errors;
    if (s.toStderr && level >= s.stderrLevel) std::fprintf(stderr, "%s%s\n", LevelTag(level), text.c_str());
    if (s.toStdout || s.file) {
      std::string stamped = fmt::format("[{} {:.3f}] {}{}\n", Time::frameCount, Time::time, LevelTag(level), text);
      if (s.toStdout) std::fputs(stamped.c_str(), stdout);
      if (s.file) std::fputs(stamped.c_str(), s.file);
    }
    s.captured.push_back(text);
    for (auto& [id, fn] : s.listeners) listeners.push_back(fn);
  }
  // Called outside the lock: a listener may log in turn.
  for (auto& fn : listeners) fn(level, text);
}

void Log::SetStderr(bool on) { State().toStderr = on; }
void Log::SetStderrLevel(LogLevel least) { State().stderrLevel = least; }
void Log::SetStdout(bool on) { State().toStdout = on; }

bool Log::SetFile(const std::string& path) {
  CloseFile();
  std::FILE* f = std::fopen(path.c_str(), "w");
  if (!f) return false;
  std::setvbuf(f, nullptr, _IOLBF, 0);
  State().file = f;
  return true;
}

bool Log::SetRotatingFile(const std::string& path, int keep) {
  namespace fs = std::filesystem;
  auto numbered = [&path](int n) { return fs::path(path + "." + std::to_string(n)); };
  std::error_code ec;
  fs::remove(numbered(keep), ec);
  for (int n = keep - 1; n >= 1; --n) fs::rename(numbered(n), numbered(n + 1), ec);
  if (keep > 0) fs::rename(path, numbered(1), ec);
  return SetFile(path);
}

void Log::CloseFile() {
  LogState& s = State();
  if (s.file) std::fclose(s.file);
  s.file = nullptr;
}

const std::vector<std::string>& Log::Captured() { return State().captured; }

bool Log::Contains(std::string_view text) { return Count(text) > 0; }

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
  if (State().dataErrorsFatal) throw DataError(message);
  Error(message);
}

void Log::SetDataErrorsFatal(bool fatal) { State().dataErrorsFatal = fatal; }
bool Log::DataErrorsFatal() { return State().dataErrorsFatal; }

void Log::Reset() {
  LogState& s = State();
  s.captured.clear();
  s.errors = 0;
}

}  // namespace halvik
