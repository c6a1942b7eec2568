/*
 * Finds the HUD's registered type and text field by name, then writes the text as JSON into each
 * live instance; a failed lookup ends quietly.
 */
#include "player/HudText.h"

#include "platform/scene/ComponentRegistry.h"
#include <nlohmann/json.hpp>

namespace halvik {

void SetHudWorldMapText(const std::string& text) {
  const ComponentRegistry::Entry* entry = ComponentRegistry::Find("CameraUI");
  if (!entry) return;
  const FieldDef* field = entry->Field("worldMapText");
  if (!field) return;
  for (Component* hud : ComponentRegistry::Instances("CameraUI")) {
    FieldContext ctx{"CameraUI.worldMapText"};
    field->set(*hud, Json(text), ctx);
  }
}

}  // namespace halvik
