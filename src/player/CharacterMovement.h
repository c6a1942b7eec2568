#pragma once
// A marker component of scripted characters; it has no behaviour of its own.
#include "platform/scene/Component.h"

namespace halvik {

class CharacterMovement : public Component {
 public:
  void Start() override {}
  void Update() override {}
};

}  // namespace halvik
