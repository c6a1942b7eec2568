#include "player/DamageCanvas.h"

#include "platform/scene/FieldTable.h"
#include "platform/tween/Tween.h"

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
