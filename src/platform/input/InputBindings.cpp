/*
 * Turns the player's key and pad bindings into JSON text and back, and keeps them in a file in the
 * data folder. Reading starts from the built-in defaults and lays the file's fields over them, so
 * a file may name just what it changes. The first bad field throws a DataError naming its place,
 * which drops the half-read result as a whole. LoadOrCreate turns such errors into a log line plus
 * the defaults, while Save runs the same reader over the old file to decide whether to keep a copy
 * before writing.
 */
#include "platform/input/InputBindings.h"

#include "platform/core/DataFolder.h"
#include "platform/core/Files.h"
#include "platform/core/Log.h"

#include <SDL.h>
#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <filesystem>

namespace halvik {
namespace {

using nlohmann::json;

// Never returns, so callers can use a value right after its check without an else. The message
// runs from file to field to problem, as in "bindings.json: axes.Horizontal.snap: expected true or
// false"; LoadOrCreate relies on `where` coming first.
[[noreturn]] void Fail(const std::string& where, const std::string& key, const std::string& what) {
  throw DataError(fmt::format("{}: {}: {}", where, key, what));
}

int KeyCode(const std::string& name) { return int(SDL_GetScancodeFromName(name.c_str())); }
std::string KeyName(int code) { return SDL_GetScancodeName(SDL_Scancode(code)); }
int PadButtonCode(const std::string& name) { return int(SDL_GameControllerGetButtonFromString(name.c_str())); }
std::string PadButtonName(int code) {
  // SDL gives null for a button it has no name for, and building a std::string from null is
  // undefined. SDL_GetScancodeName gives an empty string instead, so KeyName needs no such test.
  const char* s = SDL_GameControllerGetStringForButton(SDL_GameControllerButton(code));
  return s ? s : "";
}
int PadAxisCode(const std::string& name) { return int(SDL_GameControllerGetAxisFromString(name.c_str())); }
std::string PadAxisName(int code) {
  const char* s = SDL_GameControllerGetStringForAxis(SDL_GameControllerAxis(code));
  return s ? s : "";
}

// Takes the SDL enum type rather than int, so a pad button put in a key list does not compile; the
// binding itself stores plain ints.
std::vector<int> Keys(std::initializer_list<SDL_Scancode> codes) {
  std::vector<int> out;
  for (SDL_Scancode c : codes) out.push_back(int(c));
  return out;
}
std::vector<int> Pads(std::initializer_list<SDL_GameControllerButton> codes) {
  std::vector<int> out;
  for (SDL_GameControllerButton c : codes) out.push_back(int(c));
  return out;
}

// A list of names, each turned into a code; an unknown name is an error naming the key.
std::vector<int> ReadNames(const json& j, const std::string& where, const std::string& key,
                           int (*code)(const std::string&), int invalid, const char* kind) {
  // Needed before the loop: nlohmann iterates a lone value as if it were one element, so "keys":
  // "Space" would otherwise pass as a list.
  if (!j.is_array()) Fail(where, key, "expected a list of names");
  std::vector<int> out;
  for (const json& n : j) {
    if (!n.is_string()) Fail(where, key, "expected a list of names");
    // The caller passes the failure code along with the lookup because the two kinds differ: an
    // unknown key is 0, an unknown pad button is -1.
    int c = code(n.get<std::string>());
    if (c == invalid) Fail(where, key, fmt::format("unknown {} \"{}\"", kind, n.get<std::string>()));
    out.push_back(c);
  }
  return out;
}

// 0.2f written as 0.2, not 0.20000000298023224: the file is for people to read.
double Tidy(float v) { return std::round(double(v) * 10000.0) / 10000.0; }

json WriteNames(const std::vector<int>& codes, std::string (*name)(int)) {
  // Starts as an array so that an empty list is written as [] and not null, which ReadNames would
  // refuse.
  json out = json::array();
  for (int c : codes) out.push_back(name(c));
  return out;
}

float ReadFloat(const json& j, const std::string& where, const std::string& key, float lo, float hi) {
  if (!j.is_number()) Fail(where, key, "expected a number");
  // Checked as read: a double past float's range does not convert.
  double v = j.get<double>();
  // Written as a negated "inside" test so that a NaN would fail too. The cast to float below is
  // then always within float's range.
  if (!(v >= lo && v <= hi)) Fail(where, key, fmt::format("{:g} is outside {}..{}", v, lo, hi));
  return float(v);
}

// Walks the fields present in the file instead of asking for the known ones. A misspelt field is
// therefore reported, and a field left out keeps the value `a` came in with.
void ReadAxis(const json& j, AxisBinding& a, const std::string& where, const std::string& path) {
  if (!j.is_object()) Fail(where, path, "expected an object");
  for (auto it = j.begin(); it != j.end(); ++it) {
    const std::string key = path + "." + it.key();
    const json& v = it.value();
    if (it.key() == "negative") a.negativeKeys = ReadNames(v, where, key, KeyCode, SDL_SCANCODE_UNKNOWN, "key");
    else if (it.key() == "positive") a.positiveKeys = ReadNames(v, where, key, KeyCode, SDL_SCANCODE_UNKNOWN, "key");
    else if (it.key() == "padNegative")
      a.negativePadButtons = ReadNames(v, where, key, PadButtonCode, SDL_CONTROLLER_BUTTON_INVALID, "pad button");
    else if (it.key() == "padPositive")
      a.positivePadButtons = ReadNames(v, where, key, PadButtonCode, SDL_CONTROLLER_BUTTON_INVALID, "pad button");
    else if (it.key() == "padAxis") {
      // Tested before the name lookup, since "no stick" is stored as -1, the same number SDL
      // returns for an unknown name. After the lookup the two could not be told apart.
      if (v.is_null() || (v.is_string() && v.get<std::string>().empty())) {
        a.padAxis = -1;
      } else {
        if (!v.is_string()) Fail(where, key, "expected a pad axis name");
        a.padAxis = PadAxisCode(v.get<std::string>());
        if (a.padAxis == SDL_CONTROLLER_AXIS_INVALID)
          Fail(where, key, fmt::format("unknown pad axis \"{}\"", v.get<std::string>()));
      }
    } else if (it.key() == "invert") {
      // 0, 1 or "true" in quotes are refused here. Without the check, get<bool> would throw an
      // error that does not name the field.
      if (!v.is_boolean()) Fail(where, key, "expected true or false");
      a.invert = v.get<bool>();
    } else if (it.key() == "snap") {
      if (!v.is_boolean()) Fail(where, key, "expected true or false");
      a.snap = v.get<bool>();
    } else if (it.key() == "deadZone") a.deadZone = ReadFloat(v, where, key, 0, 0.95f);
    else if (it.key() == "sensitivity") a.sensitivity = ReadFloat(v, where, key, 0.001f, 1000);
    else if (it.key() == "gravity") a.gravity = ReadFloat(v, where, key, 0.001f, 1000);
    else Fail(where, key, "unknown field");
  }
}

// A list in the file replaces the old one whole, it does not add to it: "keys": ["Z"] on Jump
// drops Space and leaves the pad list as it was. An empty list unbinds.
void ReadButton(const json& j, ButtonBinding& b, const std::string& where, const std::string& path) {
  if (!j.is_object()) Fail(where, path, "expected an object");
  for (auto it = j.begin(); it != j.end(); ++it) {
    const std::string key = path + "." + it.key();
    if (it.key() == "keys") b.keys = ReadNames(it.value(), where, key, KeyCode, SDL_SCANCODE_UNKNOWN, "key");
    else if (it.key() == "pad")
      b.padButtons = ReadNames(it.value(), where, key, PadButtonCode, SDL_CONTROLLER_BUTTON_INVALID, "pad button");
    else Fail(where, key, "unknown field");
  }
}

}  // namespace

// These names are also the full set a file may use, because FromJson looks names up in this
// result. Fields not set here, such as sensitivity and gravity, stay as AxisBinding starts them.
InputBindings InputBindings::Defaults() {
  InputBindings b;
  AxisBinding h;
  h.negativeKeys = Keys({SDL_SCANCODE_LEFT, SDL_SCANCODE_A});
  h.positiveKeys = Keys({SDL_SCANCODE_RIGHT, SDL_SCANCODE_D});
  h.negativePadButtons = Pads({SDL_CONTROLLER_BUTTON_DPAD_LEFT});
  h.positivePadButtons = Pads({SDL_CONTROLLER_BUTTON_DPAD_RIGHT});
  h.padAxis = SDL_CONTROLLER_AXIS_LEFTX;
  b.axes["Horizontal"] = h;
  AxisBinding v;
  v.negativeKeys = Keys({SDL_SCANCODE_DOWN, SDL_SCANCODE_S});
  v.positiveKeys = Keys({SDL_SCANCODE_UP, SDL_SCANCODE_W});
  v.negativePadButtons = Pads({SDL_CONTROLLER_BUTTON_DPAD_DOWN});
  v.positivePadButtons = Pads({SDL_CONTROLLER_BUTTON_DPAD_UP});
  v.padAxis = SDL_CONTROLLER_AXIS_LEFTY;
  // SDL reports a stick pushed up as negative Y, while up is +1 for this axis.
  v.invert = true;
  b.axes["Vertical"] = v;

  b.buttons["Jump"] = {Keys({SDL_SCANCODE_SPACE, SDL_SCANCODE_Z}), Pads({SDL_CONTROLLER_BUTTON_A})};
  b.buttons["Fire1"] = {Keys({SDL_SCANCODE_X, SDL_SCANCODE_J}),
                        Pads({SDL_CONTROLLER_BUTTON_X, SDL_CONTROLLER_BUTTON_LEFTSHOULDER})};
  b.buttons["Fire2"] = {Keys({SDL_SCANCODE_C, SDL_SCANCODE_K}),
                        Pads({SDL_CONTROLLER_BUTTON_Y, SDL_CONTROLLER_BUTTON_RIGHTSHOULDER})};
  b.buttons["Pause"] = {Keys({SDL_SCANCODE_ESCAPE, SDL_SCANCODE_P}), Pads({SDL_CONTROLLER_BUTTON_START})};
  // Space and pad A are also Jump, as Escape is both Pause and Cancel. Sharing is allowed: nothing
  // here or in the readers checks for one key on several buttons.
  b.buttons["Submit"] = {Keys({SDL_SCANCODE_RETURN, SDL_SCANCODE_KP_ENTER, SDL_SCANCODE_SPACE}),
                         Pads({SDL_CONTROLLER_BUTTON_A})};
  b.buttons["Cancel"] = {Keys({SDL_SCANCODE_ESCAPE, SDL_SCANCODE_BACKSPACE}), Pads({SDL_CONTROLLER_BUTTON_B})};
  return b;
}

InputBindings InputBindings::FromJson(const json& j, const std::string& where) {
  InputBindings b = Defaults();
  if (!j.is_object()) Fail(where, "(top)", "expected an object with \"axes\" and \"buttons\"");
  for (auto it = j.begin(); it != j.end(); ++it) {
    if (it.key() == "axes") {
      if (!it.value().is_object()) Fail(where, "axes", "expected an object");
      for (auto a = it.value().begin(); a != it.value().end(); ++a) {
        // Looked up with find, since operator[] would quietly add a misspelt axis. ReadAxis then
        // edits the default entry in place.
        auto found = b.axes.find(a.key());
        if (found == b.axes.end()) Fail(where, "axes." + a.key(), "unknown axis (known: Horizontal, Vertical)");
        ReadAxis(a.value(), found->second, where, "axes." + a.key());
      }
    } else if (it.key() == "buttons") {
      if (!it.value().is_object()) Fail(where, "buttons", "expected an object");
      for (auto btn = it.value().begin(); btn != it.value().end(); ++btn) {
        auto found = b.buttons.find(btn.key());
        if (found == b.buttons.end())
          Fail(where, "buttons." + btn.key(), "unknown button (known: Jump, Fire1, Fire2, Pause, Submit, Cancel)");
        ReadButton(btn.value(), found->second, where, "buttons." + btn.key());
      }
    } else if (it.key() != "version") {
      // "version" is accepted with any value and not looked at; ToJson writes 1.
      Fail(where, it.key(), "unknown field (expected \"axes\" and \"buttons\")");
    }
  }
  return b;
}

// Writes every field, also those equal to the defaults, so the saved file shows all there is to
// edit. The names used here are the ones ReadAxis and ReadButton accept, so a new field has to be
// added on both sides.
json InputBindings::ToJson() const {
  json out;
  out["version"] = 1;
  json& jaxes = out["axes"];
  for (const auto& [name, a] : axes) {
    json& j = jaxes[name];
    j["negative"] = WriteNames(a.negativeKeys, KeyName);
    j["positive"] = WriteNames(a.positiveKeys, KeyName);
    j["padNegative"] = WriteNames(a.negativePadButtons, PadButtonName);
    j["padPositive"] = WriteNames(a.positivePadButtons, PadButtonName);
    // Any negative code means no stick axis and must not go through the name lookup.
    j["padAxis"] = a.padAxis >= 0 ? PadAxisName(a.padAxis) : "";
    j["invert"] = a.invert;
    j["deadZone"] = Tidy(a.deadZone);
    j["sensitivity"] = Tidy(a.sensitivity);
    j["gravity"] = Tidy(a.gravity);
    j["snap"] = a.snap;
  }
  json& jbuttons = out["buttons"];
  for (const auto& [name, b] : buttons) {
    json& j = jbuttons[name];
    j["keys"] = WriteNames(b.keys, KeyName);
    j["pad"] = WriteNames(b.padButtons, PadButtonName);
  }
  return out;
}

std::string InputBindings::ToText() const { return ToJson().dump(2) + "\n"; }

void InputBindings::Save() const {
  // A file the game could not read is the player's own work: it is kept beside the new one.
  if (DataFolder::Exists(kFileName)) {
    try {
      // Run only to see whether it throws; the result is dropped. It parses with the same options
      // as LoadOrCreate, so a file that loads, comments included, is not backed up.
      FromJson(json::parse(DataFolder::ReadText(kFileName), nullptr, true, /*ignore_comments=*/true), kFileName);
    } catch (const std::exception&) {
      std::error_code ec;
      // The error_code form reports failure without throwing, so a failed copy does not stop the
      // save. An earlier backup is overwritten.
      std::filesystem::copy_file(DataFolder::PathOf(kFileName), DataFolder::PathOf(kBackupName),
                                 std::filesystem::copy_options::overwrite_existing, ec);
      if (!ec) Log::Warningf("Kept a copy of the unreadable {} as {}", kFileName, kBackupName);
    }
  }
  DataFolder::WriteText(kFileName, ToText());
}

// The halvik:: is needed: a plain KeyName here would find this member and call itself without end.
// The same holds for the three wrappers below.
std::string InputBindings::KeyName(int scancode) { return halvik::KeyName(scancode); }
int InputBindings::KeyCode(const std::string& name) {
  const int c = halvik::KeyCode(name);
  // SDL's unknown key is 0; outside this file it becomes -1, so a failed lookup reads the same for
  // keys and pad buttons.
  return c == SDL_SCANCODE_UNKNOWN ? -1 : c;
}
std::string InputBindings::PadButtonName(int button) { return halvik::PadButtonName(button); }
int InputBindings::PadButtonCode(const std::string& name) { return halvik::PadButtonCode(name); }

// Falls back to the defaults on any std::exception from the steps in the try block. A file that
// fails to parse or check is left as it is, so the player can mend it.
InputBindings InputBindings::LoadOrCreate() {
  std::string where;
  try {
    where = DataFolder::PathOf(kFileName).string();
    if (!DataFolder::Exists(kFileName)) {
      InputBindings defaults = Defaults();
      // If this write throws, the handler below logs it and the defaults are returned all the
      // same.
      DataFolder::WriteText(kFileName, defaults.ToText());
      Log::Infof("Input: wrote the default bindings to {}", where);
      return defaults;
    }
    std::string text = DataFolder::ReadText(kFileName);
    json j = json::parse(text, nullptr, true, /*ignore_comments=*/true);
    return FromJson(j, where);
  } catch (const json::parse_error& e) {
    // nlohmann reports a byte offset; a player editing the file wants the line.
    std::string text;
    // Read again because the text from the try block is out of scope here, and the line number is
    // counted from it. This handler has to precede the std::exception one, which would also match
    // a parse_error.
    files::ReadText(where, text);
    Log::Errorf("{}:{}: not valid JSON ({}); using the default bindings", where,
                PlaceInText(text, std::ptrdiff_t(e.byte)).line, ParserMessage(e.what()));
  } catch (const std::exception& e) {
    // Errors from Fail already begin with the path, so it is added just to the others. `where` is
    // still empty if finding the path itself threw, and then the message stands alone.
    Log::Errorf("{}; using the default bindings", where.empty() || std::string_view(e.what()).starts_with(where)
                                                      ? std::string(e.what())
                                                      : where + ": " + e.what());
  }
  return Defaults();
}

}  // namespace halvik
