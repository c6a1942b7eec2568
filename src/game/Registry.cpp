#include "game/Registry.h"

namespace halvik {

void RegisterAllComponents() {
  static bool done = false;
  if (done) return;
  done = true;
  // Each library adds its own types to the ComponentRegistry here as it lands.
}

}  // namespace halvik
