/*
 * Plays an optional sound and runs two tweens on the runner's flash image, one up to full opacity
 * and one back. Depending on waitUntilDone, it completes before the flash or after it.
 */
#include "events/DialogueFlash.h"

#include "events/DialogueHandler.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/render/Color.h"
#include "platform/tween/Tween.h"

namespace halvik {

Routine DialogueFlash::Run() {
  // The runner reads breakpoint after starting the command, so the setting is copied before the
  // first await.
  breakpoint = waitUntilDone;
  co_await DialogueItem::Run();
  if (!waitUntilDone) completed = true;  // the flash plays on by itself
  const Color dim(r, g, b, 0), full(r, g, b, 1);
  DialogueHandler* runner = handle;
  if (!runner) {
    completed = true;
    co_return;
  }
  if (!flashSoundEffect.empty())
    if (AudioSource* src = DialogueHandler::dialogueStringSrc.get()) {
      src->clip = AudioClip::Load("snd/" + flashSoundEffect);
      src->loop = false;
      src->Play();
    }
  // The runner may be destroyed while a tween or wait is under way, so the reference is tested
  // before each later use.
  Ref<DialogueHandler> ref = runner;
  auto setColor = [ref](const Color& c) {
    if (ref) ref->SetFlashColor(c);
  };
  // A time of 1 gives 0.5 s in each direction.
  float half = time * 0.5f;
  Tween::ValueTo<Color>(&runner->entity(), dim, full, half, setColor).SetEase(EaseType::easeOutExpo);
  co_await WaitForSeconds(half);
  if (!ref) co_return;
  Tween::ValueTo<Color>(&ref->entity(), full, dim, half, setColor).SetEase(EaseType::easeOutExpo);
  co_await WaitForSeconds(half);
  completed = true;
}

void DialogueFlash::DrawEditor(EditorGui& gui) {
  gui.Label("Note: colors should be between 0.0 to 1.0");
  gui.BeginHorizontal();
  r = FloatField(gui, "Red", r);
  g = FloatField(gui, "Green", g);
  b = FloatField(gui, "Blue", b);
  gui.EndHorizontal();
  time = FloatField(gui, "Time: ", time);
  waitUntilDone = gui.Toggle(waitUntilDone, "Wait until done: ");
  gui.BeginHorizontal();
  gui.Label("Sound effect (leave blank if none):");
  flashSoundEffect = gui.TextField(flashSoundEffect);
  gui.EndHorizontal();
}

}  // namespace halvik
