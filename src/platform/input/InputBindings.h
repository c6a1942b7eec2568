#pragma once
// The key and pad bindings of the named axes and buttons, and their file "bindings.json" in the
// data folder. Keys are SDL scancode names (key positions of a US keyboard: "Space", "Z",
// "Left", "Return", "Escape"); pad buttons and axes are SDL game controller names ("a", "b",
// "start", "dpleft", "leftx", "lefty"). The file may list only some names; the rest keep their
// defaults. README.md ("Controls and bindings") documents the defaults and the format.
#include <nlohmann/json_fwd.hpp>

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace halvik {

struct ButtonBinding {
  std::vector<int> keys;        // SDL_Scancode
  std::vector<int> padButtons;  // SDL_GameControllerButton
};

struct AxisBinding {
  std::vector<int> negativeKeys;  // SDL_Scancode
  std::vector<int> positiveKeys;
  std::vector<int> negativePadButtons;  // SDL_GameControllerButton (the d-pad)
  std::vector<int> positivePadButtons;
  int padAxis = -1;          // SDL_GameControllerAxis, -1 for none
  bool invert = false;       // pad sticks read +y downwards; "Vertical" is +1 up
  float deadZone = 0.2f;     // stick travel read as 0, the rest rescaled to 0..1
  float sensitivity = 3.0f;  // units per second towards a pressed key's target
  float gravity = 3.0f;      // units per second back to 0 once released
  bool snap = true;          // a reversal jumps to 0 first
};

class InputBindings {
 public:
  static constexpr const char* kFileName = "bindings.json";
  static constexpr const char* kBackupName = "bindings.json.bak";

  std::map<std::string, AxisBinding, std::less<>> axes;
  std::map<std::string, ButtonBinding, std::less<>> buttons;

  static InputBindings Defaults();
  // The data folder's file; written with the defaults when missing. A broken file is reported
  // with its path and the defaults are used (the file is left for the player to mend).
  static InputBindings LoadOrCreate();
  // Throws DataError "<where>: <key>: <what>" on an unknown name or a wrong type.
  static InputBindings FromJson(const nlohmann::json& json, const std::string& where);
  nlohmann::json ToJson() const;
  std::string ToText() const;  // the file's text, indented
  // Writes the file (atomically); an existing file that does not read is first copied to
  // kBackupName. Throws FileError.
  void Save() const;

  // Names as the file writes them; -1 for a name that is no key or pad button.
  static std::string KeyName(int scancode);
  static int KeyCode(const std::string& name);
  static std::string PadButtonName(int button);
  static int PadButtonCode(const std::string& name);
};

}  // namespace halvik
