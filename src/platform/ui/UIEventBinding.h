#pragma once
// A button's press binding set in data: a message handler by name, with an optional argument,
// on an entity of the prefab (or of the scene).
//
//   {"entity": "Panel/Menu", "message": "SetPanelID", "arg": 2}
//   {"message": "PlayHoverSound"}                        the button's own entity
//   {"entity": "/GameRoot/Runner", "component": "DialogueHandler", "message": "SetChoice", "arg": 0}
//   "OnPlay"                                             shorthand: own entity, no argument
//
// "entity" is a path from the prefab's root ("" or absent: the button's own entity; "/Name/..."
// starts at a root entity of the scene, looked up when pressed). "arg" is an integer, a number,
// a string or a bool. "component" limits the call to components of that registered type.
// Like a classic engine's UI events, the handler is called even on an inactive entity; a
// binding that reaches no handler logs an error naming the button.
#include "platform/scene/Entity.h"
#include "platform/scene/FieldTypes.h"
#include "platform/scene/Messages.h"

#include <functional>
#include <string>
#include <vector>

namespace halvik {

struct UIEventBinding {
  std::string entityPath;
  Ref<Entity> root;  // where a relative path starts
  std::string component;
  std::string message;
  MessageArg arg;

  Entity* Target(Entity& self) const;
  // Calls the handler; `owner` names the button in error lines.
  void Invoke(Entity& self) const;
};

void ReadValue(const Json& j, UIEventBinding& out, FieldContext& ctx);

// The bindings of one event plus listeners added in code.
struct UIEvent {
  std::vector<UIEventBinding> bindings;
  std::vector<std::function<void()>> listeners;
  void AddListener(std::function<void()> fn) { listeners.push_back(std::move(fn)); }
  void RemoveAllListeners() { listeners.clear(); }
  void Invoke(Entity& self) const;
  size_t size() const { return bindings.size() + listeners.size(); }
};

void ReadValue(const Json& j, UIEvent& out, FieldContext& ctx);
// A copied button keeps the data's bindings (a root inside the copied tree becomes its copy);
// listeners added in code belong to the original's owner and stay behind.
void CopyValue(const UIEvent& from, UIEvent& to, const CopyContext& ctx);

}  // namespace halvik
