#pragma once
// Routines: C++20 coroutines hosted by a component. A routine runs at once up to its first
// wait; `co_await` on another routine starts that one at once and resumes the caller when it
// ends. A routine ends when its host entity is deactivated or destroyed.
//
//   Routine Blink() {
//     for (int i = 0; i < 3; ++i) { Hide(); co_await WaitForSeconds(0.1f); Show(); co_await NextFrame(); }
//   }
//   StartRoutine(Blink());
#include "platform/scene/Coroutine.h"
#include <cstdint>
#include <functional>
#include <utility>

namespace halvik {

class Component;

namespace detail {
struct Task;
enum class WaitKind { NextFrame, EndOfFrame, FixedUpdate, Seconds, Realtime, Until, While };
void RegisterWait(std::coroutine_handle<> h, WaitKind kind, float seconds, std::function<bool()> pred);
Task* CurrentTask();
void SetLeaf(Task* task, std::coroutine_handle<> h);
void FinishTask(Task* task);
void ReportRoutineException();
}  // namespace detail

class [[nodiscard]] Routine {
 public:
  struct promise_type {
    std::coroutine_handle<> continuation;
    Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    struct FinalAwaiter {
      bool await_ready() noexcept { return false; }
      std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> h) noexcept {
        detail::Task* task = detail::CurrentTask();
        if (auto next = h.promise().continuation) {
          detail::SetLeaf(task, next);
          return next;
        }
        detail::FinishTask(task);
        return std::noop_coroutine();
      }
      void await_resume() noexcept {}
    };
    FinalAwaiter final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { detail::ReportRoutineException(); }
  };

  Routine() = default;
  Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
  Routine& operator=(Routine&& other) noexcept {
    if (this != &other) {
      if (handle_) handle_.destroy();
      handle_ = std::exchange(other.handle_, {});
    }
    return *this;
  }
  ~Routine() {
    if (handle_) handle_.destroy();
  }

  // Awaiting a routine runs it at once; the caller resumes when it ends.
  bool await_ready() const noexcept { return !handle_ || handle_.done(); }
  std::coroutine_handle<> await_suspend(std::coroutine_handle<> caller) noexcept {
    handle_.promise().continuation = caller;
    detail::SetLeaf(detail::CurrentTask(), handle_);
    return handle_;
  }
  void await_resume() const noexcept {}

  std::coroutine_handle<promise_type> release() { return std::exchange(handle_, {}); }
  explicit operator bool() const { return bool(handle_); }

 private:
  explicit Routine(std::coroutine_handle<promise_type> h) : handle_(h) {}
  std::coroutine_handle<promise_type> handle_;
};

// Identifies a started routine, to stop it early.
struct RoutineHandle {
  uint32_t id = 0;
  explicit operator bool() const { return id != 0; }
};

struct WaitAwaiter {
  detail::WaitKind kind;
  float seconds = 0;
  std::function<bool()> pred;
  bool await_ready() const noexcept { return false; }
  void await_suspend(std::coroutine_handle<> h) { detail::RegisterWait(h, kind, seconds, std::move(pred)); }
  void await_resume() const noexcept {}
};

// Resumes after every Update of the next frame.
inline WaitAwaiter NextFrame() { return {detail::WaitKind::NextFrame, 0, {}}; }
// Resumes after this frame is rendered.
inline WaitAwaiter WaitForEndOfFrame() { return {detail::WaitKind::EndOfFrame, 0, {}}; }
// Resumes after the next physics step and its callbacks.
inline WaitAwaiter WaitForFixedUpdate() { return {detail::WaitKind::FixedUpdate, 0, {}}; }
// Scaled seconds: stops with the time scale.
inline WaitAwaiter WaitForSeconds(float seconds) { return {detail::WaitKind::Seconds, seconds, {}}; }
// Real seconds: ignores the time scale.
inline WaitAwaiter WaitForSecondsRealtime(float seconds) { return {detail::WaitKind::Realtime, seconds, {}}; }
inline WaitAwaiter WaitUntil(std::function<bool()> pred) { return {detail::WaitKind::Until, 0, std::move(pred)}; }
inline WaitAwaiter WaitWhile(std::function<bool()> pred) { return {detail::WaitKind::While, 0, std::move(pred)}; }

// The scheduler, driven by the engine loop.
namespace routines {
RoutineHandle Start(Component& host, Routine routine);
void Stop(RoutineHandle handle);
void StopAll(Component& host);
bool IsRunning(RoutineHandle handle);
void ResumeFrameWaits();     // next frame, seconds, real seconds, conditions
void ResumeFixedWaits();     // after a physics step
void ResumeEndOfFrameWaits();
void Purge();                // frees finished routines; end of frame
size_t Count();              // routines alive
void Reset();                // ends every routine
}  // namespace routines

}  // namespace halvik
