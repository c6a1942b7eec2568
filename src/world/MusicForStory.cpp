#include "world/MusicForStory.h"

#include "platform/scene/FieldTable.h"
#include "player/PlayerMovement.h"
#include "world/SceneVars.h"
#include "world/ShowForStory.h"

namespace halvik {

void MusicForStory::Fields(FieldTable<MusicForStory>& t) {
  t.Add("varName", &MusicForStory::varName);  // story variable, default "%story"
  t.Add("from", &MusicForStory::from);        // int, default 0
  t.Add("until", &MusicForStory::until);      // int, default 1000000
  t.Add("music", &MusicForStory::music);      // sound path
}

void MusicForStory::Awake() {
  // Before the area's start plays its music, so that the other theme is not begun first.
  SceneVars* area = SceneVars::Find();
  if (!area) return;
  areaMusic_ = area->sceneMusic;
  applied_ = ShowForStory::InRange(varName, from, until) ? 1 : 0;
  if (applied_) area->sceneMusic = music;
}

void MusicForStory::Start() {
  if (applied_ < 0) {
    if (SceneVars* area = SceneVars::Find()) areaMusic_ = area->sceneMusic;
    Apply();
  }
}

void MusicForStory::Update() { Apply(); }

void MusicForStory::Apply() {
  const int inside = ShowForStory::InRange(varName, from, until) ? 1 : 0;
  if (inside == applied_) return;
  applied_ = inside;
  SceneVars* area = SceneVars::Find();
  if (!area) return;
  area->sceneMusic = inside ? music : areaMusic_;
  if (!PlayerMovement::LockScreen) area->PlayMusic(nullptr);
}

}  // namespace halvik
