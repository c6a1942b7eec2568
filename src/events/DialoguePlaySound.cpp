/*
 * Loads a clip by name, plays it at the main camera and completes either a frame later or after
 * the clip's length.
 */
#include "events/DialoguePlaySound.h"

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/render/Camera.h"

namespace halvik {

Routine DialoguePlaySound::Run() {
  co_await DialogueItem::Run();
  AudioClipPtr clip = AudioClip::Load("Audio/" + soundToPlay);
  float length = clip ? clip->length() : 0;
  AudioSource::PlayClipAtMainCamera(clip);
  co_await WaitForEndOfFrame();
  // A clip that failed to load has no length to wait for, so the event simply goes on.
  if (clip && waitUntilDone) co_await WaitForSeconds(length);
  completed = true;
}

void DialoguePlaySound::DrawEditor(EditorGui& gui) {
  gui.BeginHorizontal();
  gui.Label("Sound to play: ");
  soundToPlay = gui.TextField(soundToPlay);
  gui.EndHorizontal();
  waitUntilDone = gui.Toggle(waitUntilDone, "Wait until done?");
}

}  // namespace halvik
