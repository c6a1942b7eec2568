#pragma once
// The background music, on the main camera of the persistent root: two looping sources used
// in turn. A request for the song that already plays (same clip name) changes nothing; any
// other song stops the one that plays at once and starts on the other source.
//
// Data fields: none; the sources are added when the component becomes active.
#include "platform/audio/AudioClip.h"
#include "platform/scene/Component.h"

#include <string>
#include <vector>

namespace halvik {

class AudioSource;

class PlayMusic : public Component {
 public:
  static void Fields(FieldTable<PlayMusic>& t);

  std::vector<Ref<AudioSource>> srcs;  // two sources on this entity
  int lastSrcID = 0;                   // the source that plays now
  static std::string lastSongName;     // the clip that plays now, "" for none

  void PlaySong(AudioClipPtr clip);

  void OnEnable() override;
  bool HandleMessage(std::string_view name, const MessageArg& arg) override;
};

}  // namespace halvik
