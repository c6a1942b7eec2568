/*
 * Keeps a registry of actors by name and walks them along queued points. Start registers an actor
 * and fetches its controller; MoveActor then appends points and starts RunPath, which turns and
 * steps the actor once per fixed update until the queue is empty. Gravity is separate, applied in
 * Update and only with a controller. The angle helpers work in degrees and take the shorter way
 * round.
 */
#include "events/Actor.h"

#include "events/NumberText.h"
#include "platform/core/Log.h"
#include "platform/core/ResetHooks.h"
#include "platform/core/Time.h"
#include "platform/physics/CharacterController.h"
#include "platform/scene/Entity.h"
#include "platform/scene/FieldTable.h"

#include <glm/gtc/constants.hpp>

#include <cmath>

namespace halvik {

// Shared by all actors and keyed by actorName, so a name reaches one actor at a time.
std::unordered_map<std::string, Ref<Actor>> Actor::actors;

namespace {
// The initialiser runs for its side effect: it hooks the clearing of the registry into the reset.
const bool registered = RegisterReset([] { Actor::actors.clear(); });

// Wraps t into 0..length, negatives included: -90 with 360 gives 270. The clamp catches rounding
// at the edges.
float Repeat(float t, float length) { return std::clamp(t - std::floor(t / length) * length, 0.0f, length); }
float DeltaAngle(float current, float target) {
  float delta = Repeat(target - current, 360);
  // From 10 to 350 the wrapped difference is 340, which becomes -20, the shorter turn.
  return delta > 180 ? delta - 360 : delta;
}
float MoveTowardsAngle(float current, float target, float maxDelta) {
  float delta = DeltaAngle(current, target);
  if (-maxDelta < delta && delta < maxDelta) return target;
  // Re-expresses the target next to current, so the turn crosses 0 correctly: from 350 to 10 with
  // a limit of 5, the target becomes 370 and the result 355. Results may therefore pass 360.
  target = current + delta;
  if (std::abs(target - current) <= maxDelta) return target;
  return current + (target > current ? maxDelta : -maxDelta);
}
// The heading (degrees about y, 0..360) of a rotation that looks along `d`.
float HeadingOf(const Vec3& d) {
  // A point straight above or below has no heading, so 0 is used.
  if (d.x == 0 && d.z == 0) return 0;
  // With x first, +z is 0 and +x is 90; -x comes out as -90 and is wrapped to 270 below.
  float deg = std::atan2(d.x, d.z) * 180.0f / glm::pi<float>();
  return deg < 0 ? deg + 360 : deg;
}
}  // namespace

void Actor::Fields(FieldTable<Actor>& t) {
  t.Add("actorName", &Actor::actorName);        // string: registry name
  t.Add("moveSpeed", &Actor::moveSpeed);        // units/s, default 5
  t.Add("MIN_DISTANCE", &Actor::MIN_DISTANCE);  // units, default 2
  t.Add("maxSpeed", &Actor::maxSpeed);          // units/s, default 10 (not read)
  t.Add("rotateSpeed", &Actor::rotateSpeed);    // degrees/s, default 1800
  t.Add("ignoreY", &Actor::ignoreY);            // bool, default true
  t.Add("activeOnStart", &Actor::activeOnStart);  // bool, default true
  t.Add("applyGravity", &Actor::applyGravity);  // bool, default false
}

Actor* Actor::Find(std::string_view name) {
  auto it = actors.find(std::string(name));
  return it == actors.end() ? nullptr : it->second.get();
}

std::string Actor::ToString() const { return entity().name + " (Actor)"; }

void Actor::Awake() {}

void Actor::Start() {
  Register();
  rigid = GetComponent<CharacterController>();
  // Comes after Register, so an actor that starts inactive can still be found by name.
  entity().SetActive(activeOnStart);
}

void Actor::Register() {
  if (Actor* other = Find(actorName); other && other != this)
    Log::Warning("Actor name \"" + actorName + "\" is used by " + other->ToString() + " and " + ToString() +
                 "; events now reach the newer one");
  actors[actorName] = this;
  registered_ = true;
}

void Actor::OnDestroy() {
  // A newer actor of the same name keeps its entry.
  if (registered_ && Find(actorName) == this) actors.erase(actorName);
}

void Actor::Update() {
  if (!applyGravity) return;
  CharacterController* controller = rigid.get();
  if (!controller) return;  // gravity needs a controller to land on anything
  // Drops the fall built up so far while standing, but stays slightly negative to keep pressing on
  // the ground.
  if (controller->isGrounded()) gravity = -0.01f;
  gravity += -9.8f * Time::fixedDeltaTime;
  controller->Move({0, gravity, 0});
}

void Actor::MoveActor(const std::vector<Vec3>& points) {
  // Appends, so points still waiting are walked first.
  for (const Vec3& p : points) path.push_back(p);
  runningPath = true;
  StartRoutine(RunPath());
}

Routine Actor::RunPath() {
  runningPath = true;
  Log::Info("path size: " + std::to_string(path.size()));
  while (!path.empty()) {
    // Copied, because the queue can change while the routine is suspended.
    const Vec3 target = path.front();
    float distance = 500;  // at least one step is always taken
    while (distance > MIN_DISTANCE) {
      CharacterController* controller = rigid.get();
      Transform& tr = transform();
      Vec3 centre = (controller ? controller->center : Vec3(0)) + tr.position();
      float targetHeading = HeadingOf(target - centre);
      Vec3 d = target - centre;
      // With ignoreY, height does not count towards arrival, so a point on another floor is
      // reached from below or above it.
      distance = ignoreY ? std::sqrt(d.x * d.x + d.z * d.z) : glm::length(d);
      Vec3 euler = tr.eulerAngles();
      // At 1800 degrees/s and a 0.02 s frame the turn is at most 36 degrees per pass.
      float heading = MoveTowardsAngle(euler.y, targetHeading, rotateSpeed * Time::deltaTime);
      Log::Info("Current: " + NumberText::Format(euler.y) + "; Target: " + NumberText::Format(targetHeading) +
                "; moveAngle: " + NumberText::Format(heading) + "; distance: " + NumberText::Format(distance));
      euler.y = heading;
      tr.SetEulerAngles(euler);
      // Capped at the remaining distance, so a fast actor does not step past the point.
      float step = std::min(moveSpeed * Time::fixedDeltaTime, distance);
      Log::Info(NumberText::Format(step));
      auto move = [&](const Vec3& motion) {
        if (controller) controller->Move(motion);
        else tr.SetPosition(tr.position() + motion);
      };
      // Steps along the heading just set, not straight at the target, so the actor walks a curve
      // until it has turned fully.
      move(tr.forward() * step);
      if (!ignoreY && std::abs(centre.y - target.y) > MIN_DISTANCE)
        // Towards the target's height: up when below it, and down when above, so a point far
        // below is reached too.
        move({0, (target.y > centre.y ? 1.0f : -1.0f) * moveSpeed * Time::fixedDeltaTime, 0});
      co_await WaitForFixedUpdate();
    }
    // The queue may have been emptied during the wait, and popping an empty one is undefined.
    if (!path.empty()) path.pop_front();
  }
  Log::Info("Path finished");
  runningPath = false;
}

}  // namespace halvik
