#pragma once
// The root of a burst spell: several shots (children with BulletBehaviour) fired at once
// around the hero. "InitItem" fires every child shot from its place in the template; children
// placed behind the root (negative x) fly the other way. The burst goes back to its pool once
// every shot has ended, or after `lifeTime`, so shots that left into open air do not keep it.
//
// Data fields:
//   "lifeTime"  seconds until every shot still flying is switched off, default 3
#include "platform/scene/Component.h"
#include "platform/scene/FieldTypes.h"
#include "player/ItemMSG.h"

#include <vector>

namespace halvik {

class ShotBurst : public Component {
 public:
  float lifeTime = 3;

  static void Fields(FieldTable<ShotBurst>& t);

  void InitItem(const ItemMSG& msg);
  void EndBurst();

  void Awake() override;
  void Update() override;
  bool HandleMessage(std::string_view name, const MessageArg& arg) override;

 private:
  struct Shot {
    Ref<Entity> entity;
    Vec3 localPosition;
  };
  std::vector<Shot> shots_;
  bool firing_ = false;
};

}  // namespace halvik
