#include "menus/ButtonAnimSoundFX.h"

#include "platform/audio/AudioSource.h"
#include "platform/core/Time.h"
#include "platform/render/Camera.h"
#include "platform/scene/FieldTable.h"

namespace halvik {

void ButtonAnimSoundFX::Fields(FieldTable<ButtonAnimSoundFX>& t) {
  t.Add("hoverFX", &ButtonAnimSoundFX::hoverFX);                      // sound path; none: silent
  t.Add("pressFX", &ButtonAnimSoundFX::pressFX);                      // sound path; none: silent
  t.Add("disableFX", &ButtonAnimSoundFX::disableFX);                  // sound path; none: silent
  t.Add("highlightedAction", &ButtonAnimSoundFX::highlightedAction);  // message name, default ""
}

bool ButtonAnimSoundFX::HandleMessage(std::string_view name, const MessageArg& arg) {
  static const MessageTable<ButtonAnimSoundFX> table{
      {"PlayHoverSound", &ButtonAnimSoundFX::PlayHoverSound},
      {"PlayPressSound", &ButtonAnimSoundFX::PlayPressSound},
      {"PlayDisableSound", &ButtonAnimSoundFX::PlayDisableSound},
  };
  return table.Call(*this, name, arg) || Component::HandleMessage(name, arg);
}

// The menu may have the game at 1/360 speed; the sound is started at full speed and the
// time scale put back within the same call.
void ButtonAnimSoundFX::PlayUnpaused(const AudioClipPtr& clip) {
  const float remembered = Time::timeScale;
  Time::timeScale = 1;
  AudioSource::PlayClipAtMainCamera(clip);
  Time::timeScale = remembered;
}

void ButtonAnimSoundFX::PlayHoverSound() {
  PlayUnpaused(hoverFX);
  if (!highlightedAction.empty()) entity().SendMessage(highlightedAction);
}

void ButtonAnimSoundFX::PlayPressSound() { PlayUnpaused(pressFX); }

void ButtonAnimSoundFX::PlayDisableSound() { PlayUnpaused(disableFX); }

}  // namespace halvik
