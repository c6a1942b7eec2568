/*
 * Advances three sky angles by speed times frame time and writes them to the skybox material.
 * Start copies the component's starting speeds into the class-wide ones and its starting angles
 * into its own offsets. From then on Update reads only the class-wide speeds, so a change to them
 * affects all scrollers at once, while the angles stay separate for each component.
 */
#include "world/LayeredSkymaskScroller.h"

#include "platform/core/ResetHooks.h"
#include "platform/core/Time.h"
#include "platform/render/Material.h"
#include "platform/scene/FieldTable.h"

namespace halvik {

float LayeredSkymaskScroller::Layer1ScrollSpeed = 0.1f;
float LayeredSkymaskScroller::Layer2ScrollSpeed = -0.1f;
float LayeredSkymaskScroller::BaseLayerScrollSpeed = 0;

namespace {
const bool registered = RegisterReset([] {
  LayeredSkymaskScroller::Layer1ScrollSpeed = 0.1f;
  LayeredSkymaskScroller::Layer2ScrollSpeed = -0.1f;
  LayeredSkymaskScroller::BaseLayerScrollSpeed = 0;
});
}

void LayeredSkymaskScroller::Fields(FieldTable<LayeredSkymaskScroller>& t) {
  t.Add("baseLayerStartingSpeed", &LayeredSkymaskScroller::baseLayerStartingSpeed);  // degrees/s, default 0
  t.Add("layer1StartingSpeed", &LayeredSkymaskScroller::layer1StartingSpeed);        // degrees/s, default 0.1
  t.Add("layer2StartingSpeed", &LayeredSkymaskScroller::layer2StartingSpeed);        // degrees/s, default -0.1
  t.Add("baseLayerStartingAngle", &LayeredSkymaskScroller::baseLayerStartingAngle);  // degrees, default 0
  t.Add("layer1StartingAngle", &LayeredSkymaskScroller::layer1StartingAngle);        // degrees, default 0
  t.Add("layer2StartingAngle", &LayeredSkymaskScroller::layer2StartingAngle);        // degrees, default 180
}

// Corrects by a single turn, so the input should lie within one turn of the range: -30 becomes 330
// and 370 becomes 10, but 800 only comes down to 440. Exactly 360 stays 360.
float LayeredSkymaskScroller::Wrap(float angle) {
  if (angle < 0) angle += 360;
  if (angle > 360) angle -= 360;
  return angle;
}

void LayeredSkymaskScroller::Start() {
  BaseLayerScrollSpeed = baseLayerStartingSpeed;
  Layer1ScrollSpeed = layer1StartingSpeed;
  Layer2ScrollSpeed = layer2StartingSpeed;
  offsetLayerBase = baseLayerStartingAngle;
  offsetLayer1 = layer1StartingAngle;
  offsetLayer2 = layer2StartingAngle;
}

void LayeredSkymaskScroller::Update() {
  const float dt = Time::deltaTime;
  offsetLayerBase += BaseLayerScrollSpeed * dt;  // not wrapped
  offsetLayer1 = Wrap(Wrap(offsetLayer1) + Layer1ScrollSpeed * dt);
  offsetLayer2 = Wrap(offsetLayer2 + Layer2ScrollSpeed * dt);
  // The angles advance even while there is no sky material, so one set later takes up the current
  // angles.
  if (Material* sky = RenderSettings::skybox.get()) {
    sky->SetFloat("_Rotation", offsetLayerBase);
    sky->SetFloat("_Rotation2", offsetLayer1);
    sky->SetFloat("_Rotation3", offsetLayer2);
  }
}

}  // namespace halvik
