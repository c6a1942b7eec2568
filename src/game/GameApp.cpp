#include "game/GameApp.h"

#include "game/AssetFolder.h"

#include "game/InputScript.h"
#include "game/Registry.h"
#include "platform/core/DataFolder.h"
#include "platform/core/Files.h"
#include "platform/core/Log.h"
#include "platform/core/MainLoop.h"
#include "platform/core/Random.h"
#include "platform/core/Resources.h"
#include "platform/render/Display.h"
#include "platform/render/Graphics.h"
#include "platform/scene/Engine.h"
#include "platform/scene/SceneManager.h"

#include "platform/audio/Audio.h"
#include "platform/input/Input.h"
#include "platform/input/InputBindings.h"
#include "events/CheckEvent.h"
#include "events/EventStage.h"
#include "menus/Settings.h"
#include "state/CheckSave.h"

#include <CLI/CLI.hpp>
#include <SDL.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <csignal>
#include <filesystem>
#include <iostream>
#include <malloc.h>
#include <mutex>
#include <thread>
#include <unistd.h>

namespace halvik {

namespace {

constexpr double kFrameSeconds = 1.0 / 60.0;
constexpr const char* kLogFile = "halvik.log";  // in the data folder; earlier runs in halvik.log.1 ...
constexpr int kLogFilesKept = 3;
// The capture sink is for tests; a long session keeps only recent lines.
constexpr size_t kMaxCapturedLines = 10000;

volatile std::sig_atomic_t interrupted = 0;
// The loop ends at the next frame. A second signal, or a first one the loop has not answered
// within two seconds (a stuck read, a long load), ends the process at once.
extern "C" void OnSignal(int sig) {
  if (interrupted) _exit(128 + sig);
  interrupted = sig;
  alarm(2);
}
extern "C" void OnAlarm(int) { _exit(128 + interrupted); }

// A number option of the range the game can use: NaN, infinities and values past the range
// are refused (CLI11's own checks let NaN through).
CLI::Validator NumberIn(double min, double max, bool minOpen) {
  return CLI::Validator(
      [=](std::string& text) -> std::string {
        char* end = nullptr;
        errno = 0;
        double v = std::strtod(text.c_str(), &end);
        if (text.empty() || *end || errno == ERANGE || !std::isfinite(v) || v < min || (minOpen && v == min) || v > max)
          return fmt::format("{} is not a number {} {:g} and at most {:g}", text, minOpen ? "above" : "from", min, max);
        return {};
      },
      fmt::format("NUMBER in {}{:g}, {:g}]", minOpen ? "(" : "[", min, max));
}

void Fail(const std::string& message) { std::cerr << "halvik: " << Log::Printable(message) << "\n"; }

// --expect-log: which texts some log line has held.
class ExpectedLog {
 public:
  explicit ExpectedLog(std::vector<std::string> texts) : texts_(std::move(texts)), seen_(texts_.size(), false) {
    if (!texts_.empty()) id_ = Log::AddListener([this](LogLevel, const std::string& line) { See(line); });
  }
  ~ExpectedLog() {
    if (id_) Log::RemoveListener(id_);
  }
  std::vector<std::string> Missing() const {
    std::lock_guard lock(mutex_);
    std::vector<std::string> out;
    for (size_t i = 0; i < texts_.size(); ++i)
      if (!seen_[i]) out.push_back(texts_[i]);
    return out;
  }

 private:
  void See(const std::string& line) {
    std::lock_guard lock(mutex_);
    for (size_t i = 0; i < texts_.size(); ++i)
      if (!seen_[i] && line.find(texts_[i]) != std::string::npos) seen_[i] = true;
  }
  std::vector<std::string> texts_;
  std::vector<bool> seen_;
  mutable std::mutex mutex_;
  int id_ = 0;
};

// Undoes start-up on every way out of RunGame.
struct Shutdown {
  ~Shutdown() {
    Log::SetDataErrorsFatal(false);  // OnDestroy hooks may still report; never throw from here
    Engine::Reset();
    Audio::Shutdown();
    Graphics::Shutdown();
    SDL_Quit();
    Log::CloseFile();
    std::cout.flush();
  }
};

ScriptTarget MakeScriptTarget(std::vector<std::string>& screenshots) {
  ScriptTarget t;
  t.button = [](std::string_view name, bool down) { Input::ScriptButton(name, down); };
  t.key = [](std::string_view key, bool down) { Input::ScriptKey(InputBindings::KeyCode(std::string(key)), down); };
  t.pad = [](std::string_view button, bool down) {
    Input::ScriptPadButton(InputBindings::PadButtonCode(std::string(button)), down);
  };
  t.axis = [](std::string_view name, float value) { Input::ScriptAxis(name, value); };
  t.pointer = [](bool down, glm::vec2 point) { Input::ScriptPointer(down, point); };
  t.type = [](std::string_view text) { Input::ScriptType(text); };
  t.screenshot = [&screenshots](const std::string& file) { screenshots.push_back(file); };
  t.quit = [] { Engine::Quit(); };
  return t;
}

constexpr const char* kNoDisplayHint = "; run with --headless to play without a window";

// A script naming a button or axis the bindings do not know is a script error, not a
// silent no-op.
void CheckScriptNames(const InputScript& script) {
  using Kind = ScriptAction::Kind;
  for (const ScriptLine& line : script.lines()) {
    const ScriptAction& a = line.action;
    if (a.kind != Kind::Press && a.kind != Kind::Release && a.kind != Kind::Axis) continue;
    if (a.device == ScriptAction::Device::Key && InputBindings::KeyCode(a.name) < 0)
      throw DataError(fmt::format("{}:{}: no key is named \"{}\"", script.file(), line.line, a.name));
    if (a.device == ScriptAction::Device::Pad && InputBindings::PadButtonCode(a.name) < 0)
      throw DataError(fmt::format("{}:{}: no pad button is named \"{}\"", script.file(), line.line, a.name));
    if (a.device != ScriptAction::Device::Named) continue;
    if (!Input::IsButtonName(a.name) && !Input::IsAxisName(a.name))
      throw DataError(fmt::format("{}:{}: no button or axis is named \"{}\"", script.file(), line.line, a.name));
  }
}

// One line that changes when anything in the simulation does: every entity's name, active
// flag and world position, bit for bit. Determinism checks compare these lines between runs.
std::string StateDigest(int64_t frame) {
  uint64_t h = 1469598103934665603ull;  // FNV-1a
  auto mix = [&h](const void* p, size_t n) {
    for (size_t i = 0; i < n; ++i) h = (h ^ static_cast<const unsigned char*>(p)[i]) * 1099511628211ull;
  };
  int count = 0;
  for (const Entity* e : Engine::Entities()) {
    if (!e) continue;
    ++count;
    mix(e->name.data(), e->name.size());
    bool active = e->activeInHierarchy();
    mix(&active, sizeof active);
    Vec3 p = e->transform().position();
    mix(&p, sizeof p);
  }
  return fmt::format("State at frame {}: {} entities, digest {:016x}", frame, count, h);
}

// Resident memory of this process from /proc (Linux); 0 where it cannot be read.
long ResidentKilobytes() {
  long pages = 0, resident = 0;
  if (std::FILE* f = std::fopen("/proc/self/statm", "r")) {
    if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
    std::fclose(f);
  }
  return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

// Frame work (start of the frame to presented, the cap's sleep left out) of a windowed run.
void LogFrameTimes(std::vector<double> ms) {
  if (ms.size() < 2) return;
  std::sort(ms.begin(), ms.end());
  auto at = [&ms](double q) { return ms[std::min(ms.size() - 1, size_t(q * double(ms.size())))]; };
  size_t over = size_t(std::count_if(ms.begin(), ms.end(), [](double v) { return v >= 1000.0 / 60.0; }));
  Log::Infof("Frame times: {} frames, median {:.2f} ms, 99th percentile {:.2f} ms, slowest {:.2f} ms, {} at 16.7 ms or more",
             ms.size(), at(0.5), at(0.99), ms.back(), over);
}

}  // namespace

std::optional<int> ParseCommandLine(int argc, char** argv, GameOptions& o) {
  CLI::App app{"Halvik, a 2D action role-playing game."};
  app.set_version_flag("--version", std::string("halvik ") + HALVIK_VERSION);
  app.add_flag("--headless", o.headless, "No window, audio or display; fixed 1/60 s frames as fast as possible");
  app.add_option("--scene", o.scene, "Start in this scene (assets/scenes/NAME.tmx)")->capture_default_str();
  app.add_option("--extra-assets", o.extraAssets, "Also look for assets in DIR (assets/test holds the test areas)")
      ->check(CLI::ExistingDirectory);
  app.add_option("--script", o.script, "Feed input from this script file (see the README)");
  // Caps: a year of play, in seconds and in frames.
  constexpr double kMaxSeconds = 365.0 * 24 * 3600, kMaxFrames = kMaxSeconds * 60;
  app.add_option("--seconds", o.seconds, "Stop after this many seconds of play")->check(NumberIn(0, kMaxSeconds, true));
  app.add_option("--frames", o.frames, "Stop after this many frames")->check(NumberIn(0, kMaxFrames, false));
  app.add_option("--seed", o.seed, "Seed of the game-wide random generator");
  app.add_option("--data-dir", o.dataDir, "Folder for save slots and other player data");
  app.add_option("--log", o.log, "Write the log to FILE (- for standard output), each line with frame and time");
  app.add_option("--expect-log", o.expectLog, "Exit 1 unless some log line holds TEXT (repeatable)")->take_last();
  app.add_flag("--mobile", o.mobile, "Show the on-screen controls of phones and tablets");
  app.add_flag("--strict", o.strict, "Stop with status 1 on any data error during play");
  app.add_option("--screenshot", o.screenshot, "Save a PNG of the last frame to FILE");
  app.add_option("--check-save", o.checkSave, "Print what a save slot file holds, and whether it loads");
  app.add_option("--check-event", o.checkEvent, "Print each line of an event file as \"N: text\", or its error");
  app.add_option("--run-event", o.runEvent, "Play one event file in a small test room (with --headless and --script)");
  app.add_option("--log-state", o.logState, "Every N frames, log a digest of every entity's position (determinism checks)")
      ->check(NumberIn(0, kMaxFrames, false));
  app.add_option("--log-memory", o.logMemory, "Every N seconds of play, log the resident memory (soak runs)")
      ->check(NumberIn(0, kMaxSeconds, false));
  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    int code = app.exit(e);
    return code == 0 ? 0 : 1;
  }
  return std::nullopt;
}

namespace {

void CatchSignals() {
  interrupted = 0;
  std::signal(SIGINT, OnSignal);
  std::signal(SIGTERM, OnSignal);
  std::signal(SIGALRM, OnAlarm);
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
}

bool OpenLog(const GameOptions& o) {
  if (o.log == "-") {
    Log::SetStdout(true);
    Log::SetStderr(false);  // the same lines, stamped, are on standard output
  } else if (!o.log.empty() && !Log::SetFile(o.log)) {
    Fail("cannot open the log file " + o.log);
    return false;
  }
  return true;
}

bool UseDataFolder(const GameOptions& o) {
  if (!o.dataDir.empty()) {
    std::error_code ec;
    std::filesystem::create_directories(o.dataDir, ec);
    if (!std::filesystem::is_directory(o.dataDir, ec)) {
      Fail("cannot use the data folder " + o.dataDir);
      return false;
    }
    DataFolder::SetPath(o.dataDir);
  }
  if (o.log.empty()) {
    // A player's terminal shows only what needs their attention; the whole log of the last
    // few runs is kept in the data folder for a bug report.
    Log::SetStderrLevel(LogLevel::Warning);
    std::string file = (DataFolder::Path() / kLogFile).string();
    if (!Log::SetRotatingFile(file, kLogFilesKept)) Log::Warningf("Cannot write the log file {}", file);
  }
  return true;
}

uint64_t SeedRandom(const GameOptions& o) {
  uint64_t seed = o.seed ? *o.seed : uint64_t(std::chrono::system_clock::now().time_since_epoch().count());
  Random::InitState(seed);
  return seed;
}

// What a run carries from start-up to its end.
Uint64 mainStarted = 0;  // GameMain's first moment: start-up is timed from there

// Where start-up's time goes, for a windowed run's log: each step's milliseconds since the last.
class StartupTimes {
 public:
  StartupTimes() : last_(mainStarted ? mainStarted : SDL_GetPerformanceCounter()), start_(last_) {}
  void Mark(const char* step) {
    Uint64 now = SDL_GetPerformanceCounter();
    steps_ += fmt::format("{}{} {:.1f}", steps_.empty() ? "" : ", ", step, Ms(now - last_));
    last_ = now;
  }
  std::string Summary() const { return fmt::format("Start-up: {:.1f} ms to the first frame ({})", Ms(last_ - start_), steps_); }

 private:
  static double Ms(Uint64 ticks) { return double(ticks) * 1000.0 / double(SDL_GetPerformanceFrequency()); }
  Uint64 last_, start_;
  std::string steps_;
};

struct Session {
  std::vector<std::string> screenshots;  // to save after this frame's drawing
  std::optional<InputScript> script;
  bool screenshotFailed = false;
  StartupTimes startup;
};

bool LoadScript(const GameOptions& o, Session& session) {
  try {
    if (!o.script.empty()) session.script = InputScript::Load(o.script);
  } catch (const DataError& e) {
    Fail(e.what());
    return false;
  }
  return true;
}

// The window (or the headless target) and, in a window, the sound device.
bool OpenDisplay(const GameOptions& o) {
  GraphicsConfig config;
  config.headless = o.headless;
  config.maxFps = 0;  // the main loop keeps the pace, so frame times leave its sleep out
  std::string error;
  if (!o.headless && !display::Available()) {
    Fail(std::string(display::kNone) + kNoDisplayHint);
    return false;
  }
  if (!o.headless) display::PreferNamed();
  if (!Graphics::Init(config, &error)) {
    Fail(error);
    return false;
  }
  if (!o.headless && !display::WindowIsVisible()) {
    Fail(std::string(display::kNone) + kNoDisplayHint);
    return false;
  }
  return true;
}

// Headless runs never open the sound device; sources keep their timing all the same.
void StartAudio(const GameOptions& o) {
  std::string error;
  if (!o.headless && !Audio::Init(AudioConfig{}, &error)) Log::Warningf("No sound: {}", error);
}

bool StartEngine(const GameOptions& o, Session& session, uint64_t seed) {
  RegisterAllComponents();
  Input::Install();
  Input::SetMobile(o.mobile);
  Settings::LoadAndApply();
  try {
    if (session.script) CheckScriptNames(*session.script);
  } catch (const DataError& e) {
    Fail(e.what());
    return false;
  }
  if (o.headless) SceneManager::SetFixedLoadTimes(true);  // same seed and script, same play
  SceneManager::OnActiveSceneChanged([](const std::string&, const std::string& next) {
    Log::Infof("Scene loaded: {}", next);
  });
  Log::Infof("Halvik started: scene {}, {}, seed {}", o.scene, o.headless ? "headless" : "window", seed);
  if (session.script) session.script->Start(MakeScriptTarget(session.screenshots));
  return true;
}

// A broken first scene is fatal; later in play a broken asset is reported and play goes on.
bool LoadFirstScene(const GameOptions& o) {
  Log::SetDataErrorsFatal(true);
  Log::SetStrict(o.strict);
  if (!o.runEvent.empty()) {
    if (!EventStage::Begin(o.runEvent, std::cerr)) return false;
  } else {
    SceneManager::LoadSceneNow(o.scene);
  }
  Log::SetDataErrorsFatal(o.strict);
  return true;
}

// The main loop's clock: simulated headless (fixed steps, exact sums), real in a window,
// where it also caps the loop at 60 frames a second.
class FrameClock {
 public:
  explicit FrameClock(bool headless)
      : headless_(headless), frequency_(SDL_GetPerformanceFrequency()), start_(SDL_GetPerformanceCounter()),
        previous_(start_) {}

  // The step of frame `frame` (counted from 0); advances elapsed().
  double Advance(int64_t frame) {
    double dt = kFrameSeconds;
    if (headless_) {
      elapsed_ = double(frame + 1) * kFrameSeconds;  // exact, not a float sum
    } else {
      Uint64 now = SDL_GetPerformanceCounter();
      // After a pause (a hidden browser tab) play goes on where it stopped.
      if (frame > 0 && !MainLoop::TakeResumed()) dt = double(now - previous_) / double(frequency_);
      previous_ = now;
      elapsed_ += dt;
    }
    return dt;
  }
  double elapsed() const { return elapsed_; }
  double MillisecondsSince(Uint64 counter) const {
    return double(SDL_GetPerformanceCounter() - counter) * 1000.0 / double(frequency_);
  }
  // Sleeps, never spins, whether or not vsync holds us. (A browser calls each frame at its
  // display's rate itself.)
  void WaitForNextFrame() {
#ifdef __EMSCRIPTEN__
    return;
#endif
    if (headless_) return;
    deadline_ += kFrameSeconds;
    double now = double(SDL_GetPerformanceCounter() - start_) / double(frequency_);
    if (now < deadline_) std::this_thread::sleep_for(std::chrono::duration<double>(deadline_ - now));
    else if (now - deadline_ > kFrameSeconds) deadline_ = now;  // after a hitch, do not race to catch up
  }

 private:
  bool headless_;
  Uint64 frequency_, start_, previous_;
  double deadline_ = 0;  // seconds since start when the next frame may begin
  double elapsed_ = 0;
};

bool TimeIsUp(const GameOptions& o, double elapsed) { return o.seconds > 0 && elapsed >= o.seconds - 1e-9; }

void SaveScreenshots(Session& session) {
  for (const std::string& file : session.screenshots) {
    if (Graphics::SaveScreenshot(file)) Log::Infof("Screenshot saved: {}", file);
    else session.screenshotFailed = true;
  }
  session.screenshots.clear();
}

// The frames of a run, one call each (MainLoop) until a stop condition; an error in play is
// thrown.
class FramePlayer {
 public:
  FramePlayer(const GameOptions& o, Session& session) : o_(o), session_(session), clock_(o.headless), nextMemoryLog_(o.logMemory) {}

  // False once the run should stop.
  bool Frame() {
    const GameOptions& o = o_;
    Session& session = session_;
    if (interrupted || Engine::quitRequested()) return false;
    const Uint64 frameStart = SDL_GetPerformanceCounter();
    if (o.frames && frames_ >= *o.frames) return false;
    if (!o.runEvent.empty() && EventStage::Finished()) return false;
    if (TimeIsUp(o, clock_.elapsed())) return false;
    const double dt = clock_.Advance(frames_);
    if (session.script) session.script->Feed(clock_.elapsed());
    Graphics::Clear();
    Engine::Step(float(dt));
    bool last = (o.frames && frames_ + 1 >= *o.frames) || TimeIsUp(o, clock_.elapsed()) || Engine::quitRequested() ||
                interrupted;
    if (last && !o.screenshot.empty()) session.screenshots.push_back(o.screenshot);
    SaveScreenshots(session);
    Graphics::Present();
    if (frames_ == 0) {
      Log::Info("First frame presented");
      session.startup.Mark("first frame");
      if (!o.headless) Log::Info(session.startup.Summary());  // headless runs log the same lines every time
    }
    ++frames_;
    if (o.logState > 0 && frames_ % o.logState == 0) Log::Info(StateDigest(frames_));
    if (o.logMemory > 0 && clock_.elapsed() >= nextMemoryLog_ - 1e-9) {
      Log::Infof("Memory: resident {} kB", ResidentKilobytes());
      nextMemoryLog_ += o.logMemory;
    }
    if (!o.headless && frames_ > 1) frameMs_.push_back(clock_.MillisecondsSince(frameStart));  // the first carries the load
    // Only while no loading thread may be writing to the capture.
    if (!SceneManager::IsLoading() && Log::Captured().size() > kMaxCapturedLines) Log::ClearCapture();
    clock_.WaitForNextFrame();
    return true;
  }

  void End() {
    LogFrameTimes(std::move(frameMs_));
    Log::Infof("Stopped after {} frames ({:.3f} s)", frames_, clock_.elapsed());
  }

 private:
  const GameOptions& o_;
  Session& session_;
  FrameClock clock_;
  int64_t frames_ = 0;
  std::vector<double> frameMs_;  // windowed runs: each frame's work
  double nextMemoryLog_;
};

// The exit status of a run that played: 1 for a failed screenshot or a missing expected text.
int Finish(const Session& session, const ExpectedLog& expected) {
  int status = 0;
  if (session.script && !session.script->Done()) {
    Log::Warningf("Input script {}: the run stopped before lines {} ran", session.script->file(),
                  InputScript::LinesText(session.script->PendingLines()));
  }
  if (session.screenshotFailed) status = 1;
  for (const std::string& text : expected.Missing()) {
    Fail("expected log text not seen: \"" + text + "\"");
    status = 1;
  }
  return status;
}

}  // namespace

// What a run holds from start-up to its end; in a browser it outlives RunGame.
struct Run {
  explicit Run(const GameOptions& o) : options(o), expected(o.expectLog) {}
  GameOptions options;
  Shutdown shutdown;
  ExpectedLog expected;
  Session session;  // before the script, whose target holds on to its screenshots
  std::optional<FramePlayer> player;
  bool failed = false;
};

int RunGame(const GameOptions& options) {
  if (!options.checkSave.empty()) return CheckSaveFile(options.checkSave, std::cout);
  if (!options.checkEvent.empty()) return CheckEventFile(options.checkEvent, std::cout);

  CatchSignals();
  if (!OpenLog(options)) return 1;
  auto run = std::make_shared<Run>(options);
  const GameOptions& o = run->options;
  if (!UseDataFolder(o)) return 1;
  if (!o.extraAssets.empty()) Resources::AddOverlay(o.extraAssets);
  const uint64_t seed = SeedRandom(o);

  Session& session = run->session;
  if (!LoadScript(o, session)) return 1;
  session.startup.Mark("log, data folder and script");
  if (!OpenDisplay(o)) return 1;
  session.startup.Mark("window");
  StartAudio(o);
  session.startup.Mark("audio");
  if (!StartEngine(o, session, seed)) return 1;
  session.startup.Mark("engine");
  try {
    if (!LoadFirstScene(o)) return 1;
    session.startup.Mark("first scene");
  } catch (const std::exception& e) {
    Fail(std::string("error: ") + e.what());
    return 1;
  }
  run->player.emplace(o, session);
  auto status = std::make_shared<int>(0);
  MainLoop::Run(
      [run] {
        try {
          return run->player->Frame();
        } catch (const std::exception& e) {
          Fail(std::string("error: ") + e.what());
          run->failed = true;
          return false;
        }
      },
      [run, status] {
        if (run->failed) {
          *status = 1;
          return;
        }
        run->player->End();
        *status = Finish(run->session, run->expected);
      });
  return *status;  // in a browser the run goes on after this
}

int GameMain(int argc, char** argv) {
  mainStarted = SDL_GetPerformanceCounter();
#ifdef __GLIBC__
  // Pictures come and go with areas. After the first large free glibc would raise its mmap
  // threshold and keep such buffers in the heap, where freed memory stays resident; a fixed
  // threshold returns every large buffer when it is freed.
  mallopt(M_MMAP_THRESHOLD, 128 * 1024);
#endif
  GameOptions options;
  if (auto status = ParseCommandLine(argc, argv, options)) return *status;
  auto assets = FindAssetFolder();
  if (!assets) {
    std::string tried;
    for (const auto& dir : AssetFolderCandidates()) tried += "\n  " + dir.string();
    Fail("cannot find the game's assets; looked in:" + tried + "\nset HALVIK_ASSETS to the assets folder");
    return 1;
  }
  Resources::SetRoot(*assets);
  return RunGame(options);
}

}  // namespace halvik
