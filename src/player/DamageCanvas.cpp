/*
 * Places a floating text clear of the others, then starts its growth, its rise and the timer that
 * switches it off. The free spot must be settled before the rise starts, because the tween's goal
 * is computed from it.
 */
#include "player/DamageCanvas.h"

#include "platform/scene/Engine.h"
#include "platform/scene/FieldTable.h"
#include "platform/tween/Tween.h"

#include <cmath>
#include <vector>

namespace halvik {

void DamageCanvas::Fields(FieldTable<DamageCanvas>& t) {
  t.Add("textObj", &DamageCanvas::textObj);  // {"entity": path} the Label
}

bool DamageCanvas::HandleMessage(std::string_view name, const MessageArg& arg) {
  static const MessageTable<DamageCanvas> table{
      {"ShowText", &DamageCanvas::ShowText},
      {"Vanish", &DamageCanvas::Vanish},
  };
  return table.Call(*this, name, arg) || Component::HandleMessage(name, arg);
}

void DamageCanvas::ShowText(const std::string& s) {
  Vec3 at = transform().position();
  const std::vector<DamageCanvas*> shown = Engine::FindObjectsOfType<DamageCanvas>();
  // Each move can run into a text already passed, so the scan repeats until nothing moves. With
  // texts at heights 0 and 0.5, a new one at 0 goes to 0.5, then to 1.
  for (bool moved = true; moved;) {
    moved = false;
    for (const DamageCanvas* other : shown) {
      if (other == this) continue;
      const Vec3 o = other->transform().position();
      // The small tolerance keeps rounding from making a text exactly one line away count as
      // overlapping, which could repeat the same move forever.
      if (std::abs(o.x - at.x) < SPREAD_WIDTH && std::abs(o.y - at.y) < LINE_HEIGHT - 1e-4f) {
        at.y = o.y + LINE_HEIGHT;
        moved = true;
      }
    }
  }
  transform().SetPosition(at);
  Label* label = textObj.get();
  if (!label) label = GetComponent<Label>();
  if (label) {
    label->text = s;
    label->entity().transform().localScale = Vec3(0.5f);
    Tween::ScaleTo(&label->entity(), Vec3(1), RISE_SECONDS);
  }
  Tween::MoveTo(&entity(), transform().position() + Vec3(0, 1, 0), RISE_SECONDS);
  // A copy shown again before it vanished lives a whole second from now.
  CancelInvoke("Vanish");
  Invoke("Vanish", LIFE_SECONDS);
}

void DamageCanvas::Vanish() { entity().SetActive(false); }

}  // namespace halvik
