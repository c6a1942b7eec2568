#pragma once
// A perspective camera on its entity: position and rotation from the transform, looking along
// the entity's +z (a camera at z = -10 with no rotation sees the z = 0 plane head-on).
//
// Screen points are pixels with the origin at the bottom-left of the screen; viewport points
// run 0..1 over the screen, also from the bottom-left. The z of a screen or viewport point is
// the distance in front of the camera along its view direction, in world units.
#include "platform/render/Color.h"
#include "platform/scene/Component.h"
#include "platform/scene/FieldTypes.h"

#include <glm/glm.hpp>

namespace halvik {

class Camera : public Component {
 public:
  // The field of view that shows 11.25 units of height at 10 units away: 64 screen pixels per
  // world unit (4 per art pixel) on a 720-pixel screen, 6 on a 1080-pixel one.
  static const float kDefaultFieldOfView;

  float fieldOfView = kDefaultFieldOfView;  // vertical, degrees
  // Keeps pixel art crisp at any window size: the view is widened or narrowed a little so that
  // at 10 units away one world unit covers a whole number of 16-pixel multiples on screen.
  bool pixelPerfect = true;
  // The player's setting over every camera's pixelPerfect: off, the view keeps its field of
  // view exactly and art pixels may differ by one screen pixel. Class-wide, default true.
  static bool wholePixelScaling;
  float nearClipPlane = 0.3f;               // units
  float farClipPlane = 1000.0f;             // units
  Color backgroundColor{0.19f, 0.30f, 0.47f, 1};  // the screen is cleared to it
  int depth = 0;  // among several enabled cameras the one with the lowest depth is main

  Camera();
  ~Camera() override;
  static void Fields(FieldTable<Camera>& t);

  // The enabled camera on an active entity tagged "MainCamera"; else the first enabled one.
  static Camera* main();
  static const std::vector<Camera*>& all();

  int pixelWidth() const;
  int pixelHeight() const;
  float aspect() const;
  // The vertical field of view drawn with: fieldOfView, or its pixel-perfect neighbour.
  float effectiveFieldOfView() const;
  // Screen pixels per art pixel at 10 units away (4 on a 720-pixel screen).
  float pixelScale() const;

  Vec3 WorldToScreenPoint(const Vec3& world) const;
  Vec3 ScreenToWorldPoint(const Vec3& screen) const;
  Vec3 WorldToViewportPoint(const Vec3& world) const;
  Vec3 ViewportToWorldPoint(const Vec3& viewport) const;
  Vec3 ViewportToScreenPoint(const Vec3& viewport) const;
  Vec3 ScreenToViewportPoint(const Vec3& screen) const;

  // Where the ray through a screen point meets the plane z = planeZ; false when it never does.
  bool ScreenToPlanePoint(const Vec2& screen, float planeZ, Vec3& out) const;

  // Half the visible width and height at `distance` in front of the camera.
  Vec2 VisibleHalfSize(float distance) const;
  // The same at the z = 0 plane: the distance there along the view direction.
  Vec2 VisibleHalfSizeAtZ0() const;

  // Unity-style matrices: world to camera (camera looks along -z in its space), projection.
  glm::mat4 worldToCameraMatrix() const;
  glm::mat4 projectionMatrix() const;
  // World to screen pixels with y down (SDL's frame), used by the renderers.
  glm::mat4 worldToPixelMatrix() const;
};

}  // namespace halvik
