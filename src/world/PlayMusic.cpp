#include "world/PlayMusic.h"

#include "platform/audio/AudioSource.h"
#include "platform/core/Log.h"
#include "platform/core/ResetHooks.h"
#include "platform/scene/FieldTable.h"

namespace halvik {

std::string PlayMusic::lastSongName;

namespace {
const bool registered = RegisterReset([] { PlayMusic::lastSongName.clear(); });

AudioSource* MakeSource(Entity& e) {
  auto* src = e.AddComponent<AudioSource>();
  src->loop = true;
  src->group = Audio::Group::Music;
  src->minDistance = 1;
  src->stream = true;  // minutes of music: decoded as it plays, never held whole
  // Only PlaySong starts a song: a source enabled again must not resume an old one.
  src->playOnAwake = false;
  return src;
}
}  // namespace

void PlayMusic::Fields(FieldTable<PlayMusic>& t) {
  t.Add("lastSrcID", &PlayMusic::lastSrcID);  // int, default 0: the source the first song stops
}

void PlayMusic::OnEnable() {
  lastSongName.clear();
  // Enabled again (the camera was switched off and on): keep the two sources made before
  // rather than piling up more.
  std::vector<Ref<AudioSource>> fresh(2);
  for (size_t i = 0; i < 2; ++i) {
    AudioSource* src = i < srcs.size() ? srcs[i].get() : nullptr;
    fresh[i] = src ? src : MakeSource(entity());
  }
  srcs = std::move(fresh);
}

void PlayMusic::PlaySong(AudioClipPtr clip) {
  if (!clip) return;
  if (clip->name() == lastSongName) return;
  if (srcs.size() < 2) OnEnable();
  if (lastSrcID < 0 || lastSrcID > 1) lastSrcID = 0;
  if (AudioSource* old = srcs[size_t(lastSrcID)].get()) old->Stop();
  lastSrcID = lastSrcID == 0 ? 1 : 0;
  AudioSource* src = srcs[size_t(lastSrcID)].get();
  if (!src) src = (srcs[size_t(lastSrcID)] = MakeSource(entity())).get();
  src->clip = clip;
  src->Play();
  lastSongName = clip->name();
  Log::Infof("Music: {}", clip->name());
}

bool PlayMusic::HandleMessage(std::string_view name, const MessageArg& arg) {
  static const MessageTable<PlayMusic> table{{"PlaySong", &PlayMusic::PlaySong}};
  return table.Call(*this, name, arg) || Component::HandleMessage(name, arg);
}

}  // namespace halvik
