/*
 * Puts the Animator component type into ComponentRegistry under the key "Animator".
 */
#include "platform/anim/RegisterAnim.h"

#include "platform/anim/Animator.h"
#include "platform/scene/ComponentRegistry.h"

namespace halvik {

void RegisterAnimComponents() { ComponentRegistry::Add<Animator>("Animator"); }

}  // namespace halvik
