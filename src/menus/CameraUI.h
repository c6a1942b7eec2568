#pragma once
// The heads-up display: every frame the current hero's hit points, magic and experience as
// bars and numbers, the gold in seven digits, the area's key count, and on the world map the
// name of the entrance the hero stands on with a button that enters it. It also opens the
// shop panel for shopkeepers. One per play-through, in the persistent root; found by searching
// the scene (or on the main camera's entity).
//
// Data fields (all but worldMapText set on the HUD template):
//   "healthBarOverlay", "magicBarOverlay", "xpBarOverlay"  {"entity": path} filled Images
//   "healthBarAnim"     {"entity": path} Animator with the bool "Low"; may be absent
//   "worldMapArea"      {"entity": path} the area-name panel
//   "worldMapButton"    {"entity": path} its button, bound to "GoToArea"
//   "shopPanel"         {"entity": path} the shop menu
//   "keyPanel"          {"entity": path} the key counter
//   "healthText", "magicText", "xpText", "goldText", "worldMapAreaText", "keyText"
//                       {"entity": path} Labels
//   "worldMapText"      string, default "": an area name, "LOCKED", or "" for no panel
//
// Button bindings: "GoToArea", "ShowShop".
#include "platform/anim/Animator.h"
#include "platform/scene/Component.h"
#include "platform/scene/FieldTypes.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"

#include <string>

namespace halvik {

class CameraUI : public Component {
 public:
  static constexpr float LOW_HEALTH = 0.25f;  // fraction at or below which the bar shows "Low"

  Ref<Image> healthBarOverlay;
  Ref<Image> magicBarOverlay;
  Ref<Image> xpBarOverlay;
  Ref<Animator> healthBarAnim;
  Ref<Entity> worldMapArea;
  Ref<Entity> worldMapButton;
  Ref<Entity> shopPanel;
  Ref<Entity> keyPanel;
  Ref<Label> healthText;
  Ref<Label> magicText;
  Ref<Label> xpText;
  Ref<Label> goldText;
  Ref<Label> worldMapAreaText;
  Ref<Label> keyText;
  std::string worldMapText;

  static void Fields(FieldTable<CameraUI>& t);
  bool HandleMessage(std::string_view name, const MessageArg& arg) override;
  void Update() override;

  void ShowShop();
  void GoToArea();

  // The HUD on the main camera's entity, else the one in the scene, or null.
  static CameraUI* Find();

 private:
  void UpdateAreaPanel();
};

}  // namespace halvik
