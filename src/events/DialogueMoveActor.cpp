/*
 * Walks an actor along a route and stays uncompleted until the walk ends. The route is built
 * afresh on each run from the fixed points, followed by the markers' current positions if those
 * are switched on. It is then handed to the actor, whose runningPath flag is polled once a frame.
 */
#include "events/DialogueMoveActor.h"

#include "events/Actor.h"
#include "platform/core/Log.h"

namespace halvik {

Routine DialogueMoveActor::Run() {
  co_await DialogueItem::Run();
  Actor* actor = Actor::Find(actorName);
  if (!actor) {
    Log::Warning("<color=red>Could not find actor by the ID of " + actorName + "</color>");
    // Marked as done even without an actor, so that later breakpoints are not held up by a walk
    // that never began.
    completed = true;
    co_return;
  }
  // The markers' positions follow the fixed points in a path of this run only: kept in the
  // stored list, a second run (a jump back, a reused command) would walk the old ones again.
  std::vector<Vec3> route = points;
  if (useActorPoints) {
    for (size_t i = 0; i < actorPoints.size(); ++i) {
      // A missing marker is left out and the route closes over the gap: points A and B with
      // markers m1 (missing) and m2 give A, B, m2.
      if (Actor* marker = Actor::Find(actorPoints[i])) route.push_back(marker->transform().position());
      else Log::Warning("<color=red>Could not get point " + std::to_string(i) + " by name of " + actorPoints[i] + ".</color>");
    }
  }
  // The actor may be destroyed during the walk. The reference is tested every frame, and losing
  // the actor ends the wait.
  Ref<Actor> walker = actor;
  walker->MoveActor(route);
  while (walker && walker->runningPath) co_await WaitForEndOfFrame();
  completed = true;
}

void DialogueMoveActor::DrawEditor(EditorGui& gui) {
  gui.Label("Move this fellar");
  gui.Label("Please note that WaitForCompletion should be added ");
  gui.Label("if you want to wait until after the movement ");
  gui.Label("to play the next event.");
  actorName = gui.TextField(actorName);
  useActorPoints = gui.Toggle(useActorPoints, "Use empty actors as path: ");
  // Adds to whichever list is being shown; the other keeps its entries.
  if (gui.Button("+", 30)) {
    if (useActorPoints) actorPoints.emplace_back();
    else points.emplace_back(0, 0, 0);
  }
  gui.Space(50);
  if (useActorPoints) {
    for (size_t i = 0; i < actorPoints.size(); ++i) {
      gui.BeginHorizontal();
      gui.Label("pt " + std::to_string(i) + ":");
      actorPoints[i] = gui.TextField(actorPoints[i]);
      gui.EndHorizontal();
    }
  } else {
    for (Vec3& p : points) {
      gui.BeginHorizontal();
      p.x = FloatField(gui, "x", p.x);
      p.y = FloatField(gui, "y", p.y);
      p.z = FloatField(gui, "z", p.z);
      gui.EndHorizontal();
    }
  }
}

}  // namespace halvik
