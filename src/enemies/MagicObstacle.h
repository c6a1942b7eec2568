#pragma once
// Level furniture that breaks on a hit of one of its elements (any amount), with a sound,
// squashing flat, shrinking to a point or fading out over 1 s, then switching itself off.
// Hit like an enemy: a collider on the layer "Enemy" with a body.
//
// Data fields:
//   "elementsToBreak"  [ELEMENT, ...], default none (unbreakable)
//   "deathSound"       sound path; none is silent
//   "deathType"        ScaleVertical (default), ScaleWhole or Fade
#include "platform/audio/AudioClip.h"
#include "platform/render/Color.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/Component.h"
#include "platform/scene/FieldTypes.h"
#include "player/DamageMessage.h"

#include <vector>

namespace halvik {

class MagicObstacle : public Component {
 public:
  enum class DEATH_TYPE { ScaleVertical = 0, ScaleWhole = 1, Fade = 2 };

  std::vector<DamageMessage::ELEMENT> elementsToBreak;
  AudioClipPtr deathSound;
  DEATH_TYPE deathType = DEATH_TYPE::ScaleVertical;

  static void Fields(FieldTable<MagicObstacle>& t);
  void Damage(const DamageMessage& msg);
  bool HandleMessage(std::string_view name, const MessageArg& arg) override;

 private:
  void BreakMe();
  void SetColor(Color c);
  void SetScale(Vec3 s);
  void DisableMe();
  Ref<SpriteRenderer> rend;
};

HALVIK_ENUM_NAMES(MagicObstacle::DEATH_TYPE, "ScaleVertical", "ScaleWhole", "Fade");

}  // namespace halvik
