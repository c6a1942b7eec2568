/*
 * Puts the sprites and colours that arrive as animator messages on the entity's Image, tinting the
 * colour the Image had at Awake.
 */
#include "menus/UIAnimatorTarget.h"

#include "platform/ui/Image.h"

namespace halvik {

void UIAnimatorTarget::Awake() {
  if (Image* image = GetComponent<Image>()) baseColor_ = image->color;
}

bool UIAnimatorTarget::HandleMessage(std::string_view name, const MessageArg& arg) {
  static const MessageTable<UIAnimatorTarget> table{
      {"OnAnimatorSprite", &UIAnimatorTarget::OnAnimatorSprite},
      {"OnAnimatorColor", &UIAnimatorTarget::OnAnimatorColor},
  };
  return table.Call(*this, name, arg) || Component::HandleMessage(name, arg);
}

void UIAnimatorTarget::OnAnimatorSprite(const Sprite* sprite) {
  if (Image* image = GetComponent<Image>(); image && sprite) image->sprite = sprite;
}

void UIAnimatorTarget::OnAnimatorColor(const Color& color) {
  // Multiplies the colour saved at Awake, not the one now shown, so tints do not build up.
  if (Image* image = GetComponent<Image>()) image->color = baseColor_ * color;
}

}  // namespace halvik
