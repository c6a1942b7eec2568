/*
 * Turns JSON state machine files into AnimatorController objects that animators share through a
 * cache. A controller field in scene data goes through ReadValue to Load, which answers from the
 * cache or reads the file and calls Parse. Parse takes parameters first, then states, then
 * transitions, because transitions and their conditions are stored as indices into the two earlier
 * lists. A failed check throws a DataError that names the file and the key, so a half-read
 * controller is neither returned nor cached; ReadValue passes it on as a FieldError.
 */
#include "platform/anim/AnimatorController.h"

#include "platform/core/Files.h"
#include "platform/core/Log.h"
#include "platform/core/Resources.h"
#include "platform/render/Sprite.h"

#include <fmt/format.h>

#include <algorithm>
#include <initializer_list>
#include <map>
#include <mutex>
#include <nlohmann/json.hpp>
#include "platform/scene/Messages.h"

namespace halvik {
namespace {

using OJson = nlohmann::ordered_json;  // states keep their file order
using Type = AnimatorController::Parameter::Type;
using Op = AnimatorController::Condition::Op;

// The mutex guards the map, whose keys are full paths such as "anims/Goblin.json". Failed loads
// leave no entry, so a later Load tries the file again.
struct Cache {
  std::mutex mutex;
  std::map<std::string, AnimatorControllerPtr, std::less<>> byName;
};
Cache& C() {
  static Cache c;
  return c;
}

// Reads one file, naming it and the key in every error.
class Reader {
 public:
  explicit Reader(std::string file) : file_(std::move(file)) {}

  // Being noreturn, it lets callers use a value straight after its check and lets EventArg end
  // without a return. A message reads like "assets/anims/Goblin.json: states.Idle.fps: expects a
  // number".
  [[noreturn]] void Fail(const std::string& key, const std::string& what) const {
    throw DataError(fmt::format("{}: {}: {}", file_, key, what));
  }

  // Refuses misspelt keys: "fsp" would otherwise be skipped and the default rate used without a
  // word. The value must already be known to be an object, since array elements have no keys. An
  // empty key stands for the top of the file and leaves out the leading dot.
  void OnlyKeys(const OJson& j, const std::string& key, std::initializer_list<std::string_view> allowed) const {
    for (auto it = j.begin(); it != j.end(); ++it) {
      bool ok = false;
      for (auto a : allowed) ok = ok || it.key() == a;
      if (!ok) {
        std::string list;
        for (auto a : allowed) list += (list.empty() ? "" : ", ") + std::string(a);
        Fail(key.empty() ? it.key() : key + "." + it.key(), "unknown key (expected one of " + list + ")");
      }
    }
  }
  // Whole numbers pass too, so "fps": 12 and "fps": 12.5 are both accepted.
  float Number(const OJson& j, const std::string& key) const {
    if (!j.is_number()) Fail(key, "expects a number");
    return j.get<float>();
  }
  bool Bool(const OJson& j, const std::string& key) const {
    if (!j.is_boolean()) Fail(key, "expects true or false");
    return j.get<bool>();
  }
  // Goes by how the number is written: 2 passes, while 2.0 is a floating-point value to the JSON
  // library and is refused.
  int Int(const OJson& j, const std::string& key) const {
    if (!j.is_number_integer()) Fail(key, "expects a whole number");
    return j.get<int>();
  }
  std::string String(const OJson& j, const std::string& key) const {
    if (!j.is_string()) Fail(key, "expects a string");
    return j.get<std::string>();
  }

  const std::string& file() const { return file_; }

 private:
  std::string file_;
};

// Looks the sheet up while the file is being read, so a wrong sheet name fails at load and not
// when the state is first shown.
const SpriteSheet* Sheet(const Reader& r, const std::string& name, const std::string& key) {
  const SpriteSheet* sheet = SpriteSheet::Get(name);
  if (!sheet) r.Fail(key, fmt::format("no sprite sheet \"{}\" (assets/sprites/{}.png)", name, name));
  return sheet;
}

// Fills the state's frames from a list or a range. Each frame is stored as sheet name and index,
// not as a sprite pointer, and Resolve finds the sprite when it is shown. Lists keep their order
// and may repeat a frame; an empty list gives a state without frames.
void ReadFrames(const Reader& r, const OJson& j, const std::string& key, const std::string& sheetName,
                AnimatorController::State& state) {
  if (sheetName.empty()) r.Fail(key, "frames need a \"sheet\" (on the state or at the top of the file)");
  const SpriteSheet* sheet = Sheet(r, sheetName, key);
  // Both forms end here, so each index is checked against the sheet before it is stored.
  auto add = [&](int index, const std::string& k) {
    if (!sheet->Frame(index)) r.Fail(k, fmt::format("sheet \"{}\" has no frame {} ({} frames)", sheetName, index, sheet->size()));
    state.frames.push_back({sheet->name, index});
  };
  if (j.is_object()) {  // {"first": 0, "count": 6}
    r.OnlyKeys(j, key, {"first", "count"});
    int first = j.contains("first") ? r.Int(j["first"], key + ".first") : 0;
    // Without a count the range runs to the sheet's end: in a sheet of 8 frames, "first": 2 takes
    // 6. A first of 8 leaves 0, which the next check refuses.
    int count = j.contains("count") ? r.Int(j["count"], key + ".count") : int(sheet->size()) - first;
    if (count <= 0) r.Fail(key + ".count", "expects at least one frame");
    for (int i = 0; i < count; ++i) add(first + i, key);
    return;
  }
  if (!j.is_array()) r.Fail(key, "expects a list of frame numbers or names, or {\"first\": N, \"count\": N}");
  for (size_t i = 0; i < j.size(); ++i) {
    std::string k = fmt::format("{}[{}]", key, i);
    if (j[i].is_number_integer()) {
      add(j[i].get<int>(), k);
    } else if (j[i].is_string()) {
      const std::string frameName = j[i].get<std::string>();
      const Sprite* s = sheet->Find(frameName);
      if (!s) r.Fail(k, fmt::format("sheet \"{}\" has no frame named \"{}\"", sheetName, frameName));
      // Names become numbers at load, so playback does no search by name within the sheet.
      add(s->index, k);
    } else {
      r.Fail(k, "expects a frame number or name");
    }
  }
}

// The whole-number test must come before the general one, which integers also pass: otherwise an
// argument of 1 would reach the handler as a float instead of an int.
MessageArg EventArg(const Reader& r, const OJson& j, const std::string& key) {
  if (j.is_number_integer()) return j.get<int>();
  if (j.is_number()) return j.get<float>();
  if (j.is_string()) return j.get<std::string>();
  if (j.is_boolean()) return j.get<bool>();
  r.Fail(key, "expects a number, a string or a bool");
}

// Reads one condition against the parameters already in the controller. The parameter's type
// decides which tests are allowed, and the index stored here is used by Animator::Holds without a
// further range check.
AnimatorController::Condition ReadCondition(const Reader& r, const AnimatorController& c, const OJson& j,
                                            const std::string& key) {
  if (!j.is_object() || !j.contains("param")) r.Fail(key, "expects {\"param\": NAME, ...}");
  r.OnlyKeys(j, key, {"param", "is", "greater", "less", "equals", "notEquals"});
  std::string name = r.String(j["param"], key + ".param");
  int p = c.FindParameter(name);
  if (p < 0) r.Fail(key + ".param", fmt::format("no parameter \"{}\"", name));
  AnimatorController::Condition cond;
  cond.parameter = p;
  Type type = c.parameters[size_t(p)].type;
  int tests = int(j.contains("is")) + int(j.contains("greater")) + int(j.contains("less")) + int(j.contains("equals")) +
              int(j.contains("notEquals"));
  // One test per condition keeps the meaning plain. A range such as 1 to 3 takes two conditions on
  // the same parameter, one with greater and one with less, as all conditions of a transition must
  // hold.
  if (tests > 1) r.Fail(key, "give one test: is, greater, less, equals or notEquals");
  switch (type) {
    case Type::Trigger:
      if (tests) r.Fail(key, fmt::format("\"{}\" is a trigger: the condition is only {{\"param\": \"{}\"}}", name, name));
      cond.op = Op::TriggerSet;
      break;
    case Type::Bool:
      if (!j.contains("is")) r.Fail(key, fmt::format("\"{}\" is a bool: give \"is\": true or false", name));
      cond.op = r.Bool(j["is"], key + ".is") ? Op::IsTrue : Op::IsFalse;
      break;
    case Type::Float:
    case Type::Int: {
      const char* op = j.contains("greater") ? "greater" : j.contains("less") ? "less" : j.contains("equals") ? "equals"
                     : j.contains("notEquals") ? "notEquals" : nullptr;
      if (!op) r.Fail(key, fmt::format("\"{}\" is a number: give greater, less{}", name, type == Type::Int ? ", equals or notEquals" : ""));
      std::string opName = op;
      // Animator::Holds tests equality on the integer member of a value, which SetFloat does not
      // write, so a float must not get this far.
      if (type == Type::Float && (opName == "equals" || opName == "notEquals"))
        r.Fail(key + "." + opName, fmt::format("\"{}\" is a float: compare it with greater or less", name));
      cond.op = opName == "greater" ? Op::Greater : opName == "less" ? Op::Less : opName == "equals" ? Op::Equals : Op::NotEquals;
      // An int may be tested with greater 2.5, but equality needs a whole number: Holds converts
      // the value to int, so 2.5 would be taken as 2.
      cond.value = type == Type::Int && (cond.op == Op::Equals || cond.op == Op::NotEquals)
                       ? float(r.Int(j[opName], key + "." + opName))
                       : r.Number(j[opName], key + "." + opName);
      break;
    }
  }
  return cond;
}

}  // namespace

// Looks the sheet up by name at each call. The result is null when the sheet or the frame is not
// found, and Animator::Apply then keeps the sprite it has.
const Sprite* AnimatorController::Frame::Resolve() const {
  const SpriteSheet* s = SpriteSheet::Get(sheet);
  return s ? s->Frame(index) : nullptr;
}

// A linear search that gives -1 for an unknown name; callers here turn that into an error naming
// the key. The comparison is case-sensitive.
int AnimatorController::FindState(std::string_view stateName) const {
  for (size_t i = 0; i < states.size(); ++i)
    if (states[i].name == stateName) return int(i);
  return -1;
}

int AnimatorController::FindParameter(std::string_view parameterName) const {
  for (size_t i = 0; i < parameters.size(); ++i)
    if (parameters[i].name == parameterName) return int(i);
  return -1;
}

// Builds a controller from text alone: the file argument serves error messages and the
// controller's name, and nothing is read from disk or cached here.
AnimatorControllerPtr AnimatorController::Parse(std::string_view text, const std::string& file) {
  OJson j;
  // parse_error derives from the library's general exception, so it has to be caught first for the
  // message to carry a line number.
  try {
    j = OJson::parse(text);
  } catch (const OJson::parse_error& e) {
    // The error's byte is the one after the fault.
    const int line = PlaceInText(text, std::ptrdiff_t(e.byte) - 1).line;
    std::string what = e.what();
    // Drops the library's bracketed exception tag, so the message starts at "parse error".
    if (auto p = what.find("parse error"); p != std::string::npos) what = what.substr(p);
    throw DataError(fmt::format("{}:{}: {}", file, line, what));
  } catch (const OJson::exception& e) {  // a number past double range, for one
    throw DataError(fmt::format("{}: not valid JSON: {}", file, ParserMessage(e.what())));
  }
  Reader r(file);
  if (!j.is_object()) r.Fail("(top)", "expects an object with \"states\"");
  r.OnlyKeys(j, "", {"parameters", "sheet", "fps", "entry", "states", "transitions"});
  auto c = std::make_shared<AnimatorController>();
  c->file = file;
  // "assets/anims/Goblin.json" gives the name "Goblin".
  c->name = std::filesystem::path(file).stem().string();

  // parameters: {"Walking": {"type": "bool", "default": false}, "Attack1": "trigger"}
  if (j.contains("parameters")) {
    const OJson& ps = j["parameters"];
    if (!ps.is_object()) r.Fail("parameters", "expects an object of name to {\"type\": ..., \"default\": ...}");
    for (auto it = ps.begin(); it != ps.end(); ++it) {
      std::string key = "parameters." + it.key();
      Parameter p;
      p.name = it.key();
      const OJson& v = it.value();
      std::string type;
      // Points into the parsed document, which lives until Parse returns. Null means no default
      // was given, and the parameter keeps the value its type starts with.
      const OJson* def = nullptr;
      if (v.is_string()) {
        type = v.get<std::string>();
      } else if (v.is_object()) {
        r.OnlyKeys(v, key, {"type", "default"});
        if (!v.contains("type")) r.Fail(key, "needs \"type\": bool, float, int or trigger");
        type = r.String(v["type"], key + ".type");
        if (v.contains("default")) def = &v["default"];
      } else {
        r.Fail(key, "expects a type name or {\"type\": ..., \"default\": ...}");
      }
      if (type == "bool") p.type = Type::Bool;
      else if (type == "float") p.type = Type::Float;
      else if (type == "int") p.type = Type::Int;
      else if (type == "trigger") p.type = Type::Trigger;
      else r.Fail(key + ".type", "expects bool, float, int or trigger, not \"" + type + "\"");
      // Read after the type, because the type decides what is accepted: a default of 1 suits an
      // int or a float but is refused for a bool.
      if (def) {
        if (p.type == Type::Bool) p.defaultBool = r.Bool(*def, key + ".default");
        else if (p.type == Type::Float) p.defaultFloat = r.Number(*def, key + ".default");
        else if (p.type == Type::Int) p.defaultInt = r.Int(*def, key + ".default");
        else r.Fail(key + ".default", "a trigger has no default: it starts unset");
      }
      c->parameters.push_back(std::move(p));
    }
  }

  // An empty name means no default sheet. That is an error only for a state that lists frames and
  // names no sheet itself, which ReadFrames checks.
  std::string topSheet = j.contains("sheet") ? r.String(j["sheet"], "sheet") : "";
  float topFps = j.contains("fps") ? r.Number(j["fps"], "fps") : 10.0f;
  // At 0 frames per second a state would never leave its first frame.
  if (topFps <= 0) r.Fail("fps", "expects frames per second above 0");

  // states: {"Idle": {"frames": [0, 1], "fps": 4, "loop": true}, ...} in file order
  if (!j.contains("states") || !j["states"].is_object() || j["states"].empty())
    r.Fail("states", "expects an object of at least one state");
  // The ordered JSON type matters here: the default entry is the first state in the file, and a
  // sorting map would pick the first by name.
  const OJson& ss = j["states"];
  for (auto it = ss.begin(); it != ss.end(); ++it) {
    std::string key = "states." + it.key();
    const OJson& v = it.value();
    if (!v.is_object()) r.Fail(key, "expects an object");
    r.OnlyKeys(v, key, {"sheet", "frames", "fps", "loop", "speed", "length", "color", "events"});
    State s;
    s.name = it.key();
    s.fps = v.contains("fps") ? r.Number(v["fps"], key + ".fps") : topFps;
    if (s.fps <= 0) r.Fail(key + ".fps", "expects frames per second above 0");
    if (v.contains("loop")) s.loop = r.Bool(v["loop"], key + ".loop");
    if (v.contains("speed")) s.speed = r.Number(v["speed"], key + ".speed");
    if (v.contains("length")) {
      s.lengthSeconds = r.Number(v["length"], key + ".length");
      if (s.lengthSeconds <= 0) r.Fail(key + ".length", "expects seconds above 0");
    }
    std::string sheet = v.contains("sheet") ? r.String(v["sheet"], key + ".sheet") : topSheet;
    // Frames come before events, because each event's frame number is checked against the number
    // of frames just read.
    if (v.contains("frames")) ReadFrames(r, v["frames"], key + ".frames", sheet, s);
    if (v.contains("color")) {
      // Colours go through the field reader, so they take the same forms as in scene data. That
      // reader wants the other JSON type, hence the trip through text, and its error is thrown
      // again with this file and key.
      FieldContext ctx(file);
      Color col;
      try {
        ReadValue(Json::parse(v["color"].dump()), col, ctx);
      } catch (const FieldError& e) {
        r.Fail(key + ".color", e.what());
      }
      s.color = col;
    }
    if (v.contains("events")) {
      const OJson& es = v["events"];
      if (!es.is_array()) r.Fail(key + ".events", "expects a list of {\"frame\": N, \"message\": NAME}");
      for (size_t i = 0; i < es.size(); ++i) {
        std::string k = fmt::format("{}.events[{}]", key, i);
        if (!es[i].is_object() || !es[i].contains("message")) r.Fail(k, "expects {\"frame\": N, \"message\": NAME}");
        r.OnlyKeys(es[i], k, {"frame", "message", "arg"});
        Event e;
        e.frame = es[i].contains("frame") ? r.Int(es[i]["frame"], k + ".frame") : 0;
        // A state without frames counts as having one, so its events may name frame 0 alone.
        // Animator::FireEvents uses the same minimum when it wraps frame numbers.
        int frames = std::max<int>(int(s.frames.size()), 1);
        if (e.frame < 0 || e.frame >= frames) r.Fail(k + ".frame", fmt::format("the state has {} frames", frames));
        e.message = r.String(es[i]["message"], k + ".message");
        if (es[i].contains("arg")) e.arg = EventArg(r, es[i]["arg"], k + ".arg");
        s.events.push_back(std::move(e));
      }
    }
    c->states.push_back(std::move(s));
  }

  // Needs the full state list, so an entry may name any state wherever it stands in the file.
  if (j.contains("entry")) {
    std::string entry = r.String(j["entry"], "entry");
    c->entry = c->FindState(entry);
    if (c->entry < 0) r.Fail("entry", fmt::format("no state \"{}\"", entry));
  }

  // transitions: [{"from": "Idle" | "Any", "to": "Walk", "conditions": [...], "exitTime": 1}]
  if (j.contains("transitions")) {
    const OJson& ts = j["transitions"];
    if (!ts.is_array()) r.Fail("transitions", "expects a list");
    // File order is kept because it is the priority: the animator takes the first transition that
    // holds.
    for (size_t i = 0; i < ts.size(); ++i) {
      std::string key = fmt::format("transitions[{}]", i);
      const OJson& v = ts[i];
      if (!v.is_object()) r.Fail(key, "expects an object");
      r.OnlyKeys(v, key, {"from", "to", "conditions", "exitTime", "canTransitionToSelf"});
      Transition t;
      if (!v.contains("from")) r.Fail(key, "needs \"from\": a state name or \"Any\"");
      if (!v.contains("to")) r.Fail(key, "needs \"to\": a state name");
      std::string from = r.String(v["from"], key + ".from");
      // "Any" is a reserved word here: a state of that name could be a target but not a named
      // source.
      if (from != "Any") {
        t.from = c->FindState(from);
        if (t.from < 0) r.Fail(key + ".from", fmt::format("no state \"{}\"", from));
      }
      std::string to = r.String(v["to"], key + ".to");
      t.to = c->FindState(to);
      if (t.to < 0) r.Fail(key + ".to", fmt::format("no state \"{}\"", to));
      if (v.contains("conditions")) {
        const OJson& cs = v["conditions"];
        if (!cs.is_array()) r.Fail(key + ".conditions", "expects a list");
        for (size_t k = 0; k < cs.size(); ++k)
          t.conditions.push_back(ReadCondition(r, *c, cs[k], fmt::format("{}.conditions[{}]", key, k)));
      }
      if (v.contains("exitTime")) {
        // Counted in lengths of the source state: 1.5 on a state 0.4 s long waits for 0.6 s of its
        // own clock.
        t.exitTime = r.Number(v["exitTime"], key + ".exitTime");
        if (*t.exitTime < 0) r.Fail(key + ".exitTime", "expects a normalised time of 0 or more");
      }
      if (v.contains("canTransitionToSelf")) t.canTransitionToSelf = r.Bool(v["canTransitionToSelf"], key + ".canTransitionToSelf");
      if (t.conditions.empty() && !t.exitTime)
        r.Fail(key, "has neither conditions nor an exitTime, so it would fire at once");
      // With an exitTime alone, such a transition would pull the machine out of whichever state it
      // was in once that had played long enough.
      if (t.from == kAny && t.conditions.empty())
        r.Fail(key, "from \"Any\" needs conditions");
      c->transitions.push_back(std::move(t));
    }
  }
  return c;
}

// Gives the shared controller of that name, reading the file on first use. "Goblin", "Goblin.json"
// and "anims/Goblin" all become "anims/Goblin.json" and so share one entry.
AnimatorControllerPtr AnimatorController::Load(std::string_view name) {
  std::string path(name);
  if (!path.starts_with("anims/")) path = "anims/" + path;
  if (!path.ends_with(".json")) path += ".json";
  Cache& c = C();
  {
    // The lock is dropped before the file is read, so a slow load does not hold up other threads.
    std::lock_guard lock(c.mutex);
    if (auto it = c.byName.find(path); it != c.byName.end()) return it->second;
  }
  auto file = Resources::Find(path);
  if (!file) throw DataError(fmt::format("assets/{}: no such animation state machine", path));
  AnimatorControllerPtr controller = Parse(files::ReadText(*file), "assets/" + path);
  std::lock_guard lock(c.mutex);
  // Two threads may have parsed the same file at once. emplace keeps the entry that came first and
  // both return it, so they end up with the same object.
  return c.byName.emplace(path, controller).first->second;
}

// Animators that hold a controller keep it alive through their own pointer. A later Load parses
// the file again and gives a new object.
void AnimatorController::ClearCache() {
  std::lock_guard lock(C().mutex);
  C().byName.clear();
}

// Null means no controller, and the animator then stays idle. Load's DataError and FileError
// become FieldError, so the field's reader has one kind of error to handle.
void ReadValue(const Json& j, AnimatorControllerPtr& out, FieldContext&) {
  if (j.is_null()) {
    out = nullptr;
    return;
  }
  if (!j.is_string()) throw FieldError("expects the name of a file in assets/anims/, such as \"Goblin\"");
  try {
    out = AnimatorController::Load(j.get<std::string>());
  } catch (const DataError& e) {
    throw FieldError(std::string("cannot be loaded: ") + e.what());
  } catch (const FileError& e) {
    throw FieldError(std::string("cannot be loaded: ") + e.what());
  }
}

}  // namespace halvik
