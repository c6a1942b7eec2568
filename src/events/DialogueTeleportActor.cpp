/*
 * Moves an actor inside the current area or loads another area and puts the player there.
 * StartAsEvent hands commands, such as those ToArea builds, to the scene's runner, and Run does
 * the work as a coroutine. An area change covers the screen as the load progresses, waits for the
 * load, places the player, then uncovers over as much real time as the covering took. The static
 * IsTeleporting flag is up during an area change, and each way out of Run after the load lowers it
 * again and sets completed.
 */
#include "events/DialogueTeleportActor.h"

#include "events/Actor.h"
#include "events/DialogueHandler.h"
#include "events/WaitForSecondsNoTimeScale.h"
#include "platform/core/Log.h"
#include "platform/core/ResetHooks.h"
#include "platform/core/Time.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/scene/Engine.h"
#include "platform/scene/SceneManager.h"
#include "state/GameDataHolder.h"

namespace halvik {

bool DialogueTeleportActor::IsTeleporting = false;

namespace {
// The constant exists for its initialiser, which registers the reset at start-up. A reset in the
// middle of a load would otherwise leave the flag true.
const bool registered = RegisterReset([] { DialogueTeleportActor::IsTeleporting = false; });

// About one frame of real time, whatever the time scale.
WaitForSecondsNoTimeScale OneFrame() { return WaitForSecondsNoTimeScale(Time::unscaledDeltaTime); }
}  // namespace

// An empty scene name would send Run down the in-area branch with an empty actor name.
std::shared_ptr<DialogueTeleportActor> DialogueTeleportActor::ToArea(std::string scene, Vec3 position,
                                                                    TRANSITION_TYPE trans) {
  auto command = std::make_shared<DialogueTeleportActor>();
  command->sceneToMoveTo = std::move(scene);
  command->positionToMoveTo = position;
  command->trans = trans;
  return command;
}

bool DialogueTeleportActor::StartAsEvent(const std::vector<std::shared_ptr<DialogueTeleportActor>>& commands,
                                         std::string_view who) {
  std::vector<std::shared_ptr<DialogueItem>> items;
  for (const auto& c : commands)
    if (c) items.push_back(c);
  // Tested after the nulls are dropped, so a list of nothing but nulls counts as empty.
  if (items.empty()) {
    Log::Warningf("{}: no teleport to start", who);
    return false;
  }
  auto* runner = Engine::FindObjectOfType<DialogueHandler>();
  if (!runner) {
    Log::Errorf("{}: no event runner in the scene", who);
    return false;
  }
  runner->StartEvent(std::move(items));
  // True means the event was handed to the runner, not that the teleport has finished.
  return true;
}

Routine DialogueTeleportActor::Run() {
  // The base step comes before any move or load; DialogueWait leaves it out to run alongside
  // earlier commands.
  co_await DialogueItem::Run();
  Ref<DialogueHandler> runner = handle;
  if (sceneToMoveTo.empty()) {
    Actor* actor = Actor::Find(actorToMove);
    if (!actor) {
      Log::Warning("<color=red>Actor to move (" + actorToMove + ") not found.  Sorry.</color>");
    } else {
      Vec3 destination = positionToMoveTo;
      // A marker that is not found only logs a warning, and the actor goes to positionToMoveTo
      // instead.
      if (moveViaActor) {
        if (Actor* marker = Actor::Find(actorToMoveTo)) destination = marker->transform().position();
        else Log::Warning("<color=red>Actor to move to (" + actorToMoveTo + ") not found.  Sorry.</color>");
      }
      if (auto* controller = actor->GetComponent<CharacterController>()) {
        // The position is written while the controller is off, so keep the write between these two
        // calls.
        controller->SetEnabled(false);
        actor->transform().SetPosition(destination);
        controller->SetEnabled(true);
      } else {
        actor->transform().SetPosition(destination);
      }
    }
  } else {
    IsTeleporting = true;
    std::shared_ptr<AsyncOperation> op = SceneManager::LoadSceneAsync(sceneToMoveTo);
    Ref<Entity> player = Engine::FindWithTag("Player");
    // Cleared because the same command can run again, and because an Instant transition never adds
    // to it.
    loadTime = 0;
    // Covering stops at 0.9 progress or when the load is done, whichever comes first.
    auto covering = [&] { return op->progress < 0.9f && !op->isDone; };
    auto flash = [&](const Color& c) {
      if (runner) runner->SetFlashColor(c);
    };
    auto battle = [&](float s) {
      if (runner) runner->SetBattleScale(s);
    };
    switch (trans) {
      case TRANSITION_TYPE::Fade:
        while (covering()) {
          // Progress serves as the opacity of black: 0.45 loaded gives 0.45.
          flash(Color(0, 0, 0, op->progress));
          co_await OneFrame();
          loadTime += Time::unscaledDeltaTime;
        }
        // The loop can end near 0.9, or without one pass, so full cover is set explicitly before
        // the scene changes.
        flash(Color(0, 0, 0, 1));
        break;
      case TRANSITION_TYPE::SwordShield:
        while (covering()) {
          battle(op->progress);
          co_await OneFrame();
          loadTime += Time::unscaledDeltaTime;
        }
        battle(1);
        break;
      default: break;
    }
    while (!op->isDone) co_await OneFrame();
    Log::Info("Bork");
    co_await OneFrame();
    // A scene that could not be loaded leaves the player where it is and the area unchanged;
    // the screen is uncovered and the event goes on.
    const bool loaded = !op->failed;
    if (!loaded)
      Log::Error("Teleport to scene '" + sceneToMoveTo + "' failed: " + (op->error.empty() ? "no such scene" : op->error));
    // The body takes x and y only; z is not used here.
    if (loaded && player)
      if (auto* body = player->GetComponent<Rigidbody2D>()) body->SetPosition({positionToMoveTo.x, positionToMoveTo.y});
    switch (trans) {
      case TRANSITION_TYPE::Fade:
        // Counts down from the covering time: with loadTime 0.5 and frames of 0.1, opacity runs 1,
        // 0.8, 0.6 and so on. With loadTime 0 the loop is skipped, so nothing divides by zero.
        t = loadTime;
        while (t > 0) {
          flash(Color(0, 0, 0, t / loadTime));
          co_await OneFrame();
          t -= Time::unscaledDeltaTime;
        }
        // The last step seldom lands on exactly 0, so the cover is cleared explicitly.
        flash(Color(0, 0, 0, 0));
        break;
      case TRANSITION_TYPE::SwordShield:
        t = loadTime;
        while (t > 0) {
          battle(t / loadTime);
          co_await OneFrame();
          t -= Time::unscaledDeltaTime;
        }
        battle(0);
        break;
      default: break;
    }
    // Leaves before the hero's record is touched, so it has to lower the flag and set completed
    // itself.
    if (!loaded) {
      IsTeleporting = false;
      completed = true;
      co_return;
    }
  }
  Hero& hero = GameDataHolder::instance.GetCurrentHero();
  hero.currentPosition = {positionToMoveTo.x, positionToMoveTo.y};
  // An in-area move keeps the recorded scene.
  if (!sceneToMoveTo.empty()) hero.currentScene = sceneToMoveTo;
  IsTeleporting = false;
  completed = true;
}

// Fields hidden by the current choices keep their values, so switching the toggle back restores
// what was typed.
void DialogueTeleportActor::DrawEditor(EditorGui& gui) {
  gui.BeginHorizontal();
  gui.Label("Actor to move");
  actorToMove = gui.TextField(actorToMove);
  gui.EndHorizontal();
  moveViaActor = gui.Toggle(moveViaActor, "Teleport to empty actor");
  if (moveViaActor) {
    gui.BeginHorizontal();
    gui.Label("Empty Actor to move to:");
    actorToMoveTo = gui.TextField(actorToMoveTo);
    gui.EndHorizontal();
  } else {
    gui.Label("Position to move to:");
    gui.BeginHorizontal();
    positionToMoveTo.x = FloatField(gui, "X: ", positionToMoveTo.x);
    positionToMoveTo.y = FloatField(gui, "Y: ", positionToMoveTo.y);
    positionToMoveTo.z = FloatField(gui, "Z: ", positionToMoveTo.z);
    gui.EndHorizontal();
  }
  // Handled before the text field is drawn, so the field shows the cleared name in the same frame.
  if (gui.Button("Clear Scene")) sceneToMoveTo.clear();
  gui.Label("Scene to move to (leave blank if nowhere)");
  sceneToMoveTo = gui.TextField(sceneToMoveTo);
  // The transition is offered only with a scene, since Run ignores it for moves within the area.
  if (!sceneToMoveTo.empty()) trans = EnumPopup(gui, "trans", trans);
}

}  // namespace halvik
