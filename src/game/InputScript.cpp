/*
 * Reads a text script of timed input and plays it into a set of callbacks as a run's clock moves
 * on. Parse cuts each line into words, builds an action from them and files the line either by
 * clock time or in a chain in which each line waits for the one before it. Start must come before
 * Feed: it stores the callbacks and, when there is a chain, begins listening to the log. Feed,
 * given the clock each frame, picks the lines now due and runs their actions. Log lines may arrive
 * on another thread, so what the listener and Feed share is guarded by one mutex.
 */
#include "game/InputScript.h"

#include "platform/core/CharConv.h"
#include "platform/core/Files.h"
#include "platform/core/Log.h"

#include <fmt/format.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <mutex>

namespace halvik {

namespace {

// With this slack a line at 0.5 still runs on a frame whose clock reads 0.4999995, not one frame
// late.
constexpr double kEpsilon = 1e-6;  // frame clocks add up float steps
// A tap or a click holds its button for a few frames, as a finger would.
constexpr double TAP_SECONDS = 0.1;

// The flag keeps a quoted "press" from being taken for the verb, and makes Number refuse a quoted
// 5.
struct Token {
  std::string text;
  bool quoted = false;
};

// Carries only what is wrong with a line. Parse catches it and throws a DataError with the file
// and line number put in front.
class LineError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Splits at spaces, tabs and carriage returns, so Windows line ends do no harm. A quote opens a
// quoted text only at the start of a word; inside a plain word it is an ordinary character.
std::vector<Token> Tokenize(std::string_view line) {
  std::vector<Token> out;
  size_t i = 0;
  while (i < line.size()) {
    char c = line[i];
    if (c == ' ' || c == '\t' || c == '\r') {
      ++i;
      continue;
    }
    Token t;
    if (c == '"') {
      t.quoted = true;
      ++i;
      bool closed = false;
      while (i < line.size()) {
        char d = line[i++];
        if (d == '"') {
          closed = true;
          break;
        }
        if (d == '\\' && i < line.size() && (line[i] == '"' || line[i] == '\\')) d = line[i++];
        t.text += d;
      }
      if (!closed) throw LineError("a quoted text has no closing \"");
      // Without this check "a"b would silently become two words.
      if (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r')
        throw LineError("a quoted text must be followed by a space");
    } else {
      while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') t.text += line[i++];
    }
    out.push_back(std::move(t));
  }
  return out;
}

// The whole word must be the number: text left over, as in 1.5s, is refused, and so are infinities
// and NaN, which would upset the comparisons of times later on.
double Number(const Token& t, std::string_view what) {
  double v = 0;
  const char* begin = t.text.data();
  const char* end = begin + t.text.size();
  auto [ptr, ec] = charconv::FromChars(begin, end, v);
  if (t.quoted || t.text.empty() || ec != std::errc() || ptr != end || !std::isfinite(v))
    throw LineError(fmt::format("{} \"{}\" is not a number", what, t.text));
  return v;
}

// `first` must not be past the end of `words`, or the unsigned subtraction wraps. For "at 1 press
// Jump now", first is 3 and count 1: two words are left, and the error names words[4], "now".
void ExpectCount(const std::vector<Token>& words, size_t first, size_t count, std::string_view usage) {
  size_t have = words.size() - first;
  if (have < count) throw LineError(fmt::format("incomplete action; write \"{}\"", usage));
  if (have > count)
    throw LineError(fmt::format("unexpected \"{}\" after the action; write \"{}\"", words[first + count].text, usage));
}

// Reads one action from word i to the end of the line; words left over are an error. "repeat" and
// "stop" call it again for the action behind them and then mark the result.
ScriptAction ParseAction(const std::vector<Token>& w, size_t i) {
  using Kind = ScriptAction::Kind;
  if (i >= w.size()) throw LineError("the line has no action");
  const std::string& verb = w[i].text;
  ScriptAction a;
  if (!w[i].quoted && verb == "repeat") {
    if (i + 1 >= w.size()) throw LineError("\"repeat\" needs the seconds between runs, as in \"repeat 0.2 type x\"");
    const double every = Number(w[i + 1], "repeat time");
    if (every <= 0) throw LineError(fmt::format("repeat time {} is not above 0", w[i + 1].text));
    // For "repeat 0.2 type x" this returns the plain action "type x", which then gets the mark and
    // the 0.2 seconds.
    a = ParseAction(w, i + 2);
    // A nested "repeat" or "stop" comes back already marked, which is how it is noticed here.
    if (a.repeat != ScriptAction::Repeat::Once) throw LineError("\"repeat\" takes one plain action");
    a.repeat = ScriptAction::Repeat::Start;
    a.every = every;
    return a;
  }
  if (!w[i].quoted && verb == "stop") {
    a = ParseAction(w, i + 1);
    if (a.repeat != ScriptAction::Repeat::Once) throw LineError("\"stop\" takes one plain action");
    a.repeat = ScriptAction::Repeat::Stop;
    return a;
  }
  if (!w[i].quoted && (verb == "press" || verb == "release" || verb == "tap")) {
    a.kind = verb == "press" ? Kind::Press : verb == "release" ? Kind::Release : Kind::Tap;
    // "key" and "pad" choose a device only when unquoted, so a button with such a name is written
    // press "key". A tap takes no device: "tap key" taps the button named key.
    const bool device = verb != "tap" && i + 1 < w.size() && !w[i + 1].quoted &&
                        (w[i + 1].text == "key" || w[i + 1].text == "pad");
    if (device) {
      ExpectCount(w, i + 2, 1, verb + " " + w[i + 1].text + " NAME");
      a.device = w[i + 1].text == "key" ? ScriptAction::Device::Key : ScriptAction::Device::Pad;
      a.name = w[i + 2].text;
    } else {
      ExpectCount(w, i + 1, 1, verb + " NAME");
      a.name = w[i + 1].text;
    }
  } else if (!w[i].quoted && verb == "axis") {
    ExpectCount(w, i + 1, 2, "axis NAME VALUE");
    a.kind = Kind::Axis;
    a.name = w[i + 1].text;
    double v = Number(w[i + 2], "axis value");
    if (v < -1 || v > 1) throw LineError(fmt::format("axis value {} is outside -1 to 1", w[i + 2].text));
    a.value = float(v);
  } else if (!w[i].quoted && verb == "pointer") {
    if (i + 1 < w.size() && w[i + 1].text == "down") {
      ExpectCount(w, i + 2, 2, "pointer down X Y");
      a.kind = Kind::PointerDown;
      a.point = {float(Number(w[i + 2], "pointer x")), float(Number(w[i + 3], "pointer y"))};
    } else if (i + 1 < w.size() && w[i + 1].text == "up") {
      ExpectCount(w, i + 2, 0, "pointer up");
      a.kind = Kind::PointerUp;
    } else {
      throw LineError("write \"pointer down X Y\" or \"pointer up\"");
    }
  } else if (!w[i].quoted && verb == "click") {
    ExpectCount(w, i + 1, 2, "click X Y");
    a.kind = Kind::Click;
    a.point = {float(Number(w[i + 1], "pointer x")), float(Number(w[i + 2], "pointer y"))};
  } else if (!w[i].quoted && verb == "type") {
    if (i + 1 >= w.size()) throw LineError("incomplete action; write \"type TEXT\"");
    a.kind = Kind::Type;
    // Quoted text is typed exactly as written. Unquoted words are joined by single spaces, so
    // several spaces between them shrink to one.
    if (w[i + 1].quoted) {
      ExpectCount(w, i + 1, 1, "type \"TEXT\"");
      a.name = w[i + 1].text;
    } else {
      for (size_t k = i + 1; k < w.size(); ++k) {
        if (w[k].quoted) throw LineError("quote the whole text of \"type\"");
        a.name += (k > i + 1 ? " " : "") + w[k].text;
      }
    }
  } else if (!w[i].quoted && verb == "screenshot") {
    ExpectCount(w, i + 1, 1, "screenshot FILE");
    a.kind = Kind::Screenshot;
    a.name = w[i + 1].text;
    // A quoted empty name counts as a word, so ExpectCount lets it through.
    if (a.name.empty()) throw LineError("the screenshot needs a file name");
  } else if (!w[i].quoted && verb == "quit") {
    ExpectCount(w, i + 1, 0, "quit");
    a.kind = Kind::Quit;
  } else {
    throw LineError(fmt::format(
        "unknown action \"{}\" (expected press, release, tap, axis, pointer, click, type, screenshot, quit, repeat or stop)", verb));
  }
  return a;
}

// Needs a line with at least one word, as w[0] is read unchecked; Parse skips blank lines before
// calling it.
ScriptLine ParseLine(std::string_view text) {
  std::vector<Token> w = Tokenize(text);
  ScriptLine line;
  if (!w[0].quoted && w[0].text == "at") {
    if (w.size() < 2) throw LineError("\"at\" needs the seconds, as in \"at 1.5 press Jump\"");
    line.seconds = Number(w[1], "time");
    if (line.seconds < 0) throw LineError(fmt::format("time {} is negative", w[1].text));
    line.action = ParseAction(w, 2);
  } else if (!w[0].quoted && (w[0].text == "on" || w[0].text == "each")) {
    const std::string& verb = w[0].text;
    if (w.size() < 2 || !w[1].quoted)
      throw LineError(fmt::format("\"{0}\" needs a quoted log text, as in {0} \"Scene loaded\" press Jump", verb));
    // An empty text is found in every log line, so the wait would end at whatever was logged next.
    if (w[1].text.empty()) throw LineError(fmt::format("the log text of \"{}\" is empty", verb));
    line.on = verb == "on";
    line.each = !line.on;
    line.text = w[1].text;
    size_t next = 2;
    // The optional delay comes before the optional limit, as in on "T" +1 within 60 quit. The plus
    // sign is cut off before the number is read.
    if (next < w.size() && !w[next].quoted && !w[next].text.empty() && w[next].text[0] == '+') {
      Token delay{w[next].text.substr(1), false};
      line.seconds = Number(delay, "delay");
      if (line.seconds < 0) throw LineError(fmt::format("delay {} is negative", w[next].text));
      ++next;
    }
    // Only `on` takes a limit. After `each` the word falls through to ParseAction, which refuses
    // it as an unknown action.
    if (line.on && next < w.size() && !w[next].quoted && w[next].text == "within") {
      if (next + 1 >= w.size()) throw LineError("\"within\" needs the seconds to wait at most, as in within 60 quit");
      line.within = Number(w[next + 1], "wait limit");
      if (line.within <= 0) throw LineError(fmt::format("wait limit {} is not above 0", w[next + 1].text));
      next += 2;
    }
    line.action = ParseAction(w, next);
  } else if (!w[0].quoted && w[0].text == "after") {
    if (w.size() < 2) throw LineError("\"after\" needs the seconds, as in \"after 0.5 release Jump\"");
    line.after = true;
    line.seconds = Number(w[1], "time");
    if (line.seconds < 0) throw LineError(fmt::format("time {} is negative", w[1].text));
    line.action = ParseAction(w, 2);
  } else {
    throw LineError(fmt::format(
        "a line starts with \"at SECONDS\", \"on \\\"TEXT\\\"\", \"after SECONDS\" or \"each \\\"TEXT\\\"\", not \"{}\"", w[0].text));
  }
  return line;
}

}  // namespace

// Stays at one address on the heap while the InputScript that owns it is moved, which matters
// because the log listener keeps a plain pointer to it.
struct InputScript::State {
  // A repeating action and when it runs next; a release that a tap owes.
  struct Repeating {
    ScriptAction action;
    double next = 0;
  };
  struct Release {
    std::string name;  // empty: the pointer
    double at = 0;
  };
  // An `each` line's standing rule, and an action one of its log lines has made due.
  struct Watch {
    std::string text;
    double delay = 0;
    ScriptAction action;
  };
  struct Owed {
    ScriptAction action;
    double at = 0;
  };

  std::string file;
  // Must not change after Parse: the two index lists refer to its elements, and Feed holds
  // pointers to them while actions run.
  std::vector<ScriptLine> lines;
  std::vector<size_t> timed;  // `at` lines by time, then file order
  std::vector<size_t> chain;  // `on` and `after` lines in file order
  size_t nextTimed = 0;
  ScriptTarget target;
  int listener = 0;
  std::vector<Repeating> repeating;  // main thread only
  std::vector<Release> releases;

  // Shared with the log listener, which may run on a loading thread.
  mutable std::mutex mutex;
  // Position in `chain` of the line being waited for; equal to chain.size() once the whole chain
  // has been taken.
  size_t nextOn = 0;
  bool seen = false;  // the next chained line's wait has begun: its text was logged, or it is an `after` or `each`
  // Once `seen` is set, the time from which the line's own seconds count. Until then, the time the
  // line before ran, from which a "within" limit counts.
  double seenAt = 0;
  // The clock of the latest Feed. OnLog has no clock of its own and stamps log lines with this.
  double now = 0;
  std::vector<Watch> watches;
  // Filled by OnLog and emptied by Feed, both under the lock.
  std::vector<Owed> owed;
  glm::vec2 pointer{0};  // main thread only

  ~State() {
    // The listener points at this State, so it has to go before the State does.
    if (listener) Log::RemoveListener(listener);
  }

  // A chained line that waits for nothing but the line before it.
  bool WaitsForNoText(size_t chained) const { return chained < chain.size() && !lines[chain[chained]].on; }

  // Every `each` rule is tested, and one log line can set off several. Of the chain only the
  // current line is tested, and Feed alone moves the chain on, so two `on` lines with the same
  // text need two log lines with a Feed between them.
  void OnLog(const std::string& text) {
    std::lock_guard lock(mutex);
    for (const Watch& w : watches)
      if (text.find(w.text) != std::string::npos) owed.push_back({w.action, now + w.delay});
    if (seen || nextOn >= chain.size() || !lines[chain[nextOn]].on) return;
    if (text.find(lines[chain[nextOn]].text) != std::string::npos) {
      seen = true;
      seenAt = now;
    }
  }

  // Moves the chain on from a line that ran at `at`: an `after` line waits from there.
  void Advance(double at) {
    ++nextOn;
    seen = WaitsForNoText(nextOn);
    // Keeps the time the line was due, not the frame's time, so delays do not gather frame
    // rounding: after a line due at 2.0, "after 0.5" is due at 2.5 even if the frame came at 2.01.
    seenAt = at;
  }

  // `at` is the moment the action was due, which may lie a little before the current frame;
  // releases and repeats are timed from it.
  void Run(const ScriptAction& a, double at) {
    using Kind = ScriptAction::Kind;
    if (a.repeat != ScriptAction::Repeat::Once) {
      // Starting a repeat that is already going replaces it, with its new interval, instead of
      // running it twice over.
      std::erase_if(repeating, [&](const Repeating& r) { return r.action.SameAs(a); });
      if (a.repeat == ScriptAction::Repeat::Stop) return;
      ScriptAction once = a;
      // The copy must be a plain action, or the call to Run below would come back into this branch
      // without end.
      once.repeat = ScriptAction::Repeat::Once;
      repeating.push_back({once, at + a.every});
      Run(once, at);
      return;
    }
    // A callback the target leaves empty is skipped, so a target need not handle every kind of
    // action.
    auto call = [](const auto& fn, auto&&... args) {
      if (fn) fn(std::forward<decltype(args)>(args)...);
    };
    switch (a.kind) {
      case Kind::Press:
      case Kind::Release: {
        const bool down = a.kind == Kind::Press;
        if (a.device == ScriptAction::Device::Key) call(target.key, a.name, down);
        else if (a.device == ScriptAction::Device::Pad) call(target.pad, a.name, down);
        else call(target.button, a.name, down);
        break;
      }
      case Kind::Tap:
        call(target.button, a.name, true);
        // The button goes down now and up in a later step of RunOwed: a tap due at 2.0 is let go
        // at 2.1.
        releases.push_back({a.name, at + TAP_SECONDS});
        break;
      case Kind::Axis: call(target.axis, a.name, a.value); break;
      case Kind::PointerDown:
        // Remembered because the action for lifting the pointer carries no point of its own.
        pointer = a.point;
        call(target.pointer, true, a.point);
        break;
      case Kind::PointerUp: call(target.pointer, false, pointer); break;  // lifted where it went down
      case Kind::Click:
        pointer = a.point;
        call(target.pointer, true, a.point);
        releases.push_back({"", at + TAP_SECONDS});
        break;
      case Kind::Type: call(target.type, a.name); break;
      case Kind::Screenshot: call(target.screenshot, a.name); break;
      case Kind::Quit: call(target.quit); break;
    }
  }

  // Taps let go and repeated actions run again once their time has come.
  void RunOwed(double seconds) {
    for (size_t i = 0; i < releases.size();) {
      if (releases[i].at <= seconds + kEpsilon) {
        // The name is moved out because the erase destroys its entry. The next entry then slides
        // into slot i, so i stays put.
        std::string name = std::move(releases[i].name);
        releases.erase(releases.begin() + long(i));
        if (name.empty()) {
          if (target.pointer) target.pointer(false, pointer);
        } else if (target.button) {
          target.button(name, false);
        }
      } else {
        ++i;
      }
    }
    // Repeats come after releases, so with "repeat 0.1 tap X" the button goes up from one tap
    // before it goes down for the next, even though both fall due together.
    for (size_t i = 0; i < repeating.size(); ++i) {
      Repeating& r = repeating[i];
      if (r.next > seconds + kEpsilon) continue;
      const double at = r.next;
      // Runs missed in a long frame are dropped, not caught up. With an interval of 0.2, a run due
      // at 1.0 and a frame at 1.7, it runs once and is next due at about 1.7, not 1.2. An interval
      // shorter than a frame runs once a frame.
      r.next = std::max(r.next + r.action.every, seconds + kEpsilon);
      ScriptAction a = r.action;  // Run may add to the list
      Run(a, at);
    }
  }
};

InputScript::InputScript(std::unique_ptr<State> state) : state_(std::move(state)) {}
// The moves and the destructor are defaulted here, below State's definition, because unique_ptr
// needs the full type to delete it.
InputScript::InputScript(InputScript&&) noexcept = default;
InputScript& InputScript::operator=(InputScript&&) noexcept = default;
InputScript::~InputScript() = default;

// Blank lines and lines starting with # are skipped but still counted, so line numbers match the
// file. The first bad line ends the parse with a DataError.
InputScript InputScript::Parse(std::string_view source, const std::string& file) {
  auto s = std::make_unique<State>();
  s->file = file;
  int number = 0;
  size_t pos = 0;
  while (pos <= source.size()) {
    size_t end = source.find('\n', pos);
    if (end == std::string_view::npos) end = source.size();
    std::string_view text = source.substr(pos, end - pos);
    // On the last line `end` is source.size(), so this puts pos one past it and the loop stops. An
    // empty source makes one pass over an empty line.
    pos = end + 1;
    ++number;
    size_t first = text.find_first_not_of(" \t\r");
    if (first == std::string_view::npos || text[first] == '#') continue;
    try {
      ScriptLine line = ParseLine(text);
      line.line = number;
      s->lines.push_back(std::move(line));
    } catch (const LineError& e) {
      throw DataError(fmt::format("{}:{}: {}", file, number, e.what()));
    }
  }
  for (size_t i = 0; i < s->lines.size(); ++i)
    (s->lines[i].on || s->lines[i].after || s->lines[i].each ? s->chain : s->timed).push_back(i);
  // A script that begins with `after` counts from the start of the run.
  s->seen = s->WaitsForNoText(0);
  // Stable, so lines with equal times keep their file order: a press and a release both at 1 must
  // not change places.
  std::stable_sort(s->timed.begin(), s->timed.end(),
                   [&](size_t a, size_t b) { return s->lines[a].seconds < s->lines[b].seconds; });
  return InputScript(std::move(s));
}

// An unreadable file and a bad line both come out as DataError, so a caller needs to catch only
// that.
InputScript InputScript::Load(const std::string& path) {
  std::string text, error;
  if (!files::ReadText(path, text, &error)) throw DataError(fmt::format("{}: cannot read the input script: {}", path, error));
  return Parse(text, path);
}

const std::vector<ScriptLine>& InputScript::lines() const { return state_->lines; }
const std::string& InputScript::file() const { return state_->file; }

// Texts logged before this call are not noticed. A script of `at` lines alone needs no listener,
// and a second call changes the target without adding another one.
void InputScript::Start(ScriptTarget target) {
  State& s = *state_;
  s.target = std::move(target);
  if (!s.listener && !s.chain.empty())
    s.listener = Log::AddListener([st = &s](LogLevel, const std::string& text) { st->OnLog(text); });
}

// Expects a clock that does not run backwards. Due script lines run first, then actions owed by
// `each` rules, then releases and repeats.
void InputScript::Feed(double seconds) {
  State& s = *state_;
  // Actions run outside the lock: they may log, and the listener takes the lock.
  std::vector<std::pair<const ScriptLine*, double>> due;
  std::vector<const ScriptLine*> gaveUpOn;
  {
    std::lock_guard lock(s.mutex);
    s.now = seconds;
    bool fired = true;
    // Takes one line per pass, since a chained line that fires can make the next one due at once.
    // If an `on` text was seen at 2.0 and "after 0.5" follows, a Feed at 3.0 runs the `on` line,
    // then an "at 2.2" line, then the `after` line due at 2.5.
    while (fired) {
      fired = false;
      // The earlier of the next timed line and the next chained line goes first.
      const ScriptLine* timed = s.nextTimed < s.timed.size() ? &s.lines[s.timed[s.nextTimed]] : nullptr;
      const ScriptLine* chained = s.nextOn < s.chain.size() ? &s.lines[s.chain[s.nextOn]] : nullptr;
      // An `on` line with a limit stops waiting for its text LIMIT seconds after the line before ran.
      const bool gaveUp = chained && !s.seen && chained->within >= 0 && s.seenAt + chained->within <= seconds + kEpsilon;
      // An `on` line still waiting for its text is left out of this pass and holds back the rest
      // of the chain; timed lines go on without it.
      if (chained && !s.seen && !gaveUp) chained = nullptr;
      double timedAt = timed ? timed->seconds : 0;
      // An `each` line's seconds are its rule's delay: the line itself is due at once.
      double chainedAt = chained ? s.seenAt + (chained->each ? 0 : (gaveUp ? chained->within : 0) + chained->seconds) : 0;
      bool timedDue = timed && timedAt <= seconds + kEpsilon;
      // A line whose limit ran out still runs its action: with "+1 within 60" and the line before
      // run at 5, it is due at 5 + 60 + 1 = 66.
      bool chainedDue = chained && chainedAt <= seconds + kEpsilon;
      if (timedDue && (!chainedDue || timedAt <= chainedAt)) {
        due.emplace_back(timed, timedAt);
        ++s.nextTimed;
        fired = true;
      } else if (chainedDue) {
        if (gaveUp) gaveUpOn.push_back(chained);
        // The action does not run now. The rule stays for the rest of the run, and OnLog owes the
        // action anew for each matching line.
        if (chained->each) s.watches.push_back({chained->text, chained->seconds, chained->action});
        else due.emplace_back(chained, chainedAt);
        s.Advance(chainedAt);  // the next `on` line watches from here on
        fired = true;
      }
    }
  }
  for (const ScriptLine* line : gaveUpOn)
    // The awaited text stays out of the line: a later `on` waiting for it must not see it here.
    Log::Info(fmt::format("Input script {}:{}: gave up waiting after {} s", s.file, line->line, line->within));
  std::vector<State::Owed> owed;
  {
    std::lock_guard lock(s.mutex);
    // Actions not yet due move to the front and stay in the list; the due ones are taken out while
    // the lock keeps OnLog from adding to it.
    auto dueFrom = std::stable_partition(s.owed.begin(), s.owed.end(),
                                         [&](const State::Owed& o) { return o.at > seconds + kEpsilon; });
    owed.assign(dueFrom, s.owed.end());
    s.owed.erase(dueFrom, s.owed.end());
  }
  // Rules have different delays, so the order of logging need not be the order of due times.
  std::stable_sort(owed.begin(), owed.end(), [](const State::Owed& a, const State::Owed& b) { return a.at < b.at; });
  for (auto [line, at] : due) s.Run(line->action, at);
  // The owed list was emptied above, so whatever these actions log can set off `each` actions from
  // the next Feed at the earliest.
  for (const State::Owed& o : owed) s.Run(o.action, o.at);
  s.RunOwed(seconds);
}

// Tells whether every line has been taken up. Standing `each` rules, repeats and releases still
// owed do not count.
bool InputScript::Done() const {
  std::lock_guard lock(state_->mutex);
  return state_->nextTimed == state_->timed.size() && state_->nextOn == state_->chain.size();
}

std::vector<int> InputScript::PendingLines() const {
  const State& s = *state_;
  std::lock_guard lock(s.mutex);
  std::vector<int> out;
  for (size_t i = s.nextTimed; i < s.timed.size(); ++i) out.push_back(s.lines[s.timed[i]].line);
  for (size_t i = s.nextOn; i < s.chain.size(); ++i) out.push_back(s.lines[s.chain[i]].line);
  // The timed and chained lines may alternate in the file, so the joined list needs sorting;
  // LinesText relies on rising numbers to find its ranges.
  std::sort(out.begin(), out.end());
  return out;
}

std::string InputScript::LinesText(const std::vector<int>& lines) {
  // Runs of lines as ranges, and at most 20 of them: a long script's tail is one short line.
  constexpr size_t kMaxRuns = 20;
  std::string out;
  size_t runs = 0, i = 0;
  while (i < lines.size() && runs < kMaxRuns) {
    size_t j = i;
    while (j + 1 < lines.size() && lines[j + 1] == lines[j] + 1) ++j;
    out += (out.empty() ? "" : ", ") + (j == i ? std::to_string(lines[i]) : fmt::format("{}-{}", lines[i], lines[j]));
    ++runs;
    i = j + 1;
  }
  // Counts the lines left out, not the ranges.
  if (i < lines.size()) out += fmt::format(" and {} more", lines.size() - i);
  return out;
}

}  // namespace halvik
