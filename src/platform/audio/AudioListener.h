#pragma once
// The ears of the scene, usually on the main camera. Sources with a spatial blend above 0 are
// quieter the farther they are from it; with no listener nothing is attenuated.
#include "platform/scene/Component.h"

namespace halvik {

class AudioListener : public Component {
 public:
  // The first listener enabled (of those still enabled), or null.
  static AudioListener* main();

  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace halvik
