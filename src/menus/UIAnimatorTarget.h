#pragma once
// Lets an Animator drive a UI Image: the animator, finding no SpriteRenderer, sends its frames
// and state colours as "OnAnimatorSprite" and "OnAnimatorColor", which this puts on the Image
// of the same entity. A state's colour tints the Image's own colour (white gives it back).
#include "platform/render/Color.h"
#include "platform/render/Sprite.h"
#include "platform/scene/Component.h"
#include "platform/scene/FieldTypes.h"

namespace halvik {

class UIAnimatorTarget : public Component {
 public:
  void Awake() override;
  bool HandleMessage(std::string_view name, const MessageArg& arg) override;

  void OnAnimatorSprite(const Sprite* sprite);
  void OnAnimatorColor(const Color& color);

 private:
  Color baseColor_ = Color::White();
};

}  // namespace halvik
