/*
 * Keeps tweens in one shared list and moves them forward once per engine step. A handle holds just
 * an id, which is looked up on each use, so a handle that outlives its tween finds nothing. Each
 * step turns elapsed time into progress, progress into an eased fraction, and that into a value
 * which the tween's step function writes to the entity and returns for the update message. Ending
 * a tween merely marks it dead; the entry is freed at the end of Update or by a reset, so
 * callbacks may end tweens while the list is being walked.
 */
#include "platform/tween/Tween.h"

#include "platform/core/Log.h"
#include "platform/core/ResetHooks.h"
#include "platform/core/Time.h"
#include "platform/scene/Engine.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <unordered_map>
#include <vector>

namespace halvik {
namespace {

using detail::TweenKind;

struct Callback {
  std::string message;
  Ref<Entity> target;
  bool hasTarget = false;
  bool reported = false;  // a missing receiver is logged once per tween
};

// begin runs once, after the delay, to read the start value; step writes the value for an eased
// fraction and returns it. duration is the length of one cycle, and cycle counts the finished
// ones.
struct TweenState {
  uint32_t id = 0;
  Ref<Entity> entity;
  std::string entityName;  // for log lines once the entity is gone
  TweenKind kind = TweenKind::Value;
  float duration = 0;
  float delayLeft = 0;
  float elapsed = 0;
  EaseType ease = Ease::kDefault;
  LoopType loopType = LoopType::none;
  int cycles = 1;  // -1 for ever
  int cycle = 0;
  bool ignoreTimeScale = false;
  bool begun = false;
  bool dead = false;
  int bornFrame = 0;  // Time::frameCount when made: a tween made in a frame first moves in the next
  std::function<void(Entity&)> begin;
  std::function<MessageArg(Entity&, float)> step;
  std::vector<std::function<void(float)>> onStep;
  Callback onUpdate;
  std::function<void()> onCompleteFn;
  Callback onComplete;
  MessageArg onCompleteArg;
};

struct Tweens {
  std::vector<std::unique_ptr<TweenState>> list;
  std::unordered_map<uint32_t, TweenState*> byId;
  uint32_t nextId = 1;
  bool installed = false;
  bool updating = false;
};

Tweens& T() {
  static Tweens t;
  return t;
}

// nextId is left alone, so a handle from before the reset can't match a tween made after it.
const bool resetRegistered = RegisterReset([] {
  Tweens& t = T();
  t.list.clear();
  t.byId.clear();
  t.installed = false;  // Engine::Reset removed the hook
  t.updating = false;
});

TweenState* Find(uint32_t id) {
  auto it = T().byId.find(id);
  return it == T().byId.end() || it->second->dead ? nullptr : it->second;
}

void Install() {
  Tweens& t = T();
  if (t.installed) return;
  t.installed = true;
  Engine::AddHook(Engine::Phase::Tweens, [] { Tween::Update(); });
}

// Like Entity::SendMessage, and tells whether anyone received it.
bool Deliver(Entity& e, std::string_view name, const MessageArg& arg) {
  if (!e.activeInHierarchy()) return false;
  // A handler may add or destroy components, so the walk uses a copy of references and checks each
  // one again before the call.
  std::vector<Ref<Component>> snapshot;
  for (auto& c : e.components()) snapshot.emplace_back(c.get());
  // Below, the call stands left of || so that a component still gets the message after an earlier
  // one has handled it.
  bool received = false;
  for (auto& ref : snapshot)
    if (Component* c = ref.get(); c && !c->destroyRequested()) received = c->HandleMessage(name, arg) || received;
  return received;
}

void Call(TweenState& s, Callback& cb, const MessageArg& arg) {
  if (cb.message.empty()) return;
  // A named target that is gone ends the call here instead of falling back to the tween's own
  // entity.
  Entity* target = cb.hasTarget ? cb.target.get() : s.entity.get();
  if (!target) return;
  if (!Deliver(*target, cb.message, arg) && !cb.reported && target->activeInHierarchy()) {
    cb.reported = true;
    Log::Errorf("Tween on {}: no component of {} handles the message {}", s.entityName, target->name, cb.message);
  }
}

void Kill(TweenState& s) { s.dead = true; }

// fmod keeps the sign and leaves less than a full turn, so one correction is enough: 350 becomes
// -10, -200 becomes 160, and exactly 180 or -180 stays.
float Wrap180(float degrees) {
  degrees = std::fmod(degrees, 360.0f);
  if (degrees > 180) degrees -= 360;
  if (degrees < -180) degrees += 360;
  return degrees;
}

constexpr float kEpsilon = 1e-5f;

bool ReplacesSameKind(TweenKind kind) { return kind != TweenKind::Value; }

// Applies the value for the cycle's progress and sends the step callbacks.
void Apply(TweenState& s, Entity& e, float progress) {
  // Odd cycles of a pingPong run from the end back to the start. Only the value is mirrored: the
  // step callbacks get progress as it is, so it rises towards 1 in backward cycles too.
  bool backwards = s.loopType == LoopType::pingPong && s.cycle % 2 == 1;
  float eased = Ease::Evaluate(s.ease, backwards ? 1.0f - progress : progress);
  MessageArg value = s.step(e, eased);
  for (auto& fn : s.onStep) fn(progress);
  Call(s, s.onUpdate, value);
}

void Complete(TweenState& s) {
  // Marked first, so a completion callback already sees the tween as ended, and a Kill from there
  // finds nothing to do.
  s.dead = true;
  if (s.onCompleteFn) s.onCompleteFn();
  Call(s, s.onComplete, s.onCompleteArg);
}

void Begin(TweenState& s, Entity& e) {
  s.begun = true;
  // Tweens still waiting for their delay are spared, as they haven't begun. The older tween ends
  // before s.begin reads the start value, so the new one carries on from wherever the entity was
  // left.
  if (ReplacesSameKind(s.kind))
    for (auto& other : T().list)
      if (other.get() != &s && !other->dead && other->begun && other->kind == s.kind && other->entity.get() == &e)
        Kill(*other);
  if (s.begin) s.begin(e);
}

void Advance(TweenState& s) {
  Entity* e = s.entity.get();
  if (!e || !e->activeInHierarchy()) {
    Kill(s);
    return;
  }
  float dt = s.ignoreTimeScale ? Time::unscaledDeltaTime : Time::deltaTime;
  if (s.delayLeft > 0) {
    s.delayLeft -= dt;
    if (s.delayLeft > kEpsilon) return;
    // The part of the frame left after the delay counts as movement: 0.010 s to wait and a 0.016 s
    // frame give dt = 0.006.
    dt = -s.delayLeft;
    s.delayLeft = 0;
  }
  if (!s.begun) Begin(s, *e);
  s.elapsed += dt;
  float progress = s.duration > 0 ? s.elapsed / s.duration : 1.0f;
  if (progress > 1 - kEpsilon) progress = 1;  // frame times summed in floats fall just short
  Apply(s, *e, progress);
  if (s.dead || progress < 1) return;  // a callback may have killed it
  ++s.cycle;
  if (s.cycles < 0 || s.cycle < s.cycles) {
    // Carries the overrun into the next cycle: 0.55 s elapsed of a 0.5 s cycle leaves 0.05 s.
    s.elapsed = s.duration > 0 ? std::fmod(s.elapsed - s.duration, s.duration) : 0;
    return;
  }
  Complete(s);
}

}  // namespace

// --- handle

TweenHandle& TweenHandle::SetEase(EaseType ease) {
  if (TweenState* s = Find(id_)) s->ease = ease;
  return *this;
}

TweenHandle& TweenHandle::SetEase(std::string_view name) {
  EaseType ease;
  if (Ease::FromName(name, ease)) return SetEase(ease);
  if (TweenState* s = Find(id_))
    Log::Warningf("Tween on {}: no easing curve named \"{}\"; using {}", s->entityName, name, Ease::Name(s->ease));
  return *this;
}

TweenHandle& TweenHandle::SetDelay(float seconds) {
  if (TweenState* s = Find(id_); s && !s->begun) s->delayLeft = std::max(seconds, 0.0f);
  return *this;
}

TweenHandle& TweenHandle::SetLoops(int cycles, LoopType type) {
  if (TweenState* s = Find(id_)) {
    // A negative count means for ever, and 0 is raised to 1, so a tween is set to at least one
    // cycle.
    s->cycles = cycles < 0 ? -1 : std::max(cycles, 1);
    s->loopType = type;
  }
  return *this;
}

TweenHandle& TweenHandle::IgnoreTimeScale(bool ignore) {
  if (TweenState* s = Find(id_)) s->ignoreTimeScale = ignore;
  return *this;
}

TweenHandle& TweenHandle::OnStep(std::function<void(float)> fn) {
  if (TweenState* s = Find(id_); s && fn) s->onStep.push_back(std::move(fn));
  return *this;
}

TweenHandle& TweenHandle::OnUpdate(std::string name, Entity* target) {
  if (TweenState* s = Find(id_)) s->onUpdate = {std::move(name), Ref<Entity>(target), target != nullptr};
  return *this;
}

TweenHandle& TweenHandle::OnComplete(std::function<void()> fn) {
  if (TweenState* s = Find(id_)) s->onCompleteFn = std::move(fn);
  return *this;
}

TweenHandle& TweenHandle::OnComplete(std::string name, Entity* target, MessageArg arg) {
  if (TweenState* s = Find(id_)) {
    s->onComplete = {std::move(name), Ref<Entity>(target), target != nullptr};
    s->onCompleteArg = std::move(arg);
  }
  return *this;
}

bool TweenHandle::IsActive() const { return Find(id_) != nullptr; }

void TweenHandle::Kill(bool complete) {
  TweenState* s = Find(id_);
  if (!s) return;
  Entity* e = s->entity.get();
  if (complete && e) {
    if (!s->begun) Begin(*s, *e);
    // The last cycle decides the end value: with pingPong and 2 cycles, cycle becomes 1, which
    // runs backwards, so progress 1 lands on the start value. An endless tween finishes the cycle
    // it is in.
    s->cycle = s->cycles < 0 ? s->cycle : std::max(s->cycles - 1, 0);
    Apply(*s, *e, 1.0f);
    if (!s->dead) Complete(*s);
  }
  s->dead = true;
}

// --- tweens

TweenHandle Tween::Make(Entity* entity, float seconds, TweenKind kind, BeginFn begin, StepFn step) {
  // The empty handle has id 0, and ids start at 1, so chained setters on it do nothing.
  if (!entity) {
    Log::Error("Tween: no entity to tween");
    return {};
  }
  Install();
  Tweens& t = T();
  auto s = std::make_unique<TweenState>();
  s->id = t.nextId++;
  s->entity = entity;
  s->entityName = entity->name;
  s->kind = kind;
  s->duration = std::max(seconds, 0.0f);
  s->begin = std::move(begin);
  s->step = std::move(step);
  s->bornFrame = Time::frameCount;
  TweenHandle handle(s->id);
  t.byId[s->id] = s.get();
  t.list.push_back(std::move(s));
  return handle;
}

TweenHandle Tween::MoveTo(Entity* entity, const Vec3& target, float seconds) {
  // Shared by both lambdas: begin fills it when the tween starts moving, step reads it. The start
  // position is thus taken after the delay, not when the tween is made.
  auto from = std::make_shared<Vec3>();
  return Make(entity, seconds, TweenKind::Move, [from](Entity& e) { *from = e.transform().position(); },
              [from, target](Entity& e, float f) -> MessageArg {
                Vec3 v = TweenLerp(*from, target, f);
                e.transform().SetPosition(v);
                return v;
              });
}

TweenHandle Tween::MoveLocalTo(Entity* entity, const Vec3& target, float seconds) {
  auto from = std::make_shared<Vec3>();
  return Make(entity, seconds, TweenKind::MoveLocal, [from](Entity& e) { *from = e.transform().localPosition; },
              [from, target](Entity& e, float f) -> MessageArg {
                Vec3 v = TweenLerp(*from, target, f);
                e.transform().localPosition = v;
                return v;
              });
}

// The kind is Move, so this and MoveTo replace each other, and the message carries the position
// reached, not the distance moved.
TweenHandle Tween::MoveBy(Entity* entity, const Vec3& delta, float seconds) {
  auto from = std::make_shared<Vec3>();
  return Make(entity, seconds, TweenKind::Move, [from](Entity& e) { *from = e.transform().position(); },
              [from, delta](Entity& e, float f) -> MessageArg {
                Vec3 v = *from + delta * f;
                e.transform().SetPosition(v);
                return v;
              });
}

namespace {
// The target angles as the nearest equivalent of `from`, so each angle turns the short way.
Vec3 ShortWay(const Vec3& from, const Vec3& to) {
  // From 350 to 10 the difference of -340 wraps to 20, so the end becomes 370 and the turn is 20
  // degrees forward.
  return from + Vec3(Wrap180(to.x - from.x), Wrap180(to.y - from.y), Wrap180(to.z - from.z));
}
}  // namespace

TweenHandle Tween::RotateTo(Entity* entity, const Vec3& target, float seconds) {
  auto ends = std::make_shared<std::pair<Vec3, Vec3>>();
  return Make(entity, seconds, TweenKind::Rotate,
              [ends, target](Entity& e) {
                ends->first = e.transform().eulerAngles();
                ends->second = ShortWay(ends->first, target);
              },
              [ends](Entity& e, float f) -> MessageArg {
                Vec3 v = TweenLerp(ends->first, ends->second, f);
                e.transform().SetEulerAngles(v);
                return v;
              });
}

TweenHandle Tween::RotateLocalTo(Entity* entity, const Vec3& target, float seconds) {
  auto ends = std::make_shared<std::pair<Vec3, Vec3>>();
  return Make(entity, seconds, TweenKind::RotateLocal,
              [ends, target](Entity& e) {
                ends->first = e.transform().localEulerAngles();
                ends->second = ShortWay(ends->first, target);
              },
              [ends](Entity& e, float f) -> MessageArg {
                Vec3 v = TweenLerp(ends->first, ends->second, f);
                e.transform().SetLocalEulerAngles(v);
                return v;
              });
}

TweenHandle Tween::RotateBy(Entity* entity, const Vec3& degrees, float seconds) {
  auto from = std::make_shared<Quat>();
  return Make(entity, seconds, TweenKind::RotateLocal, [from](Entity& e) { *from = e.transform().localRotation; },
              [from, degrees](Entity& e, float f) -> MessageArg {
                // The angles aren't wrapped, so 720 degrees makes two whole turns. Each step
                // builds on the stored start rotation, so rounding errors don't pile up; the
                // message carries the degrees turned so far.
                Vec3 v = degrees * f;
                e.transform().localRotation = *from * QuatFromEuler(v);
                return v;
              });
}

TweenHandle Tween::ScaleTo(Entity* entity, const Vec3& target, float seconds) {
  auto from = std::make_shared<Vec3>();
  return Make(entity, seconds, TweenKind::Scale, [from](Entity& e) { *from = e.transform().localScale; },
              [from, target](Entity& e, float f) -> MessageArg {
                Vec3 v = TweenLerp(*from, target, f);
                e.transform().localScale = v;
                return v;
              });
}

void Tween::Stop(Entity* entity) {
  for (auto& s : T().list)
    if (!s->dead && s->entity.get() == entity) Kill(*s);
}

void Tween::StopAll() {
  for (auto& s : T().list) Kill(*s);
}

int Tween::Count(const Entity* entity) {
  int n = 0;
  for (auto& s : T().list)
    if (!s->dead && s->entity.get() == entity) ++n;
  return n;
}

int Tween::Count() {
  int n = 0;
  for (auto& s : T().list)
    if (!s->dead && s->entity.get()) ++n;
  return n;
}

void Tween::Update() {
  Tweens& t = T();
  // A callback that calls Update gets nothing done; a nested walk would free states the outer one
  // still holds.
  if (t.updating) return;
  t.updating = true;
  // Callbacks may start and end tweens: walk the ones that exist now, by id.
  std::vector<uint32_t> ids;
  ids.reserve(t.list.size());
  for (auto& s : t.list)
    if (!s->dead && s->bornFrame != Time::frameCount) ids.push_back(s->id);
  for (uint32_t id : ids)
    if (TweenState* s = Find(id)) Advance(*s);
  // The map goes first, because its pointers refer to states the list owns.
  for (auto& s : t.list)
    if (s->dead) t.byId.erase(s->id);
  std::erase_if(t.list, [](const std::unique_ptr<TweenState>& s) { return s->dead; });
  t.updating = false;
}

}  // namespace halvik
