#pragma once
// The easing curves tweens and camera moves name in data. Every curve runs from exactly 0 at
// t = 0 to exactly 1 at t = 1 (punch returns to 0: it shakes towards the target and back).
#include "platform/scene/FieldTypes.h"

#include <string_view>

namespace halvik {

// Values 0 to 32 in this order; data and event files store the member name.
enum class EaseType {
  easeInQuad, easeOutQuad, easeInOutQuad,
  easeInCubic, easeOutCubic, easeInOutCubic,
  easeInQuart, easeOutQuart, easeInOutQuart,
  easeInQuint, easeOutQuint, easeInOutQuint,
  easeInSine, easeOutSine, easeInOutSine,
  easeInExpo, easeOutExpo, easeInOutExpo,
  easeInCirc, easeOutCirc, easeInOutCirc,
  linear, spring,
  easeInBounce, easeOutBounce, easeInOutBounce,
  easeInBack, easeOutBack, easeInOutBack,
  easeInElastic, easeOutElastic, easeInOutElastic,
  punch,
};

HALVIK_ENUM_NAMES(EaseType, "easeInQuad", "easeOutQuad", "easeInOutQuad", "easeInCubic", "easeOutCubic",
                  "easeInOutCubic", "easeInQuart", "easeOutQuart", "easeInOutQuart", "easeInQuint", "easeOutQuint",
                  "easeInOutQuint", "easeInSine", "easeOutSine", "easeInOutSine", "easeInExpo", "easeOutExpo",
                  "easeInOutExpo", "easeInCirc", "easeOutCirc", "easeInOutCirc", "linear", "spring", "easeInBounce",
                  "easeOutBounce", "easeInOutBounce", "easeInBack", "easeOutBack", "easeInOutBack", "easeInElastic",
                  "easeOutElastic", "easeInOutElastic", "punch");

class Ease {
 public:
  // The curve tweens use when the caller names none: a quick start that settles softly.
  static constexpr EaseType kDefault = EaseType::easeOutExpo;
  static constexpr int kCount = 33;

  // The eased fraction for a linear fraction t; t is clamped to 0..1. Back, elastic and
  // spring curves overshoot 0..1 in between.
  static float Evaluate(EaseType ease, float t);
  // By member name; false (and `out` untouched) for an unknown name.
  static bool FromName(std::string_view name, EaseType& out) { return EnumFromName(name, out); }
  static std::string_view Name(EaseType ease) { return EnumName(ease); }
};

}  // namespace halvik
