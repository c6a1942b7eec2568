/*
 * Sets every clock and flag back to the value it has at program start.
 */
#include "platform/core/Time.h"

namespace halvik {

void Time::Reset() {
  deltaTime = unscaledDeltaTime = 0;
  fixedDeltaTime = kFixedStep;
  time = unscaledTime = fixedTime = realtimeSinceStartup = 0;
  timeScale = 1;
  frameCount = 0;
  inFixedStep = false;
}

}  // namespace halvik
