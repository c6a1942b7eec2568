#pragma once
// Float parameters by name that a renderer's look reads ("_Rotation" of the sky layers).
// In data: {"floats": {"_Rotation": 0, "_Rotation2": 180}}.
#include "platform/scene/FieldTypes.h"

#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace halvik {

class Material {
 public:
  std::string name;

  void SetFloat(std::string_view param, float value);
  // 0 for a parameter never set, as shaders read an unset uniform.
  float GetFloat(std::string_view param) const;
  bool HasFloat(std::string_view param) const;
  const std::map<std::string, float, std::less<>>& floats() const { return floats_; }

 private:
  std::map<std::string, float, std::less<>> floats_;
};

void ReadValue(const Json& j, Material& out, FieldContext& ctx);

// Scene-wide render state: the sky material the scene's sky layers read. Null when the scene
// has no sky; a SkyRenderer that becomes enabled installs its material here.
struct RenderSettings {
  static inline std::shared_ptr<Material> skybox;
};

}  // namespace halvik
