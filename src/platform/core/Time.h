#pragma once
// The game's clocks, advanced once a frame by the engine loop.

namespace halvik {

struct Time {
  static constexpr float kFixedStep = 0.02f;     // seconds per physics step
  static constexpr float kMaxDelta = 1.0f / 3.0f;  // a long hitch advances at most this much

  static inline float deltaTime = 0;           // scaled seconds of this frame
  static inline float unscaledDeltaTime = 0;   // real seconds of this frame
  static inline float fixedDeltaTime = kFixedStep;
  static inline float time = 0;                // scaled seconds since start
  static inline float unscaledTime = 0;        // real seconds since start
  static inline float fixedTime = 0;           // scaled seconds of physics stepped
  static inline float realtimeSinceStartup = 0;
  static inline float timeScale = 1;
  static inline int frameCount = 0;
  static inline bool inFixedStep = false;      // deltaTime reads the fixed step inside FixedUpdate

  static void Reset();
};

}  // namespace halvik
