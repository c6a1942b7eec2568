/*
 * Runs coroutines as tasks owned by components. Start resumes a new task at once; when it awaits,
 * RegisterWait files it in the frame, fixed or end-of-frame list, and the matching Resume function
 * continues it when due. Destruction has two steps: DestroyFrame frees the coroutine and marks the
 * task dead, while its record stays until Purge because the lists hold raw pointers to it.
 */
#include "platform/scene/Routine.h"

#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/scene/Component.h"

#include <algorithm>
#include <exception>
#include <memory>
#include <unordered_map>
#include <vector>

namespace halvik {
namespace detail {

// root is the outermost coroutine, the one destroyed with the task; leaf is the one to resume,
// which differs from root while a nested routine is waiting.
struct Task {
  uint32_t id = 0;
  std::coroutine_handle<> root;
  std::coroutine_handle<> leaf;
  Component* host = nullptr;
  WaitKind kind = WaitKind::NextFrame;
  float until = 0;
  int frame = 0;
  std::function<bool()> pred;
  bool running = false;
  bool finished = false;
  bool dead = false;  // frame destroyed; the record goes at the next purge
};

namespace {

struct Scheduler {
  std::unordered_map<uint32_t, std::unique_ptr<Task>> tasks;
  std::vector<Task*> frameWaits, fixedWaits, endWaits;
  uint32_t nextId = 1;
  Task* current = nullptr;
  bool anyDead = false;
};

Scheduler& S() {
  static Scheduler s;
  return s;
}

// Marks the task dead and empties root before destroying the frame, because destructors of the
// coroutine's locals may stop this same task again.
void DestroyFrame(Task* t) {
  if (t->dead) return;
  t->dead = true;
  S().anyDead = true;
  if (t->host) std::erase(t->host->routines_, t->id);
  auto root = std::exchange(t->root, {});
  t->pred = nullptr;
  if (root) root.destroy();
}

void Resume(Task* t) {
  Scheduler& s = S();
  // Saved and restored because a routine may start another one, which runs inside this call.
  Task* previous = s.current;
  s.current = t;
  t->running = true;
  t->leaf.resume();
  t->running = false;
  s.current = previous;
  if (t->finished) DestroyFrame(t);
}

void Kill(Task* t) {
  if (t->dead) return;
  if (t->running) {
    // Stopped from inside itself: the frame goes once it suspends.
    t->finished = true;
    if (t->host) std::erase(t->host->routines_, t->id);
    t->host = nullptr;
    return;
  }
  DestroyFrame(t);
}

bool Due(Task* t) {
  switch (t->kind) {
    case WaitKind::NextFrame: return true;
    case WaitKind::Seconds: return Time::time >= t->until;
    case WaitKind::Realtime: return Time::realtimeSinceStartup >= t->until;
    case WaitKind::Until: return t->pred();
    case WaitKind::While: return !t->pred();
    default: return true;
  }
}

// Works on a swapped-out list, so resumed tasks can register new waits without disturbing the
// loop. If A and B wait, A resumes and waits again, and B is not due, the list ends as B, A.
template <class Pred>
void ResumeList(std::vector<Task*>& list, Pred ready) {
  std::vector<Task*> waiting;
  waiting.swap(list);
  std::vector<Task*> keep;
  for (Task* t : waiting) {
    // An earlier task in this pass may have stopped this one.
    if (t->dead || t->finished) continue;
    if (ready(t))
      Resume(t);
    else
      keep.push_back(t);
  }
  // Waits registered while resuming were appended to `list`; keep the older ones first.
  keep.insert(keep.end(), list.begin(), list.end());
  list.swap(keep);
}

}  // namespace

Task* CurrentTask() { return S().current; }

void SetLeaf(Task* task, std::coroutine_handle<> h) {
  if (task) task->leaf = h;
}

void FinishTask(Task* task) {
  if (task) task->finished = true;
}

void ReportRoutineException() {
  try {
    throw;
  } catch (const std::exception& e) {
    Log::Errorf("A routine stopped with an error: {}", e.what());
  } catch (...) {
    Log::Error("A routine stopped with an unknown error");
  }
}

// Works on the current task, so it is valid only while Resume is running one. With Time::time at
// 2.0, a wait of 0.5 seconds sets until to 2.5.
void RegisterWait(std::coroutine_handle<> h, WaitKind kind, float seconds, std::function<bool()> pred) {
  Scheduler& s = S();
  Task* t = s.current;
  if (!t) {
    Log::Error("A wait was awaited outside a routine; it never resumes");
    return;
  }
  t->leaf = h;
  t->kind = kind;
  t->frame = Time::frameCount;
  t->pred = std::move(pred);
  if (kind == WaitKind::Seconds) t->until = Time::time + seconds;
  if (kind == WaitKind::Realtime) t->until = Time::realtimeSinceStartup + seconds;
  switch (kind) {
    case WaitKind::FixedUpdate: s.fixedWaits.push_back(t); break;
    case WaitKind::EndOfFrame: s.endWaits.push_back(t); break;
    default: s.frameWaits.push_back(t); break;
  }
}

}  // namespace detail

namespace routines {
using detail::S;
using detail::Task;

RoutineHandle Start(Component& host, Routine routine) {
  if (!routine) return {};
  auto& s = S();
  auto task = std::make_unique<Task>();
  Task* t = task.get();
  t->id = s.nextId++;
  t->root = routine.release();
  t->leaf = t->root;
  t->host = &host;
  s.tasks.emplace(t->id, std::move(task));
  // Recorded before the first resume: a routine that ends without waiting is destroyed inside
  // Resume, which removes this id again.
  host.routines_.push_back(t->id);
  RoutineHandle handle{t->id};
  detail::Resume(t);
  return handle;
}

void Stop(RoutineHandle handle) {
  auto& s = S();
  auto it = s.tasks.find(handle.id);
  if (it != s.tasks.end()) detail::Kill(it->second.get());
}

void StopAll(Component& host) {
  // A copy, since Stop erases ids from host.routines_ as it goes.
  std::vector<uint32_t> ids = host.routines_;
  for (uint32_t id : ids) Stop({id});
  host.routines_.clear();
}

bool IsRunning(RoutineHandle handle) {
  auto& s = S();
  auto it = s.tasks.find(handle.id);
  return it != s.tasks.end() && !it->second->dead && !it->second->finished;
}

void ResumeFrameWaits() {
  int frame = Time::frameCount;
  // A wait registered in frame 10 is first considered in frame 11, even if its time or condition
  // is already met.
  detail::ResumeList(S().frameWaits, [frame](Task* t) { return t->frame < frame && detail::Due(t); });
}

void ResumeFixedWaits() {
  detail::ResumeList(S().fixedWaits, [](Task*) { return true; });
}

void ResumeEndOfFrameWaits() {
  detail::ResumeList(S().endWaits, [](Task*) { return true; });
}

// Frees dead records after taking them out of the lists. It must not run during a resume pass,
// whose local lists still point to the records.
void Purge() {
  auto& s = S();
  if (!s.anyDead) return;
  s.anyDead = false;
  auto gone = [](Task* t) { return t->dead; };
  std::erase_if(s.frameWaits, gone);
  std::erase_if(s.fixedWaits, gone);
  std::erase_if(s.endWaits, gone);
  std::erase_if(s.tasks, [](const auto& kv) { return kv.second->dead; });
}

size_t Count() {
  size_t n = 0;
  for (const auto& [id, t] : S().tasks)
    if (!t->dead) ++n;
  return n;
}

void Reset() {
  auto& s = S();
  for (auto& [id, t] : s.tasks) {
    // Every frame is destroyed here, including those marked as running, so this must not be called
    // from inside a routine.
    t->running = false;
    detail::DestroyFrame(t.get());
  }
  s.anyDead = true;
  Purge();
  s.tasks.clear();
  s.frameWaits.clear();
  s.fixedWaits.clear();
  s.endWaits.clear();
  s.current = nullptr;
}

}  // namespace routines
}  // namespace halvik
