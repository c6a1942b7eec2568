#pragma once
// Animator: plays an animation state machine on its entity's SpriteRenderer. Game code drives it
// with parameters by name (SetBool("Walking", true), SetTrigger("Attack1")); the machine moves
// between states when a transition's conditions hold and shows the current state's frames.
// Animators advance after LateUpdate (frame step 7), on scaled time, or on real time with
// updateMode UnscaledTime so menus animate while the game is paused.
//
// The state machine file, assets/anims/NAME.json (keys not listed here are errors):
//
//   {
//     "sheet": "Goblin",            default sprite sheet of the states (assets/sprites/Goblin.png)
//     "fps": 10,                    default frames per second of the states
//     "parameters": {               name: type, or {"type": ..., "default": ...}
//       "Walking": "bool",          bool (default false), float (0), int (0), trigger
//       "Speed":   {"type": "float", "default": 1.5},
//       "Attack":  "trigger"        set until a transition that tests it fires
//     },
//     "entry": "Idle",              state at start; default the first state in the file
//     "states": {
//       "Idle":   {"frames": [0, 1], "fps": 4},
//       "Walk":   {"frames": ["walk0", "walk1", "walk2"], "loop": true},
//       "Attack": {"sheet": "GoblinAttack", "frames": {"first": 0, "count": 4}, "fps": 12,
//                  "loop": false, "events": [{"frame": 2, "message": "Throw", "arg": 1}]},
//       "Disabled": {"frames": [0], "color": "#808080C0"},
//       "Hidden": {"length": 0.5}
//     },
//     "transitions": [              tried in file order: those from "Any" first, then the
//                                   current state's; the first that holds fires
//       {"from": "Idle", "to": "Walk", "conditions": [{"param": "Walking", "is": true}]},
//       {"from": "Walk", "to": "Idle", "conditions": [{"param": "Walking", "is": false}]},
//       {"from": "Any", "to": "Attack", "conditions": [{"param": "Attack"}]},
//       {"from": "Attack", "to": "Idle", "exitTime": 1}
//     ]
//   }
//
// State keys: "frames" (numbers or names of frames of the sheet, or {"first", "count"}; none
// leaves the sprite alone), "sheet", "fps", "loop" (default true: a state that does not loop
// holds its last frame), "speed" (times the animator's speed, default 1), "length" (seconds of a
// state with no frames, default 1), "color" (tint while in the state; a state without one shows
// the renderer's own colour), "events" (a message sent to the entity, no receiver required, as
// the state shows that frame; once per loop).
// Conditions: bool {"param", "is": true|false}; float {"param", "greater"|"less": x}; int also
// "equals"|"notEquals": n; trigger {"param"} alone. All of a transition's conditions must hold.
// "exitTime": the source state must have played this many times its length (1 = once to the
// end; more than 1 for a looping state waits for that many loops), alone or with conditions.
// "canTransitionToSelf" (default false) lets an "Any" transition restart the state it is in.
// A transition consumes the triggers it tests. A transition into a state starts it from its
// first frame.
//
// Without a SpriteRenderer on the entity (a UI image), the animator sends the named messages
// "OnAnimatorSprite" (const Sprite*) and "OnAnimatorColor" (Color) to its entity instead.
#include "platform/anim/AnimatorController.h"
#include "platform/scene/Component.h"
#include "platform/scene/FieldTypes.h"

#include <string>
#include <string_view>
#include <vector>

namespace halvik {

class SpriteRenderer;

class Animator : public Component {
 public:
  enum class UpdateMode { Normal, UnscaledTime };

  static void Fields(FieldTable<Animator>& t);

  AnimatorControllerPtr controller;
  float speed = 1;  // playback rate of every state
  UpdateMode updateMode = UpdateMode::Normal;
  bool keepStateOnDisable = false;  // a disabled animator otherwise returns to its entry state

  // Parameters by name. A name the machine does not have, or of another type, is logged once
  // and ignored; getters then give false or 0.
  void SetBool(std::string_view name, bool value);
  void SetFloat(std::string_view name, float value);
  void SetInteger(std::string_view name, int value);
  void SetTrigger(std::string_view name);
  void ResetTrigger(std::string_view name);
  bool GetBool(std::string_view name) const;
  float GetFloat(std::string_view name) const;
  int GetInteger(std::string_view name) const;
  bool IsTriggerSet(std::string_view name) const;
  bool HasParameter(std::string_view name) const;

  // Jumps to a state at once (at a normalised time); an unknown name is logged and ignored.
  void Play(std::string_view stateName, float normalizedTime = 0);
  // Parameters to their defaults and the machine to its entry state.
  void Rebind();

  const std::string& currentStateName() const;  // "" with no controller
  bool IsInState(std::string_view stateName) const { return currentStateName() == stateName; }
  float normalizedTime() const;  // 0 at the state's start, 1 at its end, more after loops
  int currentFrame() const;      // index into the state's frames, -1 for a state without any

  // Engine side: advances by this many seconds (before speed) and applies the frame.
  void Advance(float seconds);
  static void AdvanceAll();

  void Awake() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  struct Value {
    bool b = false;
    float f = 0;
    int i = 0;
  };
  bool Ready() const;
  int Param(std::string_view name, AnimatorController::Parameter::Type type, const char* op) const;
  void EnsureInitialised();
  void Enter(int state, float time);
  bool Holds(const AnimatorController::Transition& t) const;
  void Apply();
  void FireEvents(long long fromFrame, long long toFrame);
  SpriteRenderer* Target();

  AnimatorControllerPtr bound_;  // the controller the values below belong to
  std::vector<Value> values_;
  int state_ = -1;
  float time_ = 0;  // seconds into the current state, speed applied
  const Sprite* shownSprite_ = nullptr;
  int shownColorState_ = -2;
  bool colorApplied_ = false;  // the renderer shows a state's colour, not its own
  bool baseColorKnown_ = false;
  Color baseColor_;
};

HALVIK_ENUM_NAMES(Animator::UpdateMode, "Normal", "UnscaledTime");

}  // namespace halvik
