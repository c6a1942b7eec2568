/*
 * Registers the components twice in a row, then looks up twelve of them by name, so that one
 * missing from the registry fails under its own name.
 */
#include "game/Registry.h"

#include "platform/scene/ComponentRegistry.h"

#include <gtest/gtest.h>

namespace halvik {
namespace {

TEST(RegistryTest, EveryLibraryRegistersItsComponents) {
  RegisterAllComponents();
  RegisterAllComponents();  // a second call changes nothing
  for (const char* name : {"Rigidbody2D", "BoxCollider2D", "TilemapCollider2D", "Camera", "SpriteRenderer",
                           "TilemapRenderer", "Animator", "AudioSource", "AudioListener", "Canvas", "Label", "Button"})
    EXPECT_TRUE(ComponentRegistry::Has(name)) << name;
}

}  // namespace
}  // namespace halvik
