#pragma once
// The main camera's behaviour. On the world map ("WorldMap") it hangs behind and below the
// hero, tilted 25 degrees about x; in side-view areas it follows the hero at a limited speed
// and never shows anything outside the area's TileBounds. It also shows the sprite of the hero
// in play.
//
// Data fields:
//   "player"        {"entity": path} the hero; default: the entity tagged "Player"
//   "cam"           {"entity": path} the Camera; default: the one on this entity
//   "firstRun"      seconds of snapping straight to the target, default 0.15
//   "nessaSprite", "corwinSprite"  {"entity": path} the heroes' sprite entities; default:
//                   the player's children named "Nessa" and "Corwin"
#include "platform/render/Camera.h"
#include "platform/scene/Component.h"
#include "platform/scene/FieldTypes.h"

#include <string>
#include <string_view>

namespace halvik {

class CameraMovement : public Component {
 public:
  static constexpr float CAMERA_Z = -10.0f;
  static constexpr float MOVE_SPEED = 15.0f;  // side-view follow, units per second
  static constexpr float WORLD_MAP_TILT = -25.0f;  // degrees about x
  static constexpr float WORLD_MAP_BEHIND = 4.0f;  // units below the hero
  static constexpr float FOLLOWER_OFFSET = 0.9f;   // units: the second hero beside the first
  static constexpr float FRAME_SPEED = 20.0f;      // units per real second: the pan to a line's cast
  static constexpr float FRAME_MARGIN = 0.5f;      // units between a framed figure and the view's side
  static constexpr float FRAME_FARTHEST = 14.0f;   // units: how far back a two-shot may draw the camera

  Ref<Entity> player;
  Ref<Camera> cam;
  static Vec3 targetPos;
  float firstRun = 0.15f;
  static bool isWorldMap;
  Ref<Entity> nessaSprite;
  Ref<Entity> corwinSprite;

  static void Fields(FieldTable<CameraMovement>& t);

  void OnEnable() override;
  void OnDestroy() override;
  void SceneChanged(const std::string& s1, const std::string& s2);
  void CheckIsWorldMap();
  // The scene named "WorldMap"; any other only with the bool map property "worldMap" (the
  // test areas' world maps).
  static bool IsWorldMap(std::string_view scene, bool worldMapProperty);
  void UpdateSpriteActive();
  void Update() override;
  void CameraWMap();
  void CameraSideScroller();
  // Asked by the event runner for each line of dialogue: during the event the side-view camera
  // pans (within the area's bounds) until the line's cast (the runner's onStage) is in view,
  // drawing back from the sprite plane when they stand too far apart for the usual view, and
  // the runner is told where they will show, so that its box keeps clear of them.
  void FrameSpeakers();
  bool HandleMessage(std::string_view name, const MessageArg& arg) override;

 private:
  // `p` moved so that a view of half size `half` around it stays inside the area's bounds.
  static Vec3 ClampToBounds(Vec3 p, Vec2 half);
  int sceneListener_ = 0;
  bool framing_ = false;  // panning to framingTarget_ while the event runs
  Vec3 framingTarget_{0};
};

}  // namespace halvik
