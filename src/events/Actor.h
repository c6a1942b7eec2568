#pragma once
// An entity that events may address by name. Registers itself in a class-wide registry on
// first start, can fall under a simple gravity, and walks queued points with a turning rate
// and a walking speed through its entity's character controller (y is up; it turns about y
// and walks along its facing).
//
// Data fields:
//   "actorName"      string: the registry name (unique among live actors)
//   "moveSpeed"      units per second, default 5; also the climbing speed
//   "MIN_DISTANCE"   units, default 2: a point counts as reached within it
//   "maxSpeed"       units per second, default 10 (not read)
//   "rotateSpeed"    degrees per second, default 1800
//   "ignoreY"        bool, default true: distances in x-z only, never climb
//   "activeOnStart"  bool, default true: whether the entity stays active after registering
//   "applyGravity"   bool, default false: fall on every frame tick
#include "platform/scene/Component.h"
#include "platform/scene/FieldTypes.h"

#include <deque>
#include <string>
#include <unordered_map>
#include <vector>

namespace halvik {

class CharacterController;

class Actor : public Component {
 public:
  static void Fields(FieldTable<Actor>& t);

  std::string actorName;
  static std::unordered_map<std::string, Ref<Actor>> actors;
  float moveSpeed = 5;
  float MIN_DISTANCE = 2;
  float maxSpeed = 10;
  float rotateSpeed = 1800;
  bool ignoreY = true;
  bool activeOnStart = true;
  bool applyGravity = false;
  bool runningPath = false;
  Ref<CharacterController> rigid;
  std::deque<Vec3> path;
  float gravity = 0;  // the fall step, units per frame tick (negative is down)

  // The registered actor of that name, or null.
  static Actor* Find(std::string_view name);

  // Appends the points to the path and walks them.
  void MoveActor(const std::vector<Vec3>& points);
  Routine RunPath();

  // "Name (Actor)": the entity's name and the component type, as log lines show an actor.
  std::string ToString() const;

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  bool registered_ = false;
  void Register();
};

}  // namespace halvik
