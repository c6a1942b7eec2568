#pragma once
// Turns the three layers of the area's sky: writes "_Rotation" (base), "_Rotation2" and
// "_Rotation3" (the upper layers) of the scene's sky material every frame. The speeds are
// class-wide: every scroller shares them and the last one to start sets them.
//
// Data fields (degrees, degrees per second):
//   "baseLayerStartingSpeed" 0, "layer1StartingSpeed" 0.1, "layer2StartingSpeed" -0.1,
//   "baseLayerStartingAngle" 0, "layer1StartingAngle" 0, "layer2StartingAngle" 180
#include "platform/scene/Component.h"
#include "platform/scene/FieldTypes.h"

namespace halvik {

class LayeredSkymaskScroller : public Component {
 public:
  static void Fields(FieldTable<LayeredSkymaskScroller>& t);

  static float Layer1ScrollSpeed;
  static float Layer2ScrollSpeed;
  static float BaseLayerScrollSpeed;
  float baseLayerStartingSpeed = 0;
  float layer1StartingSpeed = 0.1f;
  float layer2StartingSpeed = -0.1f;
  float baseLayerStartingAngle = 0;
  float layer1StartingAngle = 0;
  float layer2StartingAngle = 180;
  float offsetLayerBase = 0;
  float offsetLayer1 = 0;
  float offsetLayer2 = 0;

  // Below 0: add 360; then above 360: subtract 360.
  static float Wrap(float angle);

  void Start() override;
  void Update() override;
};

}  // namespace halvik
