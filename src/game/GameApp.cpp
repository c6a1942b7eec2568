#include "game/GameApp.h"

#include "game/AssetFolder.h"

#include "game/InputScript.h"
#include "game/Registry.h"
#include "platform/core/DataFolder.h"
#include "platform/core/Files.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Resources.h"
#include "platform/render/Display.h"
#include "platform/render/Graphics.h"
#include "platform/scene/Engine.h"
#include "platform/scene/SceneManager.h"

#include "platform/audio/Audio.h"
#include "platform/input/Input.h"
#include "events/CheckEvent.h"
#include "events/EventStage.h"
#include "state/CheckSave.h"

#include <CLI/CLI.hpp>
#include <SDL.h>

#include <algorithm>
#include <chrono>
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
extern "C" void OnSignal(int) { interrupted = 1; }

void Fail(const std::string& message) { std::cerr << "halvik: " << message << "\n"; }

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
  app.add_option("--seconds", o.seconds, "Stop after this many seconds of play")->check(CLI::PositiveNumber);
  app.add_option("--frames", o.frames, "Stop after this many frames")->check(CLI::NonNegativeNumber);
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
      ->check(CLI::NonNegativeNumber);
  app.add_option("--log-memory", o.logMemory, "Every N seconds of play, log the resident memory (soak runs)")
      ->check(CLI::NonNegativeNumber);
  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    int code = app.exit(e);
    return code == 0 ? 0 : 1;
  }
  return std::nullopt;
}

int RunGame(const GameOptions& o) {
  if (!o.checkSave.empty()) return CheckSaveFile(o.checkSave, std::cout);
  if (!o.checkEvent.empty()) return CheckEventFile(o.checkEvent, std::cout);

  interrupted = 0;
  std::signal(SIGINT, OnSignal);
  std::signal(SIGTERM, OnSignal);
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");

  if (o.log == "-") {
    Log::SetStdout(true);
    Log::SetStderr(false);  // the same lines, stamped, are on standard output
  } else if (!o.log.empty() && !Log::SetFile(o.log)) {
    Fail("cannot open the log file " + o.log);
    return 1;
  }
  Shutdown shutdown;
  ExpectedLog expected(o.expectLog);

  if (!o.dataDir.empty()) {
    std::error_code ec;
    std::filesystem::create_directories(o.dataDir, ec);
    if (!std::filesystem::is_directory(o.dataDir, ec)) {
      Fail("cannot use the data folder " + o.dataDir);
      return 1;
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

  if (!o.extraAssets.empty()) Resources::AddOverlay(o.extraAssets);

  uint64_t seed = o.seed ? *o.seed : uint64_t(std::chrono::system_clock::now().time_since_epoch().count());
  Random::InitState(seed);

  std::vector<std::string> screenshots;  // before the script, whose target holds on to it
  std::optional<InputScript> script;
  bool screenshotFailed = false;
  try {
    if (!o.script.empty()) script = InputScript::Load(o.script);
  } catch (const DataError& e) {
    Fail(e.what());
    return 1;
  }

  GraphicsConfig config;
  config.headless = o.headless;
  config.maxFps = 0;  // the loop below keeps the pace, so frame times leave its sleep out
  std::string error;
  if (!o.headless && !display::Available()) {
    Fail(std::string(display::kNone) + kNoDisplayHint);
    return 1;
  }
  if (!o.headless) display::PreferNamed();
  if (!Graphics::Init(config, &error)) {
    Fail(error);
    return 1;
  }
  if (!o.headless && !display::WindowIsVisible()) {
    Fail(std::string(display::kNone) + kNoDisplayHint);
    return 1;
  }

  // Headless runs never open the sound device; sources keep their timing all the same.
  if (!o.headless && !Audio::Init(AudioConfig{}, &error)) Log::Warningf("No sound: {}", error);

  RegisterAllComponents();
  Input::Install();
  Input::SetMobile(o.mobile);
  try {
    if (script) CheckScriptNames(*script);
  } catch (const DataError& e) {
    Fail(e.what());
    return 1;
  }
  if (o.headless) SceneManager::SetFixedLoadTimes(true);  // same seed and script, same play
  SceneManager::OnActiveSceneChanged([](const std::string&, const std::string& next) {
    Log::Infof("Scene loaded: {}", next);
  });
  Log::Infof("Halvik started: scene {}, {}, seed {}", o.scene, o.headless ? "headless" : "window", seed);
  if (script) script->Start(MakeScriptTarget(screenshots));

  try {
    // A broken first scene is fatal; later in play a broken asset is reported and play goes on.
    Log::SetDataErrorsFatal(true);
    if (!o.runEvent.empty()) {
      if (!EventStage::Begin(o.runEvent, std::cerr)) return 1;
    } else {
      SceneManager::LoadSceneNow(o.scene);
    }
    Log::SetDataErrorsFatal(o.strict);

    const Uint64 frequency = SDL_GetPerformanceFrequency();
    const Uint64 start = SDL_GetPerformanceCounter();
    Uint64 previous = start;
    double deadline = 0;  // real mode: seconds since start when the next frame may begin
    int64_t frames = 0;
    double elapsed = 0;
    std::vector<double> frameMs;  // windowed runs: each frame's work
    double nextMemoryLog = o.logMemory;
    while (!interrupted && !Engine::quitRequested()) {
      const Uint64 frameStart = SDL_GetPerformanceCounter();
      if (o.frames && frames >= *o.frames) break;
      if (!o.runEvent.empty() && EventStage::Finished()) break;
      if (o.seconds > 0 && elapsed >= o.seconds - 1e-9) break;
      double dt = kFrameSeconds;
      if (o.headless) {
        elapsed = double(frames + 1) * kFrameSeconds;  // exact, not a float sum
      } else {
        Uint64 now = SDL_GetPerformanceCounter();
        if (frames > 0) dt = double(now - previous) / double(frequency);
        previous = now;
        elapsed += dt;
      }
      if (script) script->Feed(elapsed);
      Graphics::Clear();
      Engine::Step(float(dt));
      bool last = (o.frames && frames + 1 >= *o.frames) || (o.seconds > 0 && elapsed >= o.seconds - 1e-9) ||
                  Engine::quitRequested() || interrupted;
      if (last && !o.screenshot.empty()) screenshots.push_back(o.screenshot);
      for (const std::string& file : screenshots) {
        if (Graphics::SaveScreenshot(file)) Log::Infof("Screenshot saved: {}", file);
        else screenshotFailed = true;
      }
      screenshots.clear();
      Graphics::Present();
      if (frames == 0) Log::Info("First frame presented");
      ++frames;
      if (o.logState > 0 && frames % o.logState == 0) Log::Info(StateDigest(frames));
      if (o.logMemory > 0 && elapsed >= nextMemoryLog - 1e-9) {
        Log::Infof("Memory: resident {} kB", ResidentKilobytes());
        nextMemoryLog += o.logMemory;
      }
      if (!o.headless && frames > 1)  // the first frame carries the scene load
        frameMs.push_back(double(SDL_GetPerformanceCounter() - frameStart) * 1000.0 / double(frequency));
      // Only while no loading thread may be writing to the capture.
      if (!SceneManager::IsLoading() && Log::Captured().size() > kMaxCapturedLines) Log::ClearCapture();

      if (!o.headless) {
        // Cap at 60 frames a second whether or not vsync holds us: sleep, never spin.
        deadline += kFrameSeconds;
        double now = double(SDL_GetPerformanceCounter() - start) / double(frequency);
        if (now < deadline) std::this_thread::sleep_for(std::chrono::duration<double>(deadline - now));
        else if (now - deadline > kFrameSeconds) deadline = now;  // after a hitch, do not race to catch up
      }
    }
    LogFrameTimes(std::move(frameMs));
    Log::Infof("Stopped after {} frames ({:.3f} s)", frames, elapsed);
  } catch (const std::exception& e) {
    Fail(std::string("error: ") + e.what());
    return 1;
  }

  int status = 0;
  if (script && !script->Done()) {
    std::string pending;
    for (int line : script->PendingLines()) pending += (pending.empty() ? "" : ", ") + std::to_string(line);
    Log::Warningf("Input script {}: the run stopped before lines {} ran", script->file(), pending);
  }
  if (screenshotFailed) status = 1;
  for (const std::string& text : expected.Missing()) {
    Fail("expected log text not seen: \"" + text + "\"");
    status = 1;
  }
  return status;
}

int GameMain(int argc, char** argv) {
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
