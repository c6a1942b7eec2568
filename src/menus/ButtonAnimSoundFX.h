#pragma once
// A menu button's sounds: hover (or keyboard selection), press, and a press while it cannot be
// pressed. They play at normal speed while the game is paused. Bind the operations to the
// button's events in data:
//   "onHover": {"message": "PlayHoverSound"}, "onClick": [{"message": "PlayPressSound"}, ...],
//   "onDisabledClick": {"message": "PlayDisableSound"}
//
// Data fields:
//   "hoverFX", "pressFX", "disableFX"  sound paths ("Audio/MenuHover"); none: silent
//   "highlightedAction"  string, default "": a message sent to the own entity on hover
#include "platform/audio/AudioClip.h"
#include "platform/scene/Component.h"
#include "platform/scene/FieldTypes.h"

#include <string>

namespace halvik {

class ButtonAnimSoundFX : public Component {
 public:
  AudioClipPtr hoverFX;
  AudioClipPtr pressFX;
  AudioClipPtr disableFX;
  std::string highlightedAction;

  static void Fields(FieldTable<ButtonAnimSoundFX>& t);
  bool HandleMessage(std::string_view name, const MessageArg& arg) override;

  void PlayHoverSound();
  void PlayPressSound();
  void PlayDisableSound();

 private:
  static void PlayUnpaused(const AudioClipPtr& clip);
};

}  // namespace halvik
