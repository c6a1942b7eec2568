/*
 * Turns the player's settings into JSON text and back, and pushes them into the audio, window,
 * camera and input layers. LoadAndApply fills the one shared instance through FromText, which
 * either returns a complete object or throws, so half-read settings never reach Apply. ToText and
 * Save go the other way. Save logs its failures instead of passing them on, so a disk that refuses
 * the write leaves the values in memory in force.
 */
#include "menus/Settings.h"

#include "platform/audio/Audio.h"
#include "platform/core/DataFolder.h"
#include "platform/core/Files.h"
#include "platform/core/Log.h"
#include "platform/core/ResetHooks.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/render/Graphics.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <filesystem>

namespace halvik {
namespace {

using nlohmann::json;

// Built on the first call, so code that runs while other source files set up their globals can
// already use it.
Settings& Current() {
  static Settings s;
  return s;
}
// The hook overwrites the object in place, so references from current() stay valid. It neither
// applies nor saves the defaults.
const bool registered = RegisterReset([] { Current() = Settings{}; });

[[noreturn]] void Fail(const std::string& where, const std::string& key, const std::string& what) {
  throw DataError(fmt::format("{}: {}: {}", where, key, what));
}

// Whole numbers such as 1 pass as well as 0.8. Both ends of the range are allowed, and a value
// outside it is refused, not clamped.
float Volume(const json& v, const std::string& where, const std::string& key) {
  if (!v.is_number()) Fail(where, key, "expected a number from 0 to 1");
  const double d = v.get<double>();
  if (!(d >= 0 && d <= 1)) Fail(where, key, fmt::format("{} is outside 0 to 1", d));
  return float(d);
}

bool Flag(const json& v, const std::string& where, const std::string& key) {
  if (!v.is_boolean()) Fail(where, key, "expected true or false");
  return v.get<bool>();
}

// 0.8f written as 0.8: the file is for people to read too.
double Tidy(float v) { return std::round(double(v) * 100.0) / 100.0; }

}  // namespace

Settings& Settings::current() { return Current(); }

// These words are also the file's values. FromText compares against the same three, so a change
// here needs the same change there, or saved files stop loading.
const char* Settings::Name(OnScreen mode) {
  switch (mode) {
    case OnScreen::On: return "on";
    case OnScreen::Off: return "off";
    default: return "auto";
  }
}

// Starts from the defaults, so a key the text lacks keeps its default: {"musicVolume": 0.5}
// changes the music and nothing else. An unknown key is an error, which catches a misspelt name.
Settings Settings::FromText(const std::string& text, const std::string& where) {
  json j;
  try {
    j = json::parse(text, nullptr, true, /*ignore_comments=*/true);
  } catch (const json::parse_error& e) {
    // nlohmann reports a byte offset; a player editing the file wants the line.
    throw DataError(fmt::format("{}:{}: not valid JSON ({})", where, PlaceInText(text, std::ptrdiff_t(e.byte)).line, e.what()));
  } catch (const json::exception& e) {
    throw DataError(fmt::format("{}: not valid JSON ({})", where, e.what()));
  }
  if (!j.is_object()) Fail(where, "(top)", "expected an object");
  Settings s;
  for (auto it = j.begin(); it != j.end(); ++it) {
    const std::string& key = it.key();
    const json& v = it.value();
    // Accepted with any value; nothing here reads it.
    if (key == "version") continue;
    if (key == "musicVolume") s.musicVolume = Volume(v, where, key);
    else if (key == "effectsVolume") s.effectsVolume = Volume(v, where, key);
    else if (key == "fullScreen") s.fullScreen = Flag(v, where, key);
    else if (key == "wholePixelScaling") s.wholePixelScaling = Flag(v, where, key);
    else if (key == "onScreenControls") {
      const std::string mode = v.is_string() ? v.get<std::string>() : "";
      if (mode == "auto") s.onScreenControls = OnScreen::Auto;
      else if (mode == "on") s.onScreenControls = OnScreen::On;
      else if (mode == "off") s.onScreenControls = OnScreen::Off;
      else Fail(where, key, "expected \"auto\", \"on\" or \"off\"");
    } else {
      Fail(where, key,
           "unknown field (known: musicVolume, effectsVolume, fullScreen, wholePixelScaling, onScreenControls)");
    }
  }
  return s;
}

std::string Settings::ToText() const {
  json j;
  j["version"] = 1;
  // Widened to double, 0.8f would be written as about 0.800000012. Tidy rounds 80.0000012 to 80
  // and divides back to 0.8. Finer steps are lost: 0.123 is saved as 0.12.
  j["musicVolume"] = Tidy(musicVolume);
  j["effectsVolume"] = Tidy(effectsVolume);
  j["fullScreen"] = fullScreen;
  j["wholePixelScaling"] = wholePixelScaling;
  j["onScreenControls"] = Name(onScreenControls);
  return j.dump(2) + "\n";
}

void Settings::Save() const {
  try {
    DataFolder::WriteText(kFileName, ToText());
  } catch (const std::exception& e) {
    Log::Errorf("Settings not saved: {}", e.what());
  }
}

void Settings::Apply() const {
  Audio::SetGroupVolume(Audio::Group::Music, musicVolume);
  Audio::SetGroupVolume(Audio::Group::Effects, effectsVolume);
  // The window is touched only when the mode really differs, so applying a volume change does not
  // switch it again.
  if (Graphics::IsFullscreen() != fullScreen) Graphics::SetFullscreen(fullScreen);
  Camera::wholePixelScaling = wholePixelScaling;
  Input::SetOnScreenMode(onScreenControls == OnScreen::On    ? Input::OnScreenMode::On
                         : onScreenControls == OnScreen::Off ? Input::OnScreenMode::Off
                                                             : Input::OnScreenMode::Auto);
}

void Settings::LoadAndApply() {
  Settings& s = Current();
  // Clears what an earlier load left behind; with no file present, these defaults are what gets
  // written.
  s = Settings{};
  // The bare name stands in until the full path is known, so an error from PathOf itself still
  // names the file.
  std::string where = kFileName;
  try {
    where = DataFolder::PathOf(kFileName).string();
    if (!DataFolder::Exists(kFileName)) {
      s.Save();
    } else {
      s = FromText(DataFolder::ReadText(kFileName), where);
    }
  } catch (const std::exception& e) {
    s = Settings{};
    std::error_code ec;
    // Has to come before the Save below, which overwrites the damaged file. With the error code, a
    // failed copy does not throw out of this handler; the log line then leaves out the backup.
    std::filesystem::copy_file(where, DataFolder::PathOf(kBackupName), std::filesystem::copy_options::overwrite_existing,
                               ec);
    // FromText's errors already begin with the path, while those from reading the file may not.
    // The test avoids naming it twice.
    const std::string what = std::string_view(e.what()).starts_with(where) ? e.what() : where + ": " + e.what();
    if (ec) Log::Errorf("{}; using the default settings", what);
    else Log::Errorf("{}; using the default settings (the damaged file is kept as {})", what, kBackupName);
    s.Save();
  }
  s.Apply();
  Log::Infof("Settings from {}: {}", where, s.Describe());
}

std::string Settings::Describe() const {
  return fmt::format("music {:.0f}%, effects {:.0f}%, {}, whole-pixel scaling {}, on-screen controls {}",
                     musicVolume * 100, effectsVolume * 100, fullScreen ? "full screen" : "window",
                     wholePixelScaling ? "on" : "off", Name(onScreenControls));
}

}  // namespace halvik
