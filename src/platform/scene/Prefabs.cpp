/*
 * Turns JSON templates into entity trees. Instantiate gets the parsed template from a cache keyed
 * by name and hands it to Build, which runs BuildTree inside an engine build, then applies
 * overrides and placement, and last resolves the references that field reading deferred. BuildTree
 * calls itself for children and nested prefabs. Bad data travels up as DataError: Build removes
 * the partial tree and rethrows, and Instantiate reports the error.
 */
#include "platform/scene/Prefabs.h"

#include "platform/core/Files.h"
#include "platform/core/Log.h"
#include "platform/core/Resources.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Layers.h"

#include <fmt/format.h>

#include <algorithm>
#include <mutex>
#include <unordered_map>
#include <nlohmann/json.hpp>

namespace halvik {
namespace {

// Guards cache. Get holds it only for the lookup and the store, not while reading and parsing, so
// two threads may parse the same prefab at once; the later store wins and both results stay valid
// through their shared pointers.
std::mutex cacheMutex;
std::unordered_map<std::string, std::shared_ptr<const Json>> cache;

// Touches only what the data names, so a nested prefab keeps its own values for absent keys.
// FieldError carries no location; it leaves here as a DataError with file and entity name.
void ApplyEntityKeys(Entity& e, const Json& data, const std::string& file) {
  FieldContext ctx{file};
  auto key = [&](const char* k) -> const Json* { return data.contains(k) ? &data[k] : nullptr; };
  try {
    if (auto* v = key("name")) ReadValue(*v, e.name, ctx);
    if (auto* v = key("tag")) ReadValue(*v, e.tag, ctx);
    if (auto* v = key("layer")) {
      if (v->is_number_integer()) {
        // A number is taken as it is; only names are looked up in Layers.
        e.layer = v->get<int>();
      } else {
        std::string name;
        ReadValue(*v, name, ctx);
        int index = Layers::Index(name);
        if (index < 0) throw FieldError(fmt::format("names no layer (\"{}\")", name));
        e.layer = index;
      }
    }
    if (auto* v = key("position")) ReadValue(*v, e.transform().localPosition, ctx);
    if (auto* v = key("rotation")) ReadValue(*v, e.transform().localRotation, ctx);
    if (auto* v = key("scale")) ReadValue(*v, e.transform().localScale, ctx);
  } catch (const FieldError& err) {
    throw DataError(fmt::format("{}: entity \"{}\": {}", file, e.name, err.what()));
  }
}

// A new entity key must be listed here as well as read, or CheckKeys rejects the data. "comment"
// is accepted and has no effect on the entity.
const std::vector<std::string_view> kEntityKeys = {"name", "tag", "layer", "active", "position", "rotation",
                                                   "scale", "components", "children", "prefab", "overrides", "comment"};

void CheckKeys(const Json& data, const std::string& file) {
  for (auto it = data.begin(); it != data.end(); ++it)
    if (std::find(kEntityKeys.begin(), kEntityKeys.end(), it.key()) == kEntityKeys.end())
      throw DataError(fmt::format("{}: unknown key \"{}\"", file, it.key()));
}

// Sets fields on the first component whose exact type matches each key; a component of a derived
// class does not count. When none matches, one is added with no fields and then filled.
void ApplyOverrides(Entity& e, const Json& overrides, FieldContext& ctx) {
  if (!overrides.is_object()) throw DataError(fmt::format("{}: \"overrides\" must be an object", ctx.file));
  for (auto it = overrides.begin(); it != overrides.end(); ++it) {
    const auto* entry = ComponentRegistry::Find(it.key());
    if (!entry) throw DataError(fmt::format("{}: unknown component \"{}\"", ctx.file, it.key()));
    Component* target = nullptr;
    for (auto& c : e.components())
      if (const Component& comp = *c; std::type_index(typeid(comp)) == entry->type) {
        target = c.get();
        break;
      }
    if (!target) target = Prefabs::AddComponent(e, it.key(), Json::object(), ctx);
    ComponentRegistry::SetFields(*target, *entry, it.value(), ctx);
  }
}

// Builds without waking; the caller ends the build.
Entity* BuildTree(const Json& data, const std::string& file, Entity* parent, FieldContext& ctx, int depth) {
  // Children and nested prefabs both add a level. The root is depth 0, so depth 32 still builds
  // and 33 throws, which ends a prefab that contains itself.
  if (depth > 32) throw DataError(fmt::format("{}: prefabs nest too deep (a prefab that holds itself?)", file));
  if (!data.is_object()) throw DataError(fmt::format("{}: an entity must be a JSON object", file));
  CheckKeys(data, file);
  Entity* e = nullptr;
  if (data.contains("prefab")) {
    if (!data["prefab"].is_string()) throw DataError(fmt::format("{}: \"prefab\" must be a name", file));
    std::string name = data["prefab"].get<std::string>();
    auto inner = Prefabs::Get(name);
    // A context of its own makes the inner paths relative to the inner root and errors name the
    // inner file. Deferred lookups keep a pointer to this context, so they must run before it goes
    // out of scope below.
    FieldContext innerCtx{"assets/prefabs/" + name + ".json"};
    e = BuildTree(*inner, innerCtx.file, parent, innerCtx, depth + 1);
    if (!ctx.root) ctx.root = e;
    // The inner prefab is whole now; its references resolve against its own root.
    for (auto& resolve : innerCtx.deferred) {
      try {
        resolve();
      } catch (const FieldError& err) {
        throw DataError(fmt::format("{}: {}", innerCtx.file, err.what()));
      }
    }
    ApplyEntityKeys(*e, data, file);
    // Uses the outer context: a reference given in an override is relative to the outer root and
    // waits for the outer tree.
    if (data.contains("overrides")) ApplyOverrides(*e, data["overrides"], ctx);
  } else {
    std::string name = data.contains("name") && data["name"].is_string() ? data["name"].get<std::string>() : "Entity";
    e = Engine::CreateEntity(name, parent);
    // The first entity made becomes the root, before its components and children are read with the
    // same context.
    if (!ctx.root) ctx.root = e;
    ApplyEntityKeys(*e, data, file);
    if (data.contains("components")) {
      const Json& comps = data["components"];
      if (!comps.is_array()) throw DataError(fmt::format("{}: \"components\" must be a list", file));
      for (const auto& c : comps) {
        if (!c.is_object() || !c.contains("type") || !c["type"].is_string())
          throw DataError(fmt::format("{}: entity \"{}\": each component needs a \"type\"", file, e->name));
        Prefabs::AddComponent(*e, c["type"].get<std::string>(), c, ctx);
      }
    }
    if (data.contains("children")) {
      const Json& kids = data["children"];
      if (!kids.is_array()) throw DataError(fmt::format("{}: \"children\" must be a list", file));
      for (const auto& k : kids) BuildTree(k, file, e, ctx, depth + 1);
    }
  }
  // Comes after both branches, so an outer "active" replaces the one the nested prefab set for
  // itself.
  if (data.contains("active")) {
    if (!data["active"].is_boolean()) throw DataError(fmt::format("{}: \"active\" must be true or false", file));
    e->SetActive(data["active"].get<bool>());
  }
  return e;
}

}  // namespace

std::shared_ptr<const Json> Prefabs::Get(std::string_view name) {
  std::string key(name);
  {
    std::lock_guard lock(cacheMutex);
    if (auto it = cache.find(key); it != cache.end()) return it->second;
  }
  std::string path = "prefabs/" + key + ".json";
  auto file = Resources::Find(path);
  if (!file) throw DataError(fmt::format("assets/{}: no such prefab \"{}\"", path, key));
  std::string text = files::ReadText(*file);
  std::shared_ptr<const Json> parsed;
  try {
    parsed = std::make_shared<const Json>(Json::parse(text));
  } catch (const Json::parse_error& e) {
    // The parser reports a byte offset, which is turned into a line number for the message.
    throw DataError(fmt::format("assets/{}:{}: {}", path, PlaceInText(text, std::ptrdiff_t(e.byte)).line, ParserMessage(e.what())));
  } catch (const Json::out_of_range& e) {
    // A number past double range ("1e309") is refused with no position.
    throw DataError(fmt::format("assets/{}: {}", path, ParserMessage(e.what())));
  }
  std::lock_guard lock(cacheMutex);
  cache[key] = parsed;
  return parsed;
}

// Attaches the component first and sets its fields in place, because deferred references hold the
// address of the field they will fill. "enabled" is applied last, through SetEnabled, and not as a
// table field.
Component* Prefabs::AddComponent(Entity& entity, std::string_view type, const Json& fields, FieldContext& ctx) {
  const auto* entry = ComponentRegistry::Find(type);
  if (!entry) throw DataError(fmt::format("{}: entity \"{}\": unknown component \"{}\"", ctx.file, entity.name, type));
  Component* c = entity.Attach(entry->make());
  ComponentRegistry::SetFields(*c, *entry, fields, ctx, {"type", "enabled"});
  if (fields.is_object() && fields.contains("enabled")) {
    if (!fields["enabled"].is_boolean())
      throw DataError(fmt::format("{}: component \"{}\": \"enabled\" must be true or false", ctx.file, type));
    c->SetEnabled(fields["enabled"].get<bool>());
  }
  return c;
}

Entity* Prefabs::Build(const Json& data, const std::string& file, Entity* parent, const Json* overrides,
                       const Vec3* position, const Quat* rotation) {
  FieldContext ctx{file};
  Engine::BeginBuild();
  Entity* root = nullptr;
  try {
    root = BuildTree(data, file, parent, ctx, 0);
    if (overrides) ApplyOverrides(*root, *overrides, ctx);
    // Replaces whatever placement the data gave the root; a null pointer leaves that placement
    // alone.
    if (position) root->transform().SetPosition(*position);
    if (rotation) root->transform().SetRotation(*rotation);
    // Runs after the tree and the overrides, since either may defer lookups and a path may name an
    // entity built later than the field that refers to it.
    for (auto& resolve : ctx.deferred) {
      try {
        resolve();
      } catch (const FieldError& e) {
        throw DataError(fmt::format("{}: {}", file, e.what()));
      }
    }
  } catch (...) {
    // The build must be closed on failure too. Whatever hangs below the context's root is then
    // destroyed before the error goes on.
    Engine::EndBuild(nullptr);
    if (ctx.root) Engine::DestroyImmediate(ctx.root);
    throw;
  }
  Engine::EndBuild(root);
  return root;
}

// Always passes position and rotation, so those keys on the template's root have no effect here,
// while its scale stays. Only DataError is handled; other exceptions pass through.
Entity* Prefabs::Instantiate(std::string_view name, const Vec3& position, const Quat& rotation, Entity* parent,
                             const Json* overrides) {
  try {
    auto data = Get(name);
    return Build(*data, "assets/prefabs/" + std::string(name) + ".json", parent, overrides, &position, &rotation);
  } catch (const DataError& e) {
    Log::DataErrorReport(e.what());
    return nullptr;
  }
}

// Templates still held by a caller stay alive; the next Get of any name reads its file again.
void Prefabs::Clear() {
  std::lock_guard lock(cacheMutex);
  cache.clear();
}

Entity* PrefabRef::Instantiate(const Vec3& position, const Quat& rotation, Entity* parent) const {
  if (name.empty()) {
    Log::Error("Instantiate: no prefab set");
    return nullptr;
  }
  return Prefabs::Instantiate(name, position, rotation, parent);
}

// Null clears the name, and a plain string or an object with a string "prefab" sets it. Whether
// the prefab exists is not checked until it is made.
void ReadValue(const Json& j, PrefabRef& out, FieldContext&) {
  if (j.is_null()) out.name.clear();
  else if (j.is_string()) out.name = j.get<std::string>();
  else if (j.is_object() && j.contains("prefab") && j["prefab"].is_string()) out.name = j["prefab"].get<std::string>();
  else throw FieldError("expects {\"prefab\": \"Name\"}");
}

}  // namespace halvik
