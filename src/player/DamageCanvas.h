#pragma once
// The floating text over an entity (lost hit points, experience, gold): the template of the
// pool "DMG". Take a copy from the pool at the place and send it "ShowText" with rich text;
// it rises one unit while growing from half size, and goes back to the pool after a second.
// Texts that would cover one another (a hit, the experience and gold it pays, several hits at
// once) stack upwards, a line apart.
//
// Data fields:
//   "textObj"  {"entity": path} the Label that shows the text
#include "platform/scene/Component.h"
#include "platform/scene/FieldTypes.h"
#include "platform/ui/Label.h"

#include <string>

namespace halvik {

class DamageCanvas : public Component {
 public:
  static constexpr float RISE_SECONDS = 0.5f;
  static constexpr float LIFE_SECONDS = 1.0f;
  static constexpr float LINE_HEIGHT = 0.5f;   // units between texts stacked on one spot
  static constexpr float SPREAD_WIDTH = 1.6f;  // units: texts closer side by side overlap

  Ref<Label> textObj;

  static void Fields(FieldTable<DamageCanvas>& t);

  void ShowText(const std::string& s);
  // Switches the entity off (back to its pool).
  void Vanish();

  bool HandleMessage(std::string_view name, const MessageArg& arg) override;
};

}  // namespace halvik
