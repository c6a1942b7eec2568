#pragma once
// Input scripts: scripted play for demos, tests and content checks (`halvik --script FILE`).
// One action a line:
//
//   at SECONDS ACTION              seconds since the start of the run
//   on "TEXT" [+SECONDS] ACTION    after the first log line holding TEXT that appears once the
//                                  previous `on` or `after` line has run (the first watches from the start)
//   on "TEXT" [+SECONDS] within LIMIT ACTION
//                                  the same, but once LIMIT seconds have gone by without TEXT it runs
//                                  anyway (a fight that is not going to be won is left)
//   after SECONDS ACTION           SECONDS after the previous `on` or `after` line ran
//   each "TEXT" [+SECONDS] ACTION  from when the chain reaches it (it waits for nothing), after
//                                  every log line holding TEXT, until the run ends
//
// Actions: press NAME | release NAME | tap NAME | press key KEY | release key KEY |
// press pad BUTTON | release pad BUTTON | axis NAME VALUE (-1..1) | pointer down X Y |
// pointer up | click X Y | type TEXT | screenshot FILE | quit; `repeat SECONDS ACTION` runs ACTION now and
// every SECONDS until `stop ACTION` names the same action. NAME is a button or axis; KEY and
// BUTTON a key or pad button of the bindings file ("Space", "\"Left Shift\"", "a", "start"),
// pressed whatever it is bound to. Lines starting with # are comments.
// "TEXT" understands \" and \\. A broken line is a DataError "file:line: what".
#include <glm/glm.hpp>

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace halvik {

// Where a script's actions go: the Input API in the game, a recorder in tests.
struct ScriptTarget {
  std::function<void(std::string_view name, bool down)> button;
  std::function<void(std::string_view key, bool down)> key;
  std::function<void(std::string_view button, bool down)> pad;
  std::function<void(std::string_view name, float value)> axis;
  std::function<void(bool down, glm::vec2 screenPoint)> pointer;
  std::function<void(std::string_view text)> type;
  std::function<void(const std::string& file)> screenshot;
  std::function<void()> quit;
};

struct ScriptAction {
  enum class Kind { Press, Release, Tap, Axis, PointerDown, PointerUp, Click, Type, Screenshot, Quit };
  enum class Repeat { Once, Start, Stop };
  enum class Device { Named, Key, Pad };  // what a press or release holds
  Kind kind = Kind::Quit;
  Device device = Device::Named;
  std::string name;      // button, axis, key or pad button name, typed text, or screenshot file
  float value = 0;       // axis value
  glm::vec2 point{0};    // pointer position, screen pixels from the bottom-left
  Repeat repeat = Repeat::Once;
  double every = 0;      // Repeat::Start: seconds between runs

  // The same action, whatever its repetition (what `stop` matches).
  bool SameAs(const ScriptAction& o) const {
    return kind == o.kind && device == o.device && name == o.name && value == o.value && point == o.point;
  }
};

struct ScriptLine {
  int line = 0;          // 1-based line in the file
  bool on = false;       // `on "TEXT"`
  bool each = false;     // `each "TEXT"`: a standing rule, chained but never waited for
  bool after = false;    // `after`; neither: `at`
  double seconds = 0;    // at: since the start; on, each: after the text was logged; after: after the line before
  std::string text;      // on, each: the log text watched for
  double within = -1;    // on: seconds to wait for the text at most; below 0, for ever
  ScriptAction action;
};

class InputScript {
 public:
  // Throws DataError naming `file` and the line.
  static InputScript Parse(std::string_view source, const std::string& file);
  // Reads and parses a file; a missing file is a DataError too.
  static InputScript Load(const std::string& path);

  InputScript(InputScript&&) noexcept;
  InputScript& operator=(InputScript&&) noexcept;
  ~InputScript();

  const std::vector<ScriptLine>& lines() const;
  const std::string& file() const;

  // Starts watching the log for `on` lines; actions go to `target`.
  void Start(ScriptTarget target);
  // Runs every action due by `seconds` (time since the start of the run, including the frame
  // about to be stepped). Call once a frame, before the engine step.
  void Feed(double seconds);
  // Every line has run.
  bool Done() const;
  // File line numbers of the lines that have not run yet.
  std::vector<int> PendingLines() const;
  // "3, 5-9 and 40 more": sorted line numbers, short enough for one log line.
  static std::string LinesText(const std::vector<int>& lines);

 private:
  struct State;
  explicit InputScript(std::unique_ptr<State> state);
  std::unique_ptr<State> state_;
};

}  // namespace halvik
