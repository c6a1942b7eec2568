/*
 * Maps world points to the screen and back for a perspective view placed by the entity's
 * transform. Live cameras share one list, from which the main one is picked. Point conversions,
 * visible sizes and the projection matrix start from the same effective field of view, so picking
 * agrees with drawing. The screen size is read from Graphics on every call, so a resized window
 * needs no update here.
 */
#include "platform/render/Camera.h"

#include "platform/core/ResetHooks.h"
#include "platform/render/Graphics.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/Sprite.h"
#include "platform/scene/Entity.h"
#include "platform/scene/FieldTable.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cmath>

namespace halvik {
namespace {

// Built on first use, so a camera constructed during static initialisation still finds a list to
// join.
std::vector<Camera*>& Cameras() {
  static std::vector<Camera*> list;
  return list;
}

}  // namespace

bool Camera::wholePixelScaling = true;
namespace {
const bool resetRegistered = RegisterReset([] { Camera::wholePixelScaling = true; });
}

// Half of 11.25 units is 5.625, which at 10 units away spans atan(0.5625); doubled, that is about
// 58.7 degrees.
const float Camera::kDefaultFieldOfView = float(2.0 * std::atan(5.625 / 10.0) * 180.0 / 3.14159265358979323846);

Camera::Camera() {
  Cameras().push_back(this);
  RenderSystem::EnsureInstalled();
}

// The list holds plain pointers: without this, main() would follow a dangling one.
Camera::~Camera() { std::erase(Cameras(), this); }

void Camera::Fields(FieldTable<Camera>& t) {
  t.Add("fieldOfView", &Camera::fieldOfView);          // degrees, vertical; default shows 11.25 units at 10
  t.Add("pixelPerfect", &Camera::pixelPerfect);        // snap to whole pixel scales, default true
  t.Add("nearClipPlane", &Camera::nearClipPlane);      // units, default 0.3
  t.Add("farClipPlane", &Camera::farClipPlane);        // units, default 1000
  t.Add("backgroundColor", &Camera::backgroundColor);  // colour the screen is cleared to
  t.Add("depth", &Camera::depth);                      // int, lowest enabled camera is main
}

const std::vector<Camera*>& Camera::all() { return Cameras(); }

// Tagged cameras compete only with each other, so one tagged at depth 5 beats an untagged one at
// depth 0. The strict comparison lets the camera created earlier win a tie; null comes back when
// none is usable.
Camera* Camera::main() {
  Camera* tagged = nullptr;
  Camera* any = nullptr;
  for (Camera* c : Cameras()) {
    if (c->destroyRequested() || !c->isActiveAndEnabled()) continue;
    if (c->entity().tag == "MainCamera" && (!tagged || c->depth < tagged->depth)) tagged = c;
    if (!any || c->depth < any->depth) any = c;
  }
  return tagged ? tagged : any;
}

float Camera::effectiveFieldOfView() const {
  if (!pixelPerfect || !wholePixelScaling) return fieldOfView;
  // Units visible in the height at the reference distance, then the nearest whole scale.
  constexpr float kReference = 10.0f;
  float visible = 2 * kReference * std::tan(glm::radians(fieldOfView) * 0.5f);
  // At 16 pixels per unit the default view is 180 art pixels high: an 800-pixel screen gives 4.44,
  // so scale 4 and 12.5 units shown. The floor of 1 keeps a tiny window from rounding to 0 and
  // dividing by it next.
  float scale = std::max(1.0f, std::round(float(pixelHeight()) / (visible * kPixelsPerUnit)));
  float snapped = float(pixelHeight()) / (scale * kPixelsPerUnit);
  return glm::degrees(2 * std::atan(snapped * 0.5f / kReference));
}

float Camera::pixelScale() const {
  float visible = 2 * 10.0f * std::tan(glm::radians(effectiveFieldOfView()) * 0.5f);
  return float(pixelHeight()) / (visible * kPixelsPerUnit);
}

int Camera::pixelWidth() const { return std::max(1, Graphics::ScreenSize().x); }
int Camera::pixelHeight() const { return std::max(1, Graphics::ScreenSize().y); }
float Camera::aspect() const { return float(pixelWidth()) / float(pixelHeight()); }

Vec2 Camera::VisibleHalfSize(float distance) const {
  float h = distance * std::tan(glm::radians(effectiveFieldOfView()) * 0.5f);
  return {h * aspect(), h};
}

Vec2 Camera::VisibleHalfSizeAtZ0() const {
  Vec3 p = transform().position();
  Vec3 f = transform().forward();
  // Solves p.z + f.z * distance = 0: z = -10 looking along +z gives 10. A view parallel to the
  // plane never meets it, so the camera's own distance from the plane stands in.
  float distance = std::abs(f.z) > 1e-6f ? -p.z / f.z : std::abs(p.z);
  return VisibleHalfSize(std::abs(distance));
}

Vec3 Camera::WorldToViewportPoint(const Vec3& world) const {
  Vec3 local = glm::inverse(transform().rotation()) * (world - transform().position());
  float t = std::tan(glm::radians(effectiveFieldOfView()) * 0.5f);
  float d = local.z;
  // Level with the camera there is no projection; a tiny depth of the same sign avoids a division
  // by zero, while the returned z keeps the true value.
  if (std::abs(d) < 1e-6f) d = d < 0 ? -1e-6f : 1e-6f;
  float nx = local.x / (d * t * aspect());
  float ny = local.y / (d * t);
  return {nx * 0.5f + 0.5f, ny * 0.5f + 0.5f, local.z};
}

Vec3 Camera::ViewportToWorldPoint(const Vec3& viewport) const {
  float t = std::tan(glm::radians(effectiveFieldOfView()) * 0.5f);
  float d = viewport.z;
  Vec3 local((viewport.x * 2 - 1) * d * t * aspect(), (viewport.y * 2 - 1) * d * t, d);
  return transform().position() + transform().rotation() * local;
}

Vec3 Camera::ViewportToScreenPoint(const Vec3& v) const {
  return {v.x * float(pixelWidth()), v.y * float(pixelHeight()), v.z};
}

Vec3 Camera::ScreenToViewportPoint(const Vec3& s) const {
  return {s.x / float(pixelWidth()), s.y / float(pixelHeight()), s.z};
}

Vec3 Camera::WorldToScreenPoint(const Vec3& world) const { return ViewportToScreenPoint(WorldToViewportPoint(world)); }

Vec3 Camera::ScreenToWorldPoint(const Vec3& screen) const { return ViewportToWorldPoint(ScreenToViewportPoint(screen)); }

bool Camera::ScreenToPlanePoint(const Vec2& screen, float planeZ, Vec3& out) const {
  Vec3 origin = transform().position();
  // Taken at depth 1, so t below is also the depth of the hit along the view.
  Vec3 dir = ScreenToWorldPoint({screen.x, screen.y, 1}) - origin;
  if (std::abs(dir.z) < 1e-7f) return false;
  float t = (planeZ - origin.z) / dir.z;
  if (t <= 0) return false;
  out = origin + dir * t;
  return true;
}

glm::mat4 Camera::worldToCameraMatrix() const {
  glm::mat4 camToWorld = glm::translate(glm::mat4(1), transform().position()) * glm::mat4_cast(transform().rotation());
  // glm::perspective expects the view along -z, so the flip is applied after the inverse: a point
  // 10 units ahead lands at z = -10.
  return glm::scale(glm::mat4(1), Vec3(1, 1, -1)) * glm::inverse(camToWorld);
}

glm::mat4 Camera::projectionMatrix() const {
  return glm::perspective(glm::radians(effectiveFieldOfView()), aspect(), nearClipPlane, farClipPlane);
}

glm::mat4 Camera::worldToPixelMatrix() const {
  float w = float(pixelWidth()), h = float(pixelHeight());
  // Clip space to pixels (y down) before the divide by w; w stays the depth in front.
  glm::mat4 toPixels(1);
  // The offsets sit in the w column and so survive the divide: a y of 1 ends at pixel row 0, and
  // -1 at row h.
  toPixels[0][0] = w * 0.5f;
  toPixels[1][1] = -h * 0.5f;
  toPixels[3][0] = w * 0.5f;
  toPixels[3][1] = h * 0.5f;
  return toPixels * projectionMatrix() * worldToCameraMatrix();
}

}  // namespace halvik
