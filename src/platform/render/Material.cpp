/*
 * Keeps a material's float parameters by name, fills them from JSON while rejecting unknown keys
 * and values of the wrong type, and registers a hook that drops the shared sky material on reset.
 */
#include "platform/render/Material.h"

#include "platform/core/ResetHooks.h"
#include <nlohmann/json.hpp>

namespace halvik {
namespace {
// Initialising this constant is what registers the hook, before any function here is called.
const bool registered = RegisterReset([] { RenderSettings::skybox.reset(); });
}

void Material::SetFloat(std::string_view param, float value) {
  (void)registered;
  // The map's transparent comparison finds a string_view directly; a string is built only for a
  // new name.
  if (auto it = floats_.find(param); it != floats_.end()) it->second = value;
  else floats_.emplace(std::string(param), value);
}

float Material::GetFloat(std::string_view param) const {
  auto it = floats_.find(param);
  return it == floats_.end() ? 0.0f : it->second;
}

bool Material::HasFloat(std::string_view param) const { return floats_.find(param) != floats_.end(); }

void ReadValue(const Json& j, Material& out, FieldContext& ctx) {
  if (!j.is_object()) throw FieldError("expects {\"name\": ..., \"floats\": {\"_Param\": value}}");
  for (auto it = j.begin(); it != j.end(); ++it) {
    if (it.key() == "name") {
      ReadValue(it.value(), out.name, ctx);
    } else if (it.key() == "floats") {
      if (!it.value().is_object()) throw FieldError("\"floats\" expects an object of name to number");
      for (auto f = it.value().begin(); f != it.value().end(); ++f) {
        if (!f.value().is_number()) throw FieldError("material float \"" + f.key() + "\" expects a number");
        // Stored as it is read, so an error further on leaves the earlier values in place.
        out.SetFloat(f.key(), f.value().get<float>());
      }
    } else {
      throw FieldError("material: unknown key \"" + it.key() + "\"");
    }
  }
}

}  // namespace halvik
