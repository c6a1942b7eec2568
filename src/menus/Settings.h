#pragma once
// The player's settings from the Options screen, in "settings.json" in the data folder:
//
//   {"version": 1, "musicVolume": 0.8, "effectsVolume": 1, "fullScreen": false,
//    "wholePixelScaling": true, "onScreenControls": "auto"}
//
// Read at start; a missing file is written with the defaults. A damaged one (not JSON, an
// unknown field, a wrong type or a value out of range) is reported once with its name and what
// is wrong, kept as "settings.json.bak" and replaced by the defaults. Every change is written
// at once, atomically. The key and pad bindings live in "bindings.json" (InputBindings).
#include <string>

namespace halvik {

struct Settings {
  static constexpr const char* kFileName = "settings.json";
  static constexpr const char* kBackupName = "settings.json.bak";

  enum class OnScreen { Auto, On, Off };  // Auto: on phones and tablets, and with --mobile

  float musicVolume = 1;    // 0..1
  float effectsVolume = 1;  // 0..1
  bool fullScreen = false;
  bool wholePixelScaling = true;  // the world drawn at a whole number of screen pixels per art pixel
  OnScreen onScreenControls = OnScreen::Auto;

  // The settings in use.
  static Settings& current();
  // Reads the file into current() and applies it.
  static void LoadAndApply();
  // Takes effect at once: volumes, the window, the world's scale, the on-screen controls.
  void Apply() const;
  // Writes the file; a failure is logged (the settings still hold for this run).
  void Save() const;

  // Throws DataError "<where>: <field>: <what>".
  static Settings FromText(const std::string& text, const std::string& where);
  std::string ToText() const;

  static const char* Name(OnScreen mode);  // "auto", "on", "off"
  // "music 80%, effects 100%, window, whole-pixel scaling on, on-screen controls auto"
  std::string Describe() const;
  bool operator==(const Settings&) const = default;
};

}  // namespace halvik
