#pragma once
// A wait on real time that ignores the time scale, so it runs on while a choice has slowed
// the game almost to a stop.   co_await WaitForSecondsNoTimeScale(0.05f);
#include "platform/core/Time.h"
#include "platform/scene/Routine.h"

namespace halvik {

class WaitForSecondsNoTimeScale {
 public:
  explicit WaitForSecondsNoTimeScale(float t) : time(t), startTime(Time::realtimeSinceStartup) {}

  // True while the real time since start-up is not past startTime + time.
  bool keepWaiting() const { return Time::realtimeSinceStartup <= startTime + time; }

  // Awaited, it resumes on the first frame whose clock has passed the end.
  bool await_ready() const noexcept { return false; }
  void await_suspend(std::coroutine_handle<> h) {
    float end = startTime + time;
    wait_ = WaitWhile([end] { return Time::realtimeSinceStartup <= end; });
    wait_.await_suspend(h);
  }
  void await_resume() const noexcept {}

 private:
  float time;
  float startTime;
  WaitAwaiter wait_;
};

}  // namespace halvik
