/*
 * Works out a camera position and a facing, each from an actor or from fixed coordinates, and
 * applies both together. Run resolves the actors once at the start, so a later move of an actor
 * does not change the shot. It then waits out the transition before it reports completion.
 */
#include "events/DialogueAimCamera.h"

#include "events/Actor.h"
#include "platform/render/Camera.h"
#include "platform/tween/Tween.h"

#include <glm/gtc/quaternion.hpp>

namespace halvik {
namespace {
// Euler angles of a rotation that looks from `from` towards `to` with y up.
Vec3 LookAngles(const Vec3& from, const Vec3& to) {
  Vec3 d = to - from;
  // Two coinciding points give no direction, and normalizing a zero vector would divide by zero.
  if (glm::length(d) < 1e-6f) return {0, 0, 0};
  Vec3 up(0, 1, 0);
  // Looking almost straight up or down, y is parallel to the view and cannot fix the roll, so z
  // serves as up instead.
  if (std::abs(glm::dot(glm::normalize(d), up)) > 0.9999f) up = Vec3(0, 0, 1);
  // glm's quatLookAt looks along -z; ours looks along +z.
  Quat q = glm::quatLookAtLH(glm::normalize(d), up);
  return EulerFromQuat(q);
}
}  // namespace

Routine DialogueAimCamera::Run() {
  // The same command object can be played again, so the mark of an earlier run has to go.
  completed = false;
  Camera* camera = Camera::main();
  Vec3 destination = positionToMoveTo;
  // An actor that is not found leaves the fixed position in force.
  if (Actor* a = moveToActor ? Actor::Find(actorToMoveTo) : nullptr) destination = a->transform().position();
  Vec3 lookAt = positionToLookAt;
  if (Actor* a = lookAtActor ? Actor::Find(actorToLookAt) : nullptr) lookAt = a->transform().position();
  // The angles are taken from the destination, not from where the camera stands now, so the view
  // is right on arrival.
  Vec3 angles = LookAngles(destination, lookAt);
  if (camera) {
    Entity* e = &camera->entity();
    if (transitionTime > 0) {
      Tween::MoveTo(e, destination, transitionTime).SetEase(ease);
      Tween::RotateTo(e, angles, transitionTime).SetEase(ease);
    } else {
      e->transform().SetPosition(destination);
      e->transform().SetEulerAngles(angles);
    }
  }
  co_await WaitForSeconds(transitionTime);
  completed = true;
}

void DialogueAimCamera::DrawEditor(EditorGui& gui) {
  breakpoint = gui.Toggle(breakpoint, "Is a breakpoint?");
  transitionTime = FloatField(gui, "Transition time", transitionTime);
  ease = EnumPopup(gui, "ease", ease);
  moveToActor = gui.Toggle(moveToActor, "Move Towards Actor: ");
  gui.BeginHorizontal();
  if (moveToActor) {
    gui.Label("Actor to Move To: ");
    actorToMoveTo = gui.TextField(actorToMoveTo);
  } else {
    gui.Label("Position to move to: ");
    positionToMoveTo.x = FloatField(gui, "x", positionToMoveTo.x);
    positionToMoveTo.y = FloatField(gui, "y", positionToMoveTo.y);
    positionToMoveTo.z = FloatField(gui, "z", positionToMoveTo.z);
  }
  gui.EndHorizontal();
  lookAtActor = gui.Toggle(lookAtActor, "Look Towards Actor: ");
  gui.BeginHorizontal();
  if (lookAtActor) {
    gui.Label("Actor to Look To: ");
    actorToLookAt = gui.TextField(actorToLookAt);
  } else {
    gui.Label("Position to look to: ");
    positionToLookAt.x = FloatField(gui, "x", positionToLookAt.x);
    positionToLookAt.y = FloatField(gui, "y", positionToLookAt.y);
    positionToLookAt.z = FloatField(gui, "z", positionToLookAt.z);
  }
  gui.EndHorizontal();
}

}  // namespace halvik
