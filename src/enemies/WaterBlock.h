#pragma once
// A body of water: bobs half a unit up and down at 0.1 units/s, halves the hero's walking
// while inside, splashes where the hero crosses its top, and, when harmful, hurts the hero
// on the first frame inside and once a second after that (Fire, straight to PlayerHealth).
// Needs a trigger BoxCollider2D (its offset and size place the splashes).
//
// Data fields:
//   "splashPrefab"     prefab of the pool "Splash" (10); none: no splashes
//   "damagePerSecond"  int, default 0 (harmless)
//   "dontMove"         bool, default false: no bobbing
#include "platform/physics/Collider2D.h"
#include "platform/scene/Component.h"
#include "platform/scene/FieldTypes.h"
#include "platform/scene/Prefabs.h"
#include "player/PlayerHealth.h"

namespace halvik {

class WaterBlock : public Component {
 public:
  PrefabRef splashPrefab;
  static constexpr float MAX_VERTICAL_SPEED = 0.1f;
  static constexpr float MAX_VERTICAL_MOVEMENT = 0.5f;
  int damagePerSecond = 0;
  bool dontMove = false;

  static void Fields(FieldTable<WaterBlock>& t);
  void Start() override;
  void Update() override;
  void OnTriggerEnter2D(Collider2D& other) override;
  void OnTriggerExit2D(Collider2D& other) override;

  bool GoingUp() const { return goingUp; }
  bool HeroInside() const { return bool(ph); }

 private:
  void Splash(const Vec3& heroPos);
  float damageTimer = 0;
  float startingY = 0;
  bool goingUp = false;
  Ref<PlayerHealth> ph;
};

}  // namespace halvik
