/*
 * Runs the state machine of each live animator and shows the result on its entity. One Late hook
 * calls AdvanceAll, which gives each enabled animator its time step; Advance moves the clock,
 * fires the events of the frames passed, takes at most one transition and applies sprite and
 * colour. The controller field may be swapped at any time, so binding is lazy: state and parameter
 * values belong to bound_, and Ready is false until the two agree. Event handlers run in the
 * middle of this and may change state or controller.
 */
#include "platform/anim/Animator.h"

#include "platform/core/Log.h"
#include "platform/core/ResetHooks.h"
#include "platform/core/Time.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Entity.h"
#include "platform/scene/FieldTable.h"

#include <cmath>
#include <set>

namespace halvik {
namespace {

using Type = AnimatorController::Parameter::Type;
using Op = AnimatorController::Condition::Op;

struct Animators {
  std::vector<Animator*> live;  // awoken and not destroyed, creation order
  bool hookInstalled = false;
  std::set<std::string> warned;  // "file|name" logged once
};
Animators& A() {
  static Animators a;
  return a;
}
// Engine::Reset drops the hooks; the next animator installs its own again.
const bool resetRegistered = RegisterReset([] {
  A().hookInstalled = false;
  A().live.clear();
  A().warned.clear();
});
// One hook serves every animator; a second would advance them all twice a frame.
void EnsureHook() {
  if (A().hookInstalled) return;
  A().hookInstalled = true;
  Engine::AddHook(Engine::Phase::Late, [] { Animator::AdvanceAll(); });
}

const char* ParamTypeName(Type t) {
  switch (t) {
    case Type::Bool: return "bool";
    case Type::Float: return "float";
    case Type::Int: return "int";
    case Type::Trigger: return "trigger";
  }
  return "?";
}

// Frame count along a state's time; a hair of slack so 6 frames of 1/60 s make 0.1 s.
long long AbsoluteFrame(float seconds, float fps) { return (long long)std::floor(seconds * fps + 1e-3f); }

}  // namespace

void Animator::Fields(FieldTable<Animator>& t) {
  t.Add("controller", &Animator::controller);    // name of a file in assets/anims/, "Goblin"
  t.Add("speed", &Animator::speed);              // playback rate, default 1
  t.Add("updateMode", &Animator::updateMode);    // "Normal" (scaled time) or "UnscaledTime"
  t.Add("keepStateOnDisable", &Animator::keepStateOnDisable);  // default false
}

// Guards the use of state_ as an index: after the controller is swapped, the old index must not
// reach into the new states.
bool Animator::Ready() const { return bound_ && bound_ == controller && state_ >= 0; }

// Binds to the controller field if it changed and starts at the entry state. With a null
// controller state_ stays -1.
void Animator::EnsureInitialised() {
  if (bound_ == controller) return;
  bound_ = controller;
  state_ = -1;
  if (!bound_) return;
  Rebind();
}

void Animator::Rebind() {
  if (!bound_) return;
  values_.assign(bound_->parameters.size(), Value{});
  for (size_t i = 0; i < values_.size(); ++i) {
    const auto& p = bound_->parameters[i];
    values_[i] = {p.defaultBool, p.defaultFloat, p.defaultInt};
  }
  state_ = bound_->entry;
  time_ = 0;
  // Values that match no sprite or state make the next Apply write the look again. The colour
  // fields are kept, since Apply needs them to undo a tint left by the previous state.
  shownSprite_ = nullptr;
  shownColorState_ = -2;
}

void Animator::Awake() {
  EnsureHook();
  A().live.push_back(this);
  EnsureInitialised();
  Apply();
}

// The look follows at the next advance: a disabled entity may be on its way out.
void Animator::OnDisable() {
  if (!keepStateOnDisable) {
    EnsureInitialised();
    Rebind();
  }
}

void Animator::OnDestroy() { std::erase(A().live, this); }

// Gives the index of the parameter with that name and type, or -1. The const_cast lets a getter
// bind a newly set controller before it reads.
int Animator::Param(std::string_view name, Type type, const char* op) const {
  const_cast<Animator*>(this)->EnsureInitialised();
  if (!bound_) return -1;
  int p = bound_->FindParameter(name);
  if (p >= 0 && bound_->parameters[size_t(p)].type == type) return p;
  // The operation is part of the key, so a wrong name is logged once for SetBool and once more for
  // GetBool, however many animators share the file.
  std::string key = bound_->file + "|" + std::string(name) + "|" + op;
  if (A().warned.insert(key).second) {
    if (p < 0)
      Log::Warningf("Animator on \"{}\": {}: no parameter \"{}\" ({})", entity().name, op, name, bound_->file);
    else
      Log::Warningf("Animator on \"{}\": {}: parameter \"{}\" is a {} ({})", entity().name, op, name,
                    ParamTypeName(bound_->parameters[size_t(p)].type), bound_->file);
  }
  return -1;
}

void Animator::SetBool(std::string_view name, bool value) {
  if (int p = Param(name, Type::Bool, "SetBool"); p >= 0) values_[size_t(p)].b = value;
}
void Animator::SetFloat(std::string_view name, float value) {
  if (int p = Param(name, Type::Float, "SetFloat"); p >= 0) values_[size_t(p)].f = value;
}
void Animator::SetInteger(std::string_view name, int value) {
  if (int p = Param(name, Type::Int, "SetInteger"); p >= 0) values_[size_t(p)].i = value;
}
// A trigger lives in the bool and stays set until a transition that tests it fires, ResetTrigger
// clears it or Rebind restores the defaults.
void Animator::SetTrigger(std::string_view name) {
  if (int p = Param(name, Type::Trigger, "SetTrigger"); p >= 0) values_[size_t(p)].b = true;
}
void Animator::ResetTrigger(std::string_view name) {
  if (int p = Param(name, Type::Trigger, "ResetTrigger"); p >= 0) values_[size_t(p)].b = false;
}
bool Animator::GetBool(std::string_view name) const {
  int p = Param(name, Type::Bool, "GetBool");
  return p >= 0 && values_[size_t(p)].b;
}
float Animator::GetFloat(std::string_view name) const {
  int p = Param(name, Type::Float, "GetFloat");
  return p >= 0 ? values_[size_t(p)].f : 0.0f;
}
int Animator::GetInteger(std::string_view name) const {
  int p = Param(name, Type::Int, "GetInteger");
  return p >= 0 ? values_[size_t(p)].i : 0;
}
bool Animator::IsTriggerSet(std::string_view name) const {
  int p = Param(name, Type::Trigger, "IsTriggerSet");
  return p >= 0 && values_[size_t(p)].b;
}
bool Animator::HasParameter(std::string_view name) const {
  const_cast<Animator*>(this)->EnsureInitialised();
  return bound_ && bound_->FindParameter(name) >= 0;
}

void Animator::Play(std::string_view stateName, float normalizedTime) {
  EnsureInitialised();
  if (!bound_) {
    Log::Warningf("Animator on \"{}\": Play(\"{}\") with no state machine", entity().name, stateName);
    return;
  }
  int s = bound_->FindState(stateName);
  if (s < 0) {
    Log::Warningf("Animator on \"{}\": Play: no state \"{}\" ({})", entity().name, stateName, bound_->file);
    return;
  }
  Enter(s, std::max(normalizedTime, 0.0f) * bound_->states[size_t(s)].length());
  Apply();
}

const std::string& Animator::currentStateName() const {
  static const std::string none;
  const_cast<Animator*>(this)->EnsureInitialised();
  return Ready() ? bound_->states[size_t(state_)].name : none;
}

float Animator::normalizedTime() const {
  if (!Ready()) return 0;
  float length = bound_->states[size_t(state_)].length();
  return length > 0 ? time_ / length : 0;
}

int Animator::currentFrame() const {
  if (!Ready()) return -1;
  const auto& s = bound_->states[size_t(state_)];
  if (s.frames.empty()) return -1;
  long long n = (long long)s.frames.size();
  long long f = AbsoluteFrame(time_, s.fps);
  // With 6 frames, absolute frame 8 shows frame 2 in a looping state and frame 5, the last, in one
  // that does not loop.
  return int(s.loop ? f % n : std::min(f, n - 1));
}

void Animator::Enter(int state, float time) {
  state_ = state;
  time_ = time;
  long long f = AbsoluteFrame(time_, bound_->states[size_t(state)].fps);
  // The range leaves out its start, so this fires just the events of the frame the state begins
  // on.
  FireEvents(f - 1, f);
}

bool Animator::Holds(const AnimatorController::Transition& t) const {
  // Without this an "Any" transition whose bool stays true would restart its own state at every
  // advance.
  if (t.from == AnimatorController::kAny && t.to == state_ && !t.canTransitionToSelf) return false;
  if (t.exitTime && normalizedTime() + 1e-4f < *t.exitTime) return false;  // float slack of summed frame times
  for (const auto& c : t.conditions) {
    const Value& v = values_[size_t(c.parameter)];
    bool isInt = bound_->parameters[size_t(c.parameter)].type == Type::Int;
    float x = isInt ? float(v.i) : v.f;
    bool ok = false;
    switch (c.op) {
      case Op::IsTrue: ok = v.b; break;
      case Op::IsFalse: ok = !v.b; break;
      case Op::TriggerSet: ok = v.b; break;
      case Op::Greater: ok = x > c.value; break;
      case Op::Less: ok = x < c.value; break;
      case Op::Equals: ok = v.i == int(c.value); break;
      case Op::NotEquals: ok = v.i != int(c.value); break;
    }
    if (!ok) return false;
  }
  return true;
}

// Fires the events of the frames after fromFrame up to toFrame, both counted without wrapping. In
// a looping state of 4 frames, going from 2 to 9 starts at 6 and fires frames 2, 3, 0 and 1 once
// each.
void Animator::FireEvents(long long fromFrame, long long toFrame) {
  const auto& s = bound_->states[size_t(state_)];
  if (s.events.empty() || toFrame <= fromFrame) return;
  long long n = std::max<long long>((long long)s.frames.size(), 1);
  // A long step fires each crossed frame's events once, at most one loop's worth.
  long long first = std::max(fromFrame + 1, toFrame - n + 1);
  int state = state_;
  AnimatorControllerPtr keep = bound_;  // `s` stays valid whatever a handler does
  for (long long f = first; f <= toFrame; ++f) {
    if (!s.loop && f >= n) break;
    int frame = int(f % n);
    for (const auto& e : s.events)
      if (e.frame == frame) {
        entity().SendMessage(e.message, e.arg ? *e.arg : MessageArg{});
        if (state_ != state || bound_ != keep) return;  // a handler moved the machine on
      }
  }
}

void Animator::Advance(float seconds) {
  EnsureInitialised();
  if (!Ready()) return;
  {
    const auto& s = bound_->states[size_t(state_)];
    float before = time_;
    time_ += seconds * speed * s.speed;
    if (!s.events.empty()) FireEvents(AbsoluteFrame(before, s.fps), AbsoluteFrame(time_, s.fps));
    // A handler may have set another controller; the next advance binds it.
    if (!Ready()) return;
  }
  // The first transition in the list that holds wins. The new state begins at 0, so time past the
  // old state's end is not carried over.
  auto tryList = [&](bool any) {
    for (const auto& t : bound_->transitions) {
      if ((t.from == AnimatorController::kAny) != any || (!any && t.from != state_)) continue;
      if (!Holds(t)) continue;
      // Triggers are cleared before Enter, so one that an event handler sets again during Enter is
      // kept for the next advance.
      for (const auto& c : t.conditions)
        if (c.op == Op::TriggerSet) values_[size_t(c.parameter)].b = false;
      Enter(t.to, 0);
      return true;
    }
    return false;
  };
  if (!tryList(true)) tryList(false);
  Apply();
}

void Animator::AdvanceAll() {
  // Handles, not pointers: a frame event may destroy an animator at once.
  std::vector<Ref<Animator>> animators(A().live.begin(), A().live.end());
  // An animator awoken by an event during this loop is not in the copy, so it first advances on
  // the next call.
  for (const Ref<Animator>& ref : animators) {
    Animator* a = ref.get();
    if (!a || a->destroyRequested() || !a->isActiveAndEnabled()) continue;
    a->Advance(a->updateMode == UpdateMode::UnscaledTime ? Time::unscaledDeltaTime : Time::deltaTime);
  }
}

SpriteRenderer* Animator::Target() { return GetComponent<SpriteRenderer>(); }

void Animator::Apply() {
  if (!Ready()) return;
  const auto& s = bound_->states[size_t(state_)];
  SpriteRenderer* renderer = Target();
  int frame = currentFrame();
  if (frame >= 0) {
    const Sprite* sprite = s.frames[size_t(frame)].Resolve();
    if (sprite && sprite != shownSprite_) {
      shownSprite_ = sprite;
      if (renderer) renderer->sprite = sprite;
      else entity().SendMessage("OnAnimatorSprite", MessageArg(sprite));
    }
  }
  // Colour is written once per state change, so other code may alter it while the state lasts.
  if (shownColorState_ != state_) {
    shownColorState_ = state_;
    std::optional<Color> color = s.color;
    // The renderer's own colour must be saved before the first tint overwrites it.
    if (color && !baseColorKnown_ && renderer) {
      baseColor_ = renderer->color;
      baseColorKnown_ = true;
    }
    // A state without a colour undoes an earlier tint. With no renderer the own colour is unknown
    // here, so white is sent, which UIAnimatorTarget multiplies into the Image's colour.
    if (!color && colorApplied_) color = baseColorKnown_ ? baseColor_ : Color::White();
    if (color) {
      colorApplied_ = s.color.has_value();
      if (renderer) renderer->color = *color;
      else entity().SendMessage("OnAnimatorColor", MessageArg(*color));
    }
  }
}

}  // namespace halvik
