#pragma once
// Gives the area another theme while a story variable lies in [from, until): the healed woods
// play a calmer theme than the burning ones. It becomes the area's own music (what a boss's
// end brings back) and, unless a boss has the screen locked, plays at once; checked every
// frame, so the story event that heals the place changes the music as it ends.
//
// Data fields:
//   "varName"  story variable, default "%story"
//   "from"     from this value on, default 0
//   "until"    up to this value, default 1000000
//   "music"    sound path ("Audio/Music_Village")
#include "platform/audio/AudioClip.h"
#include "platform/scene/Component.h"
#include "platform/scene/FieldTypes.h"

#include <string>

namespace halvik {

class MusicForStory : public Component {
 public:
  static void Fields(FieldTable<MusicForStory>& t);

  std::string varName = "%story";
  int from = 0;
  int until = 1000000;
  AudioClipPtr music;

  void Awake() override;
  void Start() override;
  void Update() override;

 private:
  void Apply();
  int applied_ = -1;        // -1 before the first look, then 0 outside the range, 1 inside
  AudioClipPtr areaMusic_;  // the area's own music, kept for outside the range
};

}  // namespace halvik
