/*
 * Ties a component's enabled flag and routines to the state of its entity. Switching the flag
 * reaches the engine only while the entity is active in its hierarchy, and routines start only
 * then too.
 */
#include "platform/scene/Component.h"

#include "platform/core/Log.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Engine.h"

#include <typeinfo>

namespace halvik {

Component::~Component() { routines::StopAll(*this); }

Transform& Component::transform() const { return entity_->transform(); }

void Component::SetEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  // On an inactive entity just the flag changes, with no engine call.
  if (!entity_ || !entity_->activeInHierarchy()) return;
  if (enabled)
    Engine::ActivateComponent(this);
  else
    Engine::DeactivateComponent(this);
}

bool Component::isActiveAndEnabled() const {
  return enabled_ && !gone_ && entity_ && entity_->activeInHierarchy();
}

bool Component::HandleMessage(std::string_view, const MessageArg&) { return false; }

RoutineHandle Component::StartRoutine(Routine routine) {
  if (!entity_ || !entity_->activeInHierarchy() || gone_) {
    Log::Errorf("Routine couldn't be started because the entity \"{}\" is inactive!", entity_ ? entity_->name : "");
    return {};
  }
  return routines::Start(*this, std::move(routine));
}

// typeid on the object gives its most derived type, so a base-class pointer still yields the
// registered name.
std::string_view Component::TypeName() const { return ComponentRegistry::NameOf(typeid(*this)); }

void ReportMessageArgMismatch(std::string_view name, const MessageArg& arg) {
  Log::Errorf("Message {} was sent with an argument of the wrong type ({})", name, arg.type().name());
}

}  // namespace halvik
