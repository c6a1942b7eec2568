/*
 * Maps component names and C++ types to their entries, and fills component fields from JSON.
 * SetFields looks each key up in the entry, whose setter takes the JSON value, and turns reader
 * errors into a DataError naming file, component and field. The readers refuse values their type
 * cannot hold. References to entities are queued in the context's deferred list and resolved when
 * that list is run.
 */
#include "platform/scene/ComponentRegistry.h"

#include "platform/scene/Engine.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <cfloat>
#include <cmath>

#include <unordered_map>

namespace halvik {
namespace {
// The vector owns the entries and the maps point to them. Each entry has its own allocation, so
// the pointers hold while the vector grows.
struct Registry {
  std::vector<std::unique_ptr<ComponentRegistry::Entry>> entries;
  std::unordered_map<std::string, ComponentRegistry::Entry*> byName;
  std::unordered_map<std::type_index, ComponentRegistry::Entry*> byType;
};
Registry& R() {
  static Registry r;
  return r;
}
}  // namespace

const FieldDef* ComponentRegistry::Entry::Field(std::string_view field) const {
  // Later definitions win, so a derived class may redefine a base field.
  for (auto it = fields.rbegin(); it != fields.rend(); ++it)
    if (it->name == field) return &*it;
  return nullptr;
}

void ComponentRegistry::Put(Entry entry) {
  Registry& r = R();
  // Assigning into the existing entry keeps its address, so pointers handed out by Find stay
  // valid.
  if (auto it = r.byName.find(entry.name); it != r.byName.end()) {
    *it->second = std::move(entry);  // registering twice (tests) replaces
    return;
  }
  auto owned = std::make_unique<Entry>(std::move(entry));
  r.byName[owned->name] = owned.get();
  r.byType.insert_or_assign(owned->type, owned.get());
  r.entries.push_back(std::move(owned));
}

// Matches the exact type, so objects of a derived class are not listed under the base name. An
// unknown name gives an empty list.
std::vector<Component*> ComponentRegistry::Instances(std::string_view name, bool activeOnly) {
  std::vector<Component*> out;
  const Entry* entry = Find(name);
  if (!entry) return out;
  for (Entity* e : Engine::Entities()) {
    if (!e || e->destroyRequested() || (activeOnly && !e->activeInHierarchy())) continue;
    for (const auto& c : e->components())
      if (const Component& comp = *c; std::type_index(typeid(comp)) == entry->type && !c->destroyRequested())
        out.push_back(c.get());
  }
  return out;
}

const ComponentRegistry::Entry* ComponentRegistry::Find(std::string_view name) {
  auto& m = R().byName;
  auto it = m.find(std::string(name));
  return it == m.end() ? nullptr : it->second;
}

const ComponentRegistry::Entry* ComponentRegistry::Find(const std::type_info& type) {
  auto& m = R().byType;
  auto it = m.find(std::type_index(type));
  return it == m.end() ? nullptr : it->second;
}

std::string_view ComponentRegistry::NameOf(const std::type_info& type) {
  const Entry* e = Find(type);
  return e ? std::string_view(e->name) : std::string_view(type.name());
}

// Fields are set in turn, so an error leaves those before it already changed. Keys in `skip` are
// passed over before the lookup and need not be known fields.
void ComponentRegistry::SetFields(Component& component, const Entry& entry, const Json& fields, FieldContext& ctx,
                                  std::initializer_list<std::string_view> skip) {
  if (!fields.is_object()) throw DataError(fmt::format("{}: component \"{}\": fields must be an object", ctx.file, entry.name));
  for (auto it = fields.begin(); it != fields.end(); ++it) {
    const std::string& key = it.key();
    bool skipped = false;
    for (auto s : skip) skipped = skipped || key == s;
    if (skipped) continue;
    const FieldDef* def = entry.Field(key);
    if (!def) throw DataError(fmt::format("{}: component \"{}\": unknown field \"{}\"", ctx.file, entry.name, key));
    try {
      def->set(component, it.value(), ctx);
    } catch (const FieldError& e) {
      // FieldError texts are written to follow the field's name, as in: field "speed" expects a
      // number.
      throw DataError(fmt::format("{}: component \"{}\": field \"{}\" {}", ctx.file, entry.name, key, e.what()));
    } catch (const Json::exception& e) {
      throw DataError(fmt::format("{}: component \"{}\": field \"{}\": {}", ctx.file, entry.name, key, ParserMessage(e.what())));
    }
  }
}

// --- field value readers

void ReadValue(const Json& j, bool& out, FieldContext&) {
  if (j.is_boolean()) out = j.get<bool>();
  else if (j.is_number()) out = j.get<double>() != 0;
  else throw FieldError("expects true or false");
}

// Numbers outside what the field's type holds are refused: a cast would be undefined (a float
// past int range) or would wrap (4294967297 read as 1).
void ReadValue(const Json& j, int& out, FieldContext&) {
  // Unsigned comes first because the library also counts unsigned values as integers, and a huge
  // one read as int64_t would wrap.
  if (j.is_number_unsigned()) {
    uint64_t u = j.get<uint64_t>();
    if (u > uint64_t(INT32_MAX)) throw FieldError(fmt::format("is {}, past the largest integer {}", u, INT32_MAX));
    out = int(u);
  } else if (j.is_number_integer()) {
    int64_t i = j.get<int64_t>();
    if (i < INT32_MIN || i > INT32_MAX) throw FieldError(fmt::format("is {}, outside the integers {}..{}", i, INT32_MIN, INT32_MAX));
    out = int(i);
  } else if (j.is_number_float()) {
    double d = j.get<double>();
    // The range test is negated so that NaN fails it as well. 2.0 is accepted as 2, while 2.5 is
    // refused.
    if (!(d >= double(INT32_MIN) && d <= double(INT32_MAX)) || d != std::trunc(d))
      throw FieldError(fmt::format("expects an integer, not {:g}", d));
    out = int(d);
  } else {
    throw FieldError("expects an integer");
  }
}

namespace {
float FloatOf(const Json& j, std::string_view expects) {
  if (!j.is_number()) throw FieldError(std::string(expects));
  double d = j.get<double>();
  // Written as a negated comparison so that NaN is refused along with values too large.
  if (!(std::fabs(d) <= double(FLT_MAX))) throw FieldError(fmt::format("is {:g}, past the range of a float", d));
  return float(d);
}
}  // namespace

void ReadValue(const Json& j, float& out, FieldContext&) { out = FloatOf(j, "expects a number"); }

void ReadValue(const Json& j, double& out, FieldContext&) {
  if (!j.is_number()) throw FieldError("expects a number");
  out = j.get<double>();
  if (!std::isfinite(out)) throw FieldError("expects a finite number");
}

void ReadValue(const Json& j, std::string& out, FieldContext&) {
  if (!j.is_string()) throw FieldError("expects a string");
  out = j.get<std::string>();
}

void ReadValue(const Json& j, char16_t& out, FieldContext&) {
  if (j.is_number_integer() && j.get<int64_t>() >= 0 && j.get<int64_t>() <= 0xFFFF) {
    // A number is taken as a UTF-16 code unit. The string form must be a single byte, so a letter
    // that UTF-8 spells with two bytes has to be given as a number.
    out = char16_t(j.get<int64_t>());
  } else if (j.is_string() && j.get<std::string>().size() == 1) {
    out = char16_t(static_cast<unsigned char>(j.get<std::string>()[0]));
  } else {
    throw FieldError("expects a character code or a one-letter string");
  }
}

namespace {
// Takes from minCount to N numbers and leaves the remaining components as they were: [1, 2] read
// into a Vec3 changes x and y and keeps z.
template <int N>
void ReadFloats(const Json& j, float* out, int minCount) {
  if (!j.is_array() || int(j.size()) < minCount || int(j.size()) > N)
    throw FieldError(fmt::format("expects a list of {} numbers", N));
  for (size_t i = 0; i < j.size(); ++i) out[i] = FloatOf(j[i], fmt::format("expects a list of {} numbers", N));
}
}  // namespace

void ReadValue(const Json& j, Vec2& out, FieldContext&) { ReadFloats<2>(j, &out.x, 2); }
void ReadValue(const Json& j, Vec3& out, FieldContext&) { ReadFloats<3>(j, &out.x, 2); }
void ReadValue(const Json& j, glm::vec4& out, FieldContext&) { ReadFloats<4>(j, &out.x, 3); }
void ReadValue(const Json& j, Quat& out, FieldContext&) {
  Vec3 e{0};
  ReadFloats<3>(j, &e.x, 3);
  // The three numbers are Euler angles, and all three are required.
  out = QuatFromEuler(e);
}

// A leading slash starts at the root entities: "/Level/Door" takes the first root named Level and
// looks for Door beneath it. Other paths are looked up from the context's root, and give null if
// there is none.
Entity* ResolveEntityPath(const std::string& path, FieldContext& ctx) {
  if (!path.empty() && path[0] == '/') {
    std::string_view rest = std::string_view(path).substr(1);
    size_t slash = rest.find('/');
    std::string_view head = rest.substr(0, slash);
    for (Entity* e : Engine::Entities())
      if (!e->parent() && e->name == head)
        return slash == std::string_view::npos ? e : e->Find(rest.substr(slash + 1));
    return nullptr;
  }
  return ctx.root ? ctx.root->Find(path) : nullptr;
}

// An explicit null means no entity and gives an empty optional, which differs from an empty path.
std::optional<std::string> EntityPathOf(const Json& j) {
  if (j.is_null()) return std::nullopt;
  if (!j.is_object() || !j.contains("entity") || !j["entity"].is_string())
    throw FieldError("expects {\"entity\": \"path\"}");
  return j["entity"].get<std::string>();
}

// Accepts a position in `names` or an exact, case-sensitive name. With three names the numbers 0
// to 2 pass; a refusal of other input lists the names.
int ReadEnumIndex(const Json& j, std::span<const std::string_view> names) {
  if (j.is_number_integer()) {
    const int64_t i = j.get<int64_t>();
    if (i < 0 || i >= int64_t(names.size())) throw FieldError("is not a member number");
    return int(i);
  }
  if (j.is_string()) {
    const std::string& name = j.get_ref<const std::string&>();
    for (size_t i = 0; i < names.size(); ++i)
      if (names[i] == name) return int(i);
  }
  std::string list;
  for (auto n : names) list += (list.empty() ? "" : ", ") + std::string(n);
  throw FieldError("expects one of " + list);
}

size_t ListSize(const Json& j) {
  if (!j.is_array()) throw FieldError("expects a list");
  return j.size();
}

const Json& ListEntry(const Json& j, size_t i) { return j[i]; }

void ReadValue(const Json& j, Ref<Entity>& out, FieldContext& ctx) {
  std::optional<std::string> entityPath = EntityPathOf(j);
  if (!entityPath) {
    out = nullptr;
    return;
  }
  std::string path = std::move(*entityPath);
  Ref<Entity>* target = &out;
  FieldContext* c = &ctx;
  // The entity may not exist yet while fields are being read, so the lookup waits. The path is
  // copied, but the target and the context are held by address and must stay in place until the
  // deferred calls have run.
  ctx.deferred.push_back([target, path, c] {
    Entity* e = ResolveEntityPath(path, *c);
    if (!e) throw FieldError("no such entity \"" + path + "\"");
    *target = e;
  });
}

}  // namespace halvik
