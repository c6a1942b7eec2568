#pragma once
// Clips the drawing and the pointer hits of its children to its own rectangle (scroll views).
#include "platform/scene/Component.h"

namespace halvik {

class RectMask2D : public Component {};

}  // namespace halvik
