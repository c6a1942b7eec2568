/*
 * Turns a linear fraction into an eased one. The entry point settles both ends of the range
 * itself, then hands what lies between 0 and 1 either to a tweeny curve through a small adapter or
 * to one of two formulas written out here. Nothing is stored between calls.
 */
#include "platform/tween/Ease.h"

#include <tweeny/easing.h>

#include <algorithm>
#include <cmath>

namespace halvik {
namespace {

using E = tweeny::easing;
constexpr float kPi = 3.14159265358979f;

// tweeny's curves are evaluated on 0..1; callers interpolate their own values with the
// fraction (tweeny's bounce-in misbehaves for a start other than 0).
template <class Curve>
float Run(const Curve& curve, float t) {
  // With start 0 and end 1 the result is a bare fraction that callers can scale.
  return curve.template run<float>(t, 0.0f, 1.0f);
}

// Overshoots past the target and wobbles into it.
float Spring(float t) {
  // At t = 0.5 the sine term lifts t to about 0.66 and the last factor, 1.6, takes that to about
  // 1.05, already past the target. A t above 1 would raise a negative base to a fractional power
  // and give NaN, so Evaluate's range check must come first.
  return (std::sin(t * kPi * (0.2f + 2.5f * t * t * t)) * std::pow(1.0f - t, 2.2f) + t) * (1.0f + 1.2f * (1.0f - t));
}

// A damped shake towards the target that comes back to the start.
float Punch(float t) {
  constexpr float period = 0.3f;
  // The sine first peaks at t = 0.075, where the result is about 0.59, then swings below 0. At t =
  // 1 a little under 0.001 would remain, so Evaluate answers 0 there itself.
  return std::pow(2.0f, -10.0f * t) * std::sin(t * 2 * kPi / period);
}

}  // namespace

float Ease::Evaluate(EaseType ease, float t) {
  if (!(t > 0)) return 0;  // also NaN
  if (t >= 1) return ease == EaseType::punch ? 0 : 1;
  switch (ease) {
    case EaseType::easeInQuad: return Run(E::quadraticIn, t);
    case EaseType::easeOutQuad: return Run(E::quadraticOut, t);
    case EaseType::easeInOutQuad: return Run(E::quadraticInOut, t);
    case EaseType::easeInCubic: return Run(E::cubicIn, t);
    case EaseType::easeOutCubic: return Run(E::cubicOut, t);
    case EaseType::easeInOutCubic: return Run(E::cubicInOut, t);
    case EaseType::easeInQuart: return Run(E::quarticIn, t);
    case EaseType::easeOutQuart: return Run(E::quarticOut, t);
    case EaseType::easeInOutQuart: return Run(E::quarticInOut, t);
    case EaseType::easeInQuint: return Run(E::quinticIn, t);
    case EaseType::easeOutQuint: return Run(E::quinticOut, t);
    case EaseType::easeInOutQuint: return Run(E::quinticInOut, t);
    case EaseType::easeInSine: return Run(E::sinusoidalIn, t);
    case EaseType::easeOutSine: return Run(E::sinusoidalOut, t);
    case EaseType::easeInOutSine: return Run(E::sinusoidalInOut, t);
    case EaseType::easeInExpo: return Run(E::exponentialIn, t);
    case EaseType::easeOutExpo: return Run(E::exponentialOut, t);
    case EaseType::easeInOutExpo: return Run(E::exponentialInOut, t);
    case EaseType::easeInCirc: return Run(E::circularIn, t);
    case EaseType::easeOutCirc: return Run(E::circularOut, t);
    case EaseType::easeInOutCirc: return Run(E::circularInOut, t);
    case EaseType::linear: return Run(E::linear, t);
    case EaseType::spring: return Spring(t);
    case EaseType::easeInBounce: return Run(E::bounceIn, t);
    case EaseType::easeOutBounce: return Run(E::bounceOut, t);
    case EaseType::easeInOutBounce: return Run(E::bounceInOut, t);
    case EaseType::easeInBack: return Run(E::backIn, t);
    case EaseType::easeOutBack: return Run(E::backOut, t);
    case EaseType::easeInOutBack: return Run(E::backInOut, t);
    case EaseType::easeInElastic: return Run(E::elasticIn, t);
    case EaseType::easeOutElastic: return Run(E::elasticOut, t);
    case EaseType::easeInOutElastic: return Run(E::elasticInOut, t);
    case EaseType::punch: return Punch(t);
  }
  // Reached only by a value without a case above, which then moves linearly.
  return t;
}

}  // namespace halvik
