/*
 * Reads bindings from JSON and, when an event runs, sends each binding's message to the components
 * of its target entity. Malformed data throws FieldError while reading, whereas the target is
 * looked up anew at every Invoke and a failure there is only logged. Relative paths start at the
 * root taken from the reading context, which CopyValue passes through the copy context for a
 * copied event.
 */
#include "platform/ui/UIEventBinding.h"

#include "platform/core/Log.h"
#include "platform/scene/Engine.h"
#include <nlohmann/json.hpp>
#include "platform/scene/FieldTable.h"

namespace halvik {

void ReadValue(const Json& j, UIEventBinding& out, FieldContext& ctx) {
  // Starts from an empty binding, so keys absent from the data leave nothing behind from an
  // earlier value.
  out = {};
  out.root = ctx.root;
  if (j.is_string()) {
    out.message = j.get<std::string>();
    if (out.message.empty()) throw FieldError("names no message");
    return;
  }
  if (!j.is_object()) throw FieldError("expects {\"entity\": \"path\", \"message\": \"Name\", \"arg\": value}");
  for (auto it = j.begin(); it != j.end(); ++it) {
    const std::string& k = it.key();
    const Json& v = it.value();
    if (k == "entity") {
      if (!v.is_string()) throw FieldError("\"entity\" must be a path");
      out.entityPath = v.get<std::string>();
    } else if (k == "message") {
      if (!v.is_string() || v.get<std::string>().empty()) throw FieldError("\"message\" must name a handler");
      out.message = v.get<std::string>();
    } else if (k == "component") {
      if (!v.is_string()) throw FieldError("\"component\" must be a component type");
      out.component = v.get<std::string>();
    } else if (k == "arg") {
      // Integers are tested first because is_number accepts them too: 2 stays an int and 2.0
      // becomes a float. A null leaves the argument at its default.
      if (v.is_number_integer()) out.arg = v.get<int>();
      else if (v.is_number()) out.arg = v.get<float>();
      else if (v.is_string()) out.arg = v.get<std::string>();
      else if (v.is_boolean()) out.arg = v.get<bool>();
      else if (!v.is_null()) throw FieldError("\"arg\" must be a number, a string or a bool");
    } else {
      throw FieldError("has an unknown key \"" + k + "\" (entity, component, message, arg)");
    }
  }
  if (out.message.empty()) throw FieldError("needs a \"message\"");
  // A path inside the prefab must lead somewhere once the prefab is whole.
  if (!out.entityPath.empty() && out.entityPath[0] != '/') {
    std::string path = out.entityPath;
    FieldContext* c = &ctx;
    // The path is captured by value because the binding may be moved before the check runs. The
    // context is held by pointer, so it must outlive its deferred checks.
    ctx.deferred.push_back([path, c] {
      if (!ResolveEntityPath(path, *c)) throw FieldError("binding: no entity \"" + path + "\"");
    });
  }
}

void CopyValue(const UIEvent& from, UIEvent& to, const CopyContext& ctx) {
  to.bindings = from.bindings;
  // The temporary keeps the source apart from the destination, which would otherwise be the same
  // object.
  for (UIEventBinding& b : to.bindings) CopyValue(Ref<Entity>(b.root), b.root, ctx);
  to.listeners.clear();
}

void ReadValue(const Json& j, UIEvent& out, FieldContext& ctx) {
  if (j.is_array()) {
    ReadValue(j, out.bindings, ctx);
  } else {
    UIEventBinding b;
    ReadValue(j, b, ctx);
    // A lone string or object is read as a list of one.
    out.bindings = {std::move(b)};
  }
}

Entity* UIEventBinding::Target(Entity& self) const {
  if (entityPath.empty()) return &self;
  if (entityPath[0] == '/') {
    // "/GameRoot/Runner" gives the head "GameRoot" and then Find("Runner") below it. The first
    // living root with that name decides, even if the rest of the path is not found under it.
    std::string_view rest = std::string_view(entityPath).substr(1);
    size_t slash = rest.find('/');
    std::string_view head = rest.substr(0, slash);
    for (Entity* e : Engine::Entities())
      if (e && !e->parent() && !e->destroyRequested() && e->name == head)
        return slash == std::string_view::npos ? e : e->Find(rest.substr(slash + 1));
    return nullptr;
  }
  Entity* start = root.get();
  return start ? start->Find(entityPath) : nullptr;
}

void UIEventBinding::Invoke(Entity& self) const {
  Entity* target = Target(self);
  if (!target) {
    Log::Errorf("Button \"{}\": no entity \"{}\" to send {} to", self.name, entityPath, message);
    return;
  }
  // A handler may add, remove or destroy components, so the loop runs over references taken
  // beforehand and tests each one again just before its call.
  std::vector<Ref<Component>> snapshot;
  for (auto& c : target->components()) snapshot.emplace_back(c.get());
  bool received = false;
  for (auto& ref : snapshot) {
    Component* c = ref.get();
    if (!c || c->destroyRequested()) continue;
    if (!component.empty() && c->TypeName() != component) continue;
    // The call stands left of the ||, so later components still get the message after one has
    // handled it.
    received = c->HandleMessage(message, arg) || received;
  }
  if (!received)
    Log::Errorf("Button \"{}\": no {}handler {} on \"{}\"", self.name, component.empty() ? "" : component + " ",
                message, target->name);
}

void UIEvent::Invoke(Entity& self) const {
  Ref<Entity> keep(&self);
  // A handler may deactivate or destroy the button: run what was bound at the press.
  auto bindingsCopy = bindings;
  auto listenersCopy = listeners;
  for (const auto& b : bindingsCopy) {
    // An earlier binding may have destroyed the entity that the next one needs.
    if (!keep) return;
    b.Invoke(*keep);
  }
  for (const auto& fn : listenersCopy)
    if (fn) fn();
}

}  // namespace halvik
