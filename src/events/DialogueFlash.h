#pragma once
// Flashes the whole screen in a colour: half the time to appear, half to fade.
#include "events/DialogueItem.h"

namespace halvik {

class DialogueFlash : public DialogueCommand<DialogueFlash> {
 public:
  static constexpr std::string_view kTypeName = "DialogueFlash";

  float r = 1, g = 1, b = 1;  // 0 to 1
  float time = 1;             // whole length, scaled seconds
  bool waitUntilDone = false; // hold the event until the flash has faded
  std::string flashSoundEffect;  // a sound under "snd/"; "" for none

  Routine Run() override;
  void DrawEditor(EditorGui& gui) override;
  void VisitFields(EventFields& f) override {
    f.Field("r", r);
    f.Field("g", g);
    f.Field("b", b);
    f.Field("time", time);
    f.Field("waitUntilDone", waitUntilDone);
    f.Field("flashSoundEffect", flashSoundEffect);
  }
};

}  // namespace halvik
