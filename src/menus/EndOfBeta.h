#pragma once
// The end scene of the story. Its start takes the play-through's persistent root away. The
// story's closing words stay on screen for `epilogueSeconds`; then the credits (the title's
// credits text, its pages one after another) roll up from below the screen at `rollSpeed`,
// and once their last line has left the top the title comes back. The button returns to the
// title at any moment.
//
// Data fields:
//   "epilogue"         {"entity": path} the closing words, hidden when the credits roll
//   "credits"          {"entity": path} the Label that rolls, hidden until then
//   "creditsTxt"       text asset path, "credits.txt" (pages split at "*", as on the title)
//   "epilogueSeconds"  real seconds, default 16
//   "rollSpeed"        canvas units per real second, default 60
//
// Button bindings: "ReturnToTitle".
#include "events/TextAsset.h"
#include "platform/scene/Component.h"
#include "platform/scene/FieldTypes.h"
#include "platform/ui/Label.h"

namespace halvik {

class EndOfBeta : public Component {
 public:
  enum class PHASE { Epilogue, Credits, Done };

  Ref<Entity> epilogue;
  Ref<Label> credits;
  TextAsset creditsTxt;
  float epilogueSeconds = 16;
  float rollSpeed = 60;

  static void Fields(FieldTable<EndOfBeta>& t);
  void Start() override;
  void Update() override;
  bool HandleMessage(std::string_view name, const MessageArg& arg) override;
  void ReturnToTitle();

  PHASE phase() const { return phase_; }
  // The credits as they roll: every page of the text, a gap between pages.
  static std::string RollText(const std::string& creditsText);

 private:
  void StartRoll();
  PHASE phase_ = PHASE::Epilogue;
  float elapsed_ = 0;  // real seconds in this phase
};


}  // namespace halvik
