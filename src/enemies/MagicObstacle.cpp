/*
 * Turns an elemental hit into a timed break driven by messages. Damage compares the hit with
 * elementsToBreak and either calls BreakMe or answers with a clank. BreakMe starts a tween that
 * calls back by message name, so SetScale, SetColor and DisableMe must stay in the table of
 * HandleMessage.
 */
#include "enemies/MagicObstacle.h"

#include "enemies/EnemyHealth.h"

#include "platform/audio/AudioSource.h"
#include "platform/core/Log.h"
#include "platform/render/Camera.h"
#include "platform/scene/FieldTable.h"
#include "platform/tween/Tween.h"

#include <algorithm>

namespace halvik {

void MagicObstacle::Fields(FieldTable<MagicObstacle>& t) {
  t.Add("elementsToBreak", &MagicObstacle::elementsToBreak);  // [ELEMENT], default none
  t.Add("deathSound", &MagicObstacle::deathSound);            // sound path, none
  t.Add("deathType", &MagicObstacle::deathType);              // DEATH_TYPE, ScaleVertical
}

bool MagicObstacle::HandleMessage(std::string_view name, const MessageArg& arg) {
  static const MessageTable<MagicObstacle> table{
      {"Damage", &MagicObstacle::Damage},
      {"SetColor", &MagicObstacle::SetColor},
      {"SetScale", &MagicObstacle::SetScale},
      {"DisableMe", &MagicObstacle::DisableMe},
  };
  // The own table is tried first; a name it does not take goes on to Component.
  return table.Call(*this, name, arg) || Component::HandleMessage(name, arg);
}

void MagicObstacle::Damage(const DamageMessage& msg) {
  // The amount is not looked at here, so a matching hit of 0 still breaks it; a wrong element
  // clanks only above 0.
  if (std::find(elementsToBreak.begin(), elementsToBreak.end(), msg.ElementID) != elementsToBreak.end())
    BreakMe();
  else if (msg.Amount > 0)
    EnemyHealth::Clank(entity(), msg.ElementID);
}

void MagicObstacle::BreakMe() {
  Log::Infof("{} breaks", entity().name);
  AudioSource::PlayClipAtMainCamera(deathSound, transform().position());
  Entity* self = &entity();
  switch (deathType) {
    case DEATH_TYPE::ScaleVertical:
      // Only y goes to 0, so the width stays while the height collapses.
      Tween::ValueTo(self, Vec3(1, 1, 1), Vec3(1, 0, 1), 1.0f).OnUpdate("SetScale").OnComplete("DisableMe");
      break;
    case DEATH_TYPE::ScaleWhole:
      Tween::ValueTo(self, Vec3(1, 1, 1), Vec3(0, 0, 0), 1.0f).OnUpdate("SetScale").OnComplete("DisableMe");
      break;
    case DEATH_TYPE::Fade:
      Tween::ValueTo(self, Color(1, 1, 1, 1), Color(1, 1, 1, 0), 1.0f).OnUpdate("SetColor").OnComplete("DisableMe");
      break;
  }
}

void MagicObstacle::SetColor(Color c) {
  // Looked up on first use and kept, since only the Fade case needs a renderer.
  if (!rend) rend = GetComponent<SpriteRenderer>();
  if (rend) rend->color = c;
}

void MagicObstacle::SetScale(Vec3 s) { transform().localScale = s; }

void MagicObstacle::DisableMe() { entity().SetActive(false); }

}  // namespace halvik
