#pragma once
// The hero's side of the message "Damage": applies hits and heals to the current hero's hit
// points with a second of invulnerability after each change, spends and refills magic,
// regenerates magic over time and publishes both for the HUD. Sits on the player entity.
//
// Data fields:
//   "rend"                  {"entity": path} the hero's SpriteRenderer, tinted by flashes
//                           (default: the one on this entity)
//   "damageTimer"           seconds of invulnerability left, default 0
//   "playerMPRestoreTimer"  seconds collected towards the next regeneration, default 0
#include "platform/render/Color.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/Component.h"
#include "platform/scene/FieldTypes.h"
#include "player/DamageMessage.h"

namespace halvik {

class PlayerHealth : public Component {
 public:
  // Copies of the current hero's points, refreshed every frame (the HUD reads them).
  static int minHealth;
  static int minMagic;
  static float healthPerc;  // 0..1 in steps of 0.01
  static float magicPerc;
  // The last Damage call was refused (invulnerable, or a heal at full health). Valid only
  // right after the call returns.
  static bool DamageError;

  static constexpr float DAMAGE_DELAY = 1.0f;    // seconds of invulnerability per change
  static constexpr float SECONDS_PER_MP = 5.0f;  // regeneration period

  Ref<SpriteRenderer> rend;
  float damageTimer = 0;
  float playerMPRestoreTimer = 0;

  static void Fields(FieldTable<PlayerHealth>& t);

  // Positive amounts hurt, negative heal. The handler of "Damage".
  void Damage(const DamageMessage& msg);
  // Adds magic (negative spends); false, changing nothing, when magic is full for a gain or
  // short of the cost for a spend.
  bool OffsetMagic(int amount);
  Routine FlashRoutine(Color c);

  void Update() override;
  bool HandleMessage(std::string_view name, const MessageArg& arg) override;

 private:
  SpriteRenderer* Renderer();
};

}  // namespace halvik
