#pragma once
// Base of every behaviour. The engine calls the hooks in the frame order of DESIGN.md section 4.
#include "platform/scene/Messages.h"
#include "platform/scene/Object.h"
#include "platform/scene/Routine.h"

#include <string>
#include <string_view>
#include <vector>

namespace halvik {

class Entity;
class Transform;
class Collider2D;
struct Collision2D;

class Component : public Object {
 public:
  Component() = default;
  ~Component() override;

  Entity& entity() const { return *entity_; }
  Transform& transform() const;

  bool enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  bool isActiveAndEnabled() const;

  // Lifecycle hooks.
  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void Update() {}
  virtual void FixedUpdate() {}
  virtual void LateUpdate() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  virtual void OnTriggerEnter2D(Collider2D& /*other*/) {}
  virtual void OnTriggerExit2D(Collider2D& /*other*/) {}
  virtual void OnCollisionEnter2D(const Collision2D& /*collision*/) {}

  // A named message; true when this component has a handler of that name.
  virtual bool HandleMessage(std::string_view name, const MessageArg& arg);

  // Routines hosted here end when the entity is deactivated or destroyed.
  RoutineHandle StartRoutine(Routine routine);
  void StopRoutine(RoutineHandle handle) { routines::Stop(handle); }
  void StopAllRoutines() { routines::StopAll(*this); }

  // Calls the no-argument message handler `name` on this component after scaled seconds.
  void Invoke(std::string name, float delaySeconds);
  void InvokeRepeating(std::string name, float delaySeconds, float repeatSeconds);
  void CancelInvoke();
  void CancelInvoke(std::string_view name);
  bool IsInvoking(std::string_view name) const;

  template <class T>
  T* GetComponent() const;

  // The registered type name, for messages and data ("PlayerMovement").
  std::string_view TypeName() const;

  bool awoken() const { return awoken_; }
  bool started() const { return started_; }
  bool destroyRequested() const { return destroyed_; }

  // Scheduler bookkeeping: ids of routines hosted here.
  std::vector<uint32_t> routines_;

 private:
  friend class Entity;
  friend class Engine;
  friend struct EngineAccess;
  Entity* entity_ = nullptr;
  bool enabled_ = true;
  bool awoken_ = false;
  bool onEnableCalled_ = false;
  bool started_ = false;
  bool destroyed_ = false;  // destroy requested
  bool gone_ = false;       // destroyed; memory freed at the end of the frame
};

}  // namespace halvik

// Entity.h defines GetComponent.
#include "platform/scene/Entity.h"
