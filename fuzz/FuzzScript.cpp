// Input scripts: a refusal is DataError naming the line.
#include "FuzzSupport.h"
#include "game/InputScript.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace halvik;
  fuzz::QuietLog();
  try {
    InputScript script = InputScript::Parse(fuzz::AsText(data, size), "fuzz.txt");
    // Playing it through must hold too: every action goes to a target that does nothing.
    ScriptTarget t;
    t.button = [](std::string_view, bool) {};
    t.axis = [](std::string_view, float) {};
    t.pointer = [](bool, glm::vec2) {};
    t.type = [](std::string_view) {};
    t.screenshot = [](const std::string&) {};
    t.quit = [] {};
    script.Start(t);
    for (int frame = 1; frame <= 120; ++frame) {
      if (frame == 30) Log::Info("Scene loaded: Title");
      script.Feed(frame / 60.0 * 50.0);
    }
  } catch (const DataError&) {
  }
  return 0;
}
