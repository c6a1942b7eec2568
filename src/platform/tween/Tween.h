#pragma once
// Tweens on an entity: move, rotate, scale and value tweens over a duration with a named
// easing curve, per-step and completion callbacks (as functions or as messages sent by name),
// delays, loops and the choice to ignore the time scale.
//
//   Tween::MoveTo(entity, pos + Vec3(0, 1, 0), 0.5f);                       // default easing
//   Tween::ValueTo(entity, y, -400.0f, 0.25f).IgnoreTimeScale().OnUpdate("SY");
//   Tween::ValueTo(entity, Color(1, 1, 1, 1), Color(1, 1, 1, 0), 1.0f)
//       .OnUpdate("SetColor").OnComplete("DisableMe");
//
// Tweens advance in the engine's tween step (after routines, before LateUpdate), from the
// first frame after they are made; a tween made outside a frame advances in the next one. A
// tween ends without callbacks when its entity is destroyed or deactivated (like routines).
// Starting a move, rotate or scale tween ends the running one of the same kind on that entity
// when it begins (after its delay); value tweens never replace each other.
#include "platform/scene/Entity.h"
#include "platform/scene/Messages.h"
#include "platform/tween/Ease.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace halvik {

enum class LoopType { none, loop, pingPong };
HALVIK_ENUM_NAMES(LoopType, "none", "loop", "pingPong");

// Values the value tween can interpolate: numbers, glm vectors, and colour-like types with
// r, g, b, a members. Not clamped, so overshooting curves overshoot the values too.
template <class T>
T TweenLerp(const T& a, const T& b, float t) {
  if constexpr (requires(T x) { x.r; x.g; x.b; x.a; }) {
    T out = a;
    out.r = a.r + (b.r - a.r) * t;
    out.g = a.g + (b.g - a.g) * t;
    out.b = a.b + (b.b - a.b) * t;
    out.a = a.a + (b.a - a.a) * t;
    return out;
  } else {
    return T(a + (b - a) * t);
  }
}

namespace detail {
enum class TweenKind { Move, MoveLocal, Rotate, RotateLocal, Scale, Value };
}

// A started tween. Setters apply to a tween still running; on an ended tween they do nothing.
class TweenHandle {
 public:
  TweenHandle() = default;
  explicit TweenHandle(uint32_t id) : id_(id) {}

  TweenHandle& SetEase(EaseType ease);
  TweenHandle& SetEase(std::string_view name);  // an unknown name logs and keeps the curve
  TweenHandle& SetDelay(float seconds);
  // `cycles` runs in all (-1: for ever); pingPong runs every second cycle backwards.
  TweenHandle& SetLoops(int cycles, LoopType type = LoopType::loop);
  TweenHandle& IgnoreTimeScale(bool ignore = true);  // advance on real (unscaled) time
  // Called each step with the linear progress of the cycle, 0..1.
  TweenHandle& OnStep(std::function<void(float progress)> fn);
  // The message `name` sent with each new value (float, Vec3, colour...) to `target`, by
  // default the tween's own entity.
  TweenHandle& OnUpdate(std::string name, Entity* target = nullptr);
  TweenHandle& OnComplete(std::function<void()> fn);
  TweenHandle& OnComplete(std::string name, Entity* target = nullptr, MessageArg arg = {});

  bool IsActive() const;  // running or waiting for its delay
  // Ends it now; with `complete`, it first jumps to its end value and calls its completion.
  void Kill(bool complete = false);
  uint32_t id() const { return id_; }
  explicit operator bool() const { return IsActive(); }

 private:
  uint32_t id_ = 0;
};

class Tween {
 public:
  static TweenHandle MoveTo(Entity* entity, const Vec3& worldPosition, float seconds);
  static TweenHandle MoveLocalTo(Entity* entity, const Vec3& localPosition, float seconds);
  static TweenHandle MoveBy(Entity* entity, const Vec3& worldDelta, float seconds);
  // Euler degrees; each angle turns the short way round.
  static TweenHandle RotateTo(Entity* entity, const Vec3& worldEulerDegrees, float seconds);
  static TweenHandle RotateLocalTo(Entity* entity, const Vec3& localEulerDegrees, float seconds);
  static TweenHandle RotateBy(Entity* entity, const Vec3& localEulerDegrees, float seconds);
  static TweenHandle ScaleTo(Entity* entity, const Vec3& localScale, float seconds);

  // From `from` to `to`; each new value goes to `onUpdate` and to the OnUpdate message.
  template <class T>
  static TweenHandle ValueTo(Entity* entity, T from, T to, float seconds,
                             std::function<void(const T&)> onUpdate = {}) {
    return Make(entity, seconds, detail::TweenKind::Value, {},
                [from, to, onUpdate = std::move(onUpdate)](Entity&, float f) -> MessageArg {
                  T v = TweenLerp(from, to, f);
                  if (onUpdate) onUpdate(v);
                  return MessageArg(v);
                });
  }

  // Ends every tween of the entity at once, without callbacks.
  static void Stop(Entity* entity);
  static void StopAll();
  static int Count(const Entity* entity);  // tweens running or waiting on the entity
  static int Count();                      // all tweens
  static bool IsTweening(const Entity* entity) { return Count(entity) > 0; }

  // The engine's tween step; installed on first use.
  static void Update();

 private:
  using BeginFn = std::function<void(Entity&)>;
  using StepFn = std::function<MessageArg(Entity&, float eased)>;
  static TweenHandle Make(Entity* entity, float seconds, detail::TweenKind kind, BeginFn begin, StepFn step);
};

}  // namespace halvik
