#include "player/RegisterPlayer.h"

#include "platform/scene/ComponentRegistry.h"
#include "player/GameObjectPool.h"

namespace halvik {

// A plain list: add lines, keep the order.
void RegisterPlayerComponents() {
  ComponentRegistry::Add<GameObjectPool>("GameObjectPool");
}

}  // namespace halvik
