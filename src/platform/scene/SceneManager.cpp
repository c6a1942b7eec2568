/*
 * Turns a scene name into live entities in two stages: a parse that touches no entities, and an
 * activation that replaces the current scene. Requests wait in one queue held by a single static
 * state, and ActivatePending moves its front entry on by at most one stage per call until the
 * scene can be built. The parse reads the map and warms the prefab cache, either in the caller, on
 * a worker thread or in parts over several frames. Parse errors travel as text inside the result,
 * so a failed load leaves the old scene standing. Once a build is done the active name and
 * properties change, and then the listeners are called.
 */
#include "platform/scene/SceneManager.h"

#include "platform/core/Log.h"
#include "platform/core/ResetHooks.h"
#include "platform/core/Resources.h"
#include "platform/core/Time.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Layers.h"
#include "platform/scene/Prefabs.h"
#include "platform/scene/TileMapData.h"
#include "platform/scene/Tilemap.h"

#include <fmt/format.h>

#include <future>
#include <set>
#include <vector>
#include <nlohmann/json.hpp>

namespace halvik {
namespace {

// What a parse hands to Activate. When error is set the map may be null, so error has to be
// checked before map is used.
struct ParsedScene {
  std::string name;
  std::shared_ptr<TileMapData> map;
  std::string error;  // set when parsing failed
};

#ifdef __EMSCRIPTEN__
constexpr bool kLoadThreads = false;  // a page on a plain static host has no threads
#else
constexpr bool kLoadThreads = true;
#endif

// One queued load, which becomes ready when parsed is filled. LoadScene fills it at once, the
// threaded form fills it from future, and the stepwise form goes through partial first.
struct Pending {
  std::shared_ptr<AsyncOperation> op;
  std::future<ParsedScene> future;  // background form, on a thread
  std::optional<ParsedScene> partial;  // background form without threads: the map, read
  std::optional<ParsedScene> parsed;  // ready to activate
  bool stepwise = false;  // background form without threads: one part of the work a frame
  int askedAt = 0;  // Time::frameCount
};

// The owned flag is needed because owner reads as null in two cases: a listener that had no owner,
// which stays, and one whose owner is gone, which must be dropped.
struct ListenerEntry {
  int id;
  SceneManager::Listener listener;
  bool owned;
  Ref<Object> owner;
};

struct State {
  std::string active;
  TileProperties activeProperties;  // the active scene's map properties
  // In request order; ActivatePending works on the front entry alone.
  std::vector<Pending> pending;
  std::vector<ListenerEntry> listeners;
  int nextListener = 1;
  bool fixedLoadTimes = false;
  bool loadThreads = kLoadThreads;
};

// Built on first use, so it doesn't depend on the order in which static objects of different
// source files are set up.
State& S() {
  static State s;
  return s;
}


std::string ScenePath(const std::string& name) { return "scenes/" + name + ".tmx"; }

// The two halves of a parse: the map file, then the templates its objects name.
ParsedScene ParseMap(const std::string& name, AsyncOperation* op) {
  // May run on a worker thread, so failures are caught and kept as text for the main thread to
  // report. A name with a slash is refused, which keeps scenes directly inside the scenes folder.
  // The op is null when nobody may see the progress move.
  ParsedScene out{name, nullptr, {}};
  try {
    if (!Resources::IsSafe(name) || name.find('/') != std::string::npos)
      throw DataError(fmt::format("refused scene name \"{}\"", name));
    if (!Resources::Find(ScenePath(name))) throw DataError(fmt::format("Scene '{}' couldn't be loaded: no file assets/{}", name, ScenePath(name)));
    out.map = LoadTileMap(ScenePath(name));
  } catch (const std::exception& e) {
    out.error = e.what();
  }
  if (op) op->progress = 0.5f;
  return out;
}

// The set makes ten objects of one type cost one lookup. The first template that fails ends the
// loop and becomes the scene's error, so the load is refused before the old scene is touched.
void WarmPrefabs(ParsedScene& scene, AsyncOperation* op) {
  try {
    // Warm the prefab cache here, before the main thread builds the scene.
    std::set<std::string> types;
    if (scene.map)
      for (const auto& layer : scene.map->objectLayers)
        for (const auto& obj : layer.objects)
          if (!obj.type.empty()) types.insert(obj.type);
    for (const auto& t : types) Prefabs::Get(t);
  } catch (const std::exception& e) {
    if (scene.error.empty()) scene.error = e.what();
  }
  if (op) op->progress = 0.9f;
}

// Both halves in one go. Progress ends at 0.9 on failure too; the last step to 1 belongs to
// Activate.
ParsedScene Parse(const std::string& name, AsyncOperation* op) {
  ParsedScene out = ParseMap(name, op);
  if (out.error.empty()) WarmPrefabs(out, op);
  else if (op) op->progress = 0.9f;
  return out;
}

// Text that starts with a bracket or brace is tried as JSON with exceptions off: "[1, 2]" becomes
// an array, while "[draft" doesn't parse and stays a string. Property types not listed here keep
// their raw text.
Json PropertyToJson(const TileProperty& p) {
  if (p.type == "int") return p.AsInt();
  if (p.type == "float") return p.AsFloat();
  if (p.type == "bool") return p.AsBool();
  if (p.type == "string" && !p.value.empty() && (p.value[0] == '[' || p.value[0] == '{')) {
    Json j = Json::parse(p.value, nullptr, false);
    if (!j.is_discarded()) return j;
  }
  return p.value;
}

// "Component.field" properties, grouped as {"Component": {"field": value}}.
Json ComponentProperties(const TileProperties& props) {
  // The split is at the first dot, so "A.b.c" is field "b.c" of component "A". Names with no dot,
  // or with nothing before or after it, are skipped; they are plain properties such as "tag".
  Json out = Json::object();
  for (const auto& [key, value] : props) {
    size_t dot = key.find('.');
    if (dot == std::string::npos || dot == 0 || dot + 1 == key.size()) continue;
    out[key.substr(0, dot)][key.substr(dot + 1)] = PropertyToJson(value);
  }
  return out;
}

// Reads the plain names "tag" and "layer". An unknown layer name throws, and callers turn that
// into a data error that carries where.
void ApplyEntityProperties(Entity& e, const TileProperties& props, const std::string& where) {
  if (auto it = props.find("tag"); it != props.end()) e.tag = it->second.value;
  if (auto it = props.find("layer"); it != props.end()) {
    int index = Layers::Index(it->second.value);
    if (index < 0) throw DataError(fmt::format("{}: names no layer (\"{}\")", where, it->second.value));
    e.layer = index;
  }
}

bool PrefabHasComponent(const Json& prefab, std::string_view type) {
  if (!prefab.contains("components") || !prefab["components"].is_array()) return false;
  for (const auto& c : prefab["components"])
    if (c.is_object() && c.value("type", "") == type) return true;
  return false;
}

void BuildLayers(const std::shared_ptr<TileMapData>& map, Entity* root) {
  for (size_t i = 0; i < map->tileLayers.size(); ++i) {
    const TileLayer& layer = map->tileLayers[i];
    std::string where = fmt::format("assets/{}: layer \"{}\"", map->file, layer.name);
    Entity* e = Engine::CreateEntity(layer.name, root);
    // Offsets are in pixels with y down, entities in tiles with y up. With 16-pixel tiles, an
    // offset of (32, 16) becomes (2, -1).
    e->transform().localPosition = Vec3(layer.offset.x / float(map->tileWidth), -layer.offset.y / float(map->tileHeight), 0);
    auto* tilemap = e->AddComponent<Tilemap>();
    tilemap->map = map;
    tilemap->layerIndex = int(i);
    ApplyEntityProperties(*e, layer.properties, where);
    FieldContext ctx{where, e};
    // A hidden layer still gets its entity and Tilemap, just no renderer, so its collision and
    // component properties keep working.
    if (layer.visible && ComponentRegistry::Has("TilemapRenderer"))
      Prefabs::AddComponent(*e, "TilemapRenderer", Json::object(), ctx);
    auto collision = layer.properties.find("collision");
    if (collision != layer.properties.end() && collision->second.AsBool() && ComponentRegistry::Has("TilemapCollider2D"))
      Prefabs::AddComponent(*e, "TilemapCollider2D", Json::object(), ctx);
    Json comps = ComponentProperties(layer.properties);
    for (auto it = comps.begin(); it != comps.end(); ++it) {
      const auto* entry = ComponentRegistry::Find(it.key());
      if (!entry) throw DataError(fmt::format("{}: unknown component \"{}\"", where, it.key()));
      Component* target = nullptr;
      // Looks for a component of exactly the registered type, so a "TilemapRenderer.field"
      // property changes the renderer added above instead of adding a second one.
      for (auto& c : e->components())
        if (const Component& comp = *c; std::type_index(typeid(comp)) == entry->type) target = c.get();
      if (!target) target = Prefabs::AddComponent(*e, it.key(), Json::object(), ctx);
      ComponentRegistry::SetFields(*target, *entry, it.value(), ctx);
    }
  }
}

void BuildObject(const TileMapData& map, const MapObject& obj) {
  std::string where = fmt::format("assets/{}: object {} (\"{}\")", map.file, obj.id, obj.type.empty() ? obj.name : obj.type);
  // Tiled places rectangles by their top-left corner and tile objects by their bottom-left.
  float cx = obj.x + obj.width * 0.5f;
  // Gives the centre of the object. With y 32 and height 16, a rectangle's centre is at 40 and a
  // tile object's at 24.
  float cy = obj.gid ? obj.y - obj.height * 0.5f : obj.y + obj.height * 0.5f;
  glm::vec2 w = map.PixelToWorld(cx, cy);
  Vec3 position(w.x, w.y, 0);
  // Tiled turns clockwise for positive angles, the opposite of a positive turn about z with y up,
  // hence the minus sign.
  Quat rotation = QuatFromEuler({0, 0, -obj.rotation});
  try {
    // An object without a type has no template: it becomes a bare entity that takes its name,
    // place, tag and layer from the map.
    if (obj.type.empty()) {
      Entity* e = Engine::CreateEntity(obj.name.empty() ? fmt::format("Object{}", obj.id) : obj.name);
      e->transform().SetPosition(position);
      e->transform().SetRotation(rotation);
      ApplyEntityProperties(*e, obj.properties, where);
      return;
    }
    auto prefab = Prefabs::Get(obj.type);
    Json overrides = ComponentProperties(obj.properties);
    // A rectangle drawn in the map sizes the prefab's box collider, unless the object sets
    // "BoxCollider2D.size" itself. A 32 by 16 pixel object on 16-pixel tiles gives a size of 2 by
    // 1.
    if (obj.width > 0 && obj.height > 0 && !obj.point && PrefabHasComponent(*prefab, "BoxCollider2D") &&
        !(overrides.contains("BoxCollider2D") && overrides["BoxCollider2D"].contains("size")))
      overrides["BoxCollider2D"]["size"] = {obj.width / float(map.tileWidth), obj.height / float(map.tileHeight)};
    Json data = Json::object();
    data["prefab"] = obj.type;
    if (!obj.name.empty()) data["name"] = obj.name;
    if (auto it = obj.properties.find("active"); it != obj.properties.end()) data["active"] = it->second.AsBool();
    Entity* e = Prefabs::Build(data, where, nullptr, overrides.empty() ? nullptr : &overrides, &position, &rotation);
    ApplyEntityProperties(*e, obj.properties, where);
  } catch (const DataError& e) {
    std::string msg = e.what();
    // Some errors, such as an unknown layer name, already begin with where; the prefix is added
    // just to those that don't. The report ends this object, and the caller goes on with the next.
    if (msg.rfind(where, 0) != 0) msg = where + ": " + msg;
    Log::DataErrorReport(msg);
  }
}

// Swaps scenes on the main thread. A parse error returns before anything is destroyed, and the
// operation is marked done as well as failed so that code waiting on isDone doesn't wait for ever.
void Activate(ParsedScene& scene, AsyncOperation* op) {
  State& s = S();
  if (!scene.error.empty()) {
    Log::Error(scene.error);
    if (op) {
      op->failed = true;
      op->error = scene.error;
      op->isDone = true;
    }
    return;
  }
  // Copied now because s.active is overwritten before the listeners need the old name.
  std::string previous = s.active;
  Engine::DestroySceneEntities();
  const auto& map = scene.map;
  // Map properties "Component.field" set up one settings entity.
  Json settings = ComponentProperties(map->properties);
  if (!settings.empty()) {
    try {
      // BeginBuild and EndBuild must pair up. If a component is rejected, the handler closes the
      // build with null in place of the settings entity, and the map is still built.
      Engine::BeginBuild();
      Entity* e = Engine::CreateEntity("SceneSettings");
      FieldContext ctx{"assets/" + map->file + ": map properties", e};
      for (auto it = settings.begin(); it != settings.end(); ++it) Prefabs::AddComponent(*e, it.key(), it.value(), ctx);
      Engine::EndBuild(e);
    } catch (const DataError& e) {
      Engine::EndBuild(nullptr);
      Log::DataErrorReport(e.what());
    }
  }
  // A bad layer stops the layers after it, but the root is still finished with those already made,
  // and the objects are still built.
  Engine::BeginBuild();
  Entity* root = Engine::CreateEntity("Map");
  try {
    BuildLayers(map, root);
  } catch (const DataError& e) {
    Log::DataErrorReport(e.what());
  }
  Engine::EndBuild(root);
  for (const auto& layer : map->objectLayers)
    for (const auto& obj : layer.objects) BuildObject(*map, obj);

  // Until this point ActiveSceneName and ActiveSceneFlag answer for the previous scene, also for
  // code that runs during the build.
  s.active = scene.name;
  s.activeProperties = map->properties;
  if (op) {
    op->progress = 1;
    op->isDone = true;
  }
  // Works on a copy, because a listener may add or remove listeners and that would invalidate the
  // loop over the original. One added during the round is first called at the next change.
  std::vector<ListenerEntry> listeners = s.listeners;
  for (auto& l : listeners) {
    // Checked just before the call, since an earlier listener may have destroyed this one's owner.
    if (l.owned && !l.owner) continue;
    l.listener(previous, scene.name);
  }
  std::erase_if(s.listeners, [](const ListenerEntry& l) { return l.owned && !l.owner; });
}

// The initialiser does the work: it registers the reset hook while statics are set up. The value
// itself carries no meaning.
const bool registered = RegisterReset([] { SceneManager::Reset(); });

}  // namespace

// The parse blocks the caller, yet a broken scene is not reported here: the error waits in the
// queue until ActivatePending reaches it. Earlier requests still go first.
void SceneManager::LoadScene(const std::string& name) {
  auto op = std::make_shared<AsyncOperation>();
  op->sceneName = name;
  Pending p;
  p.op = op;
  p.parsed = Parse(name, op.get());
  S().pending.push_back(std::move(p));
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(const std::string& name) {
  (void)registered;
  auto op = std::make_shared<AsyncOperation>();
  op->sceneName = name;
  Pending p;
  p.op = op;
  // With fixed load times the worker's pace must not show either: the progress moves on the
  // frame the parse is taken, not whenever the worker gets there (transitions animate on it).
  AsyncOperation* raw = S().fixedLoadTimes ? nullptr : op.get();
  // Captured by the worker so that the operation outlives its writes through raw, even if the
  // caller drops the returned pointer.
  std::shared_ptr<AsyncOperation> keep = op;
  if (S().loadThreads) p.future = std::async(std::launch::async, [name, raw, keep] { return Parse(name, raw); });
  else p.stepwise = true;
  p.askedAt = Time::frameCount;
  S().pending.push_back(std::move(p));
  return op;
}

// Skips the queue. A parse error throws while the old scene is intact; errors in single layers or
// objects are still just logged by Activate.
void SceneManager::LoadSceneNow(const std::string& name) {
  ParsedScene parsed = Parse(name, nullptr);
  if (!parsed.error.empty()) throw DataError(parsed.error);
  Activate(parsed, nullptr);
}

void SceneManager::ActivatePending() {
  State& s = S();
  // One scene a frame, in request order; later requests wait their turn.
  if (s.pending.empty()) return;
  Pending& p = s.pending.front();
  if (!p.parsed && p.stepwise) {
    // Without threads the parse runs here, spread over frames so none of them is held up
    // for long, and a transition animates between the parts.
    if (Time::frameCount == p.askedAt) return;
    // Asked for on frame 10 and first in the queue, a load reads its map on frame 11, its
    // templates on 12, and activates on 13.
    if (!p.partial) {
      p.partial = ParseMap(p.op->sceneName, p.op.get());
      return;
    }
    if (p.partial->error.empty()) WarmPrefabs(*p.partial, p.op.get());
    else p.op->progress = 0.9f;
    p.parsed = std::move(p.partial);
    return;
  }
  if (!p.parsed) {
    // With fixed load times, get() below blocks until the worker is done, on the first frame after
    // the request. Otherwise a zero wait polls the worker and the frame goes on.
    if (s.fixedLoadTimes) {
      if (Time::frameCount == p.askedAt) return;
    } else if (p.future.wait_for(std::chrono::seconds(0)) != std::future_status::ready) {
      return;
    }
    // A future gives its result once, so it is stored; a scene held back by allowSceneActivation
    // is found here again next frame.
    p.parsed = p.future.get();
    if (s.fixedLoadTimes) p.op->progress = 0.9f;
  }
  // A held scene also holds those queued behind it. A failed one is let through, as there is
  // nothing to hold and the caller should learn of the error.
  if (!p.op->allowSceneActivation && p.parsed->error.empty()) return;
  // The entry leaves the queue before Activate runs: a listener may request another load, and
  // growing the vector would leave p dangling.
  Pending taken = std::move(p);
  s.pending.erase(s.pending.begin());
  Activate(*taken.parsed, taken.op.get());
}

const std::string& SceneManager::ActiveSceneName() { return S().active; }

bool SceneManager::ActiveSceneFlag(std::string_view property) {
  const auto& props = S().activeProperties;
  auto it = props.find(std::string(property));
  return it != props.end() && it->second.AsBool();
}

// Applies the same name rules as ParseMap but doesn't read the file, so a scene that exists can
// still fail to parse.
bool SceneManager::SceneExists(const std::string& name) {
  return Resources::IsSafe(name) && name.find('/') == std::string::npos && Resources::Find(ScenePath(name)).has_value();
}

// Counts requests of LoadScene too, and scenes that are parsed but held back.
bool SceneManager::IsLoading() { return !S().pending.empty(); }

void SceneManager::SetFixedLoadTimes(bool on) { S().fixedLoadTimes = on; }

void SceneManager::SetLoadThreads(bool on) { S().loadThreads = on; }

int SceneManager::OnActiveSceneChanged(Listener listener, Object* owner) {
  State& s = S();
  // Ids start at 1, and Reset doesn't rewind the counter, so an old id can't remove a newer
  // listener.
  int id = s.nextListener++;
  s.listeners.push_back({id, std::move(listener), owner != nullptr, Ref<Object>(owner)});
  return id;
}

void SceneManager::RemoveListener(int id) {
  std::erase_if(S().listeners, [id](const ListenerEntry& l) { return l.id == id; });
}

// Waits for running workers first, so none is still parsing once the reset goes on. The
// fixedLoadTimes setting is left as it was.
void SceneManager::Reset() {
  State& s = S();
  for (auto& p : s.pending)
    if (p.future.valid()) p.future.wait();
  s.pending.clear();
  s.active.clear();
  s.activeProperties.clear();
  s.loadThreads = kLoadThreads;
  s.listeners.clear();
}

}  // namespace halvik
