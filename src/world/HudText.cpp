/*
 * Writes the text into the "worldMapText" field of each CameraUI in the scene, reaching type and
 * field by name through the component registry, so no ui header is needed here.
 */
#include "world/HudText.h"

#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Engine.h"

#include <typeindex>
#include <nlohmann/json.hpp>

namespace halvik {

void SetHudWorldMapText(const std::string& text) {
  const ComponentRegistry::Entry* entry = ComponentRegistry::Find("CameraUI");
  if (!entry) return;
  const FieldDef* field = entry->Field("worldMapText");
  if (!field) return;
  for (Entity* e : Engine::Entities()) {
    if (!e || e->destroyRequested()) continue;
    for (const auto& c : e->components())
      if (std::type_index(typeid(*c)) == entry->type && !c->destroyRequested()) {
        FieldContext ctx{"CameraUI.worldMapText"};
        field->set(*c, Json(text), ctx);
      }
  }
}

}  // namespace halvik
