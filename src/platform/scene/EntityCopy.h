#pragma once
// Copies of an entity placed in a scene: the tree below it with every registered component,
// each field copied through its component's field table. A reference to an entity or a
// component inside the copied tree leads to its copy; one outside it stays. Listeners added
// in code are not data and do not come along.
#include "platform/scene/Entity.h"

namespace halvik {

// A copy of `original` and its children under `parent`, with the original's local placement,
// names, tags, layers, active flags and enabled components; woken as a made prefab is. A
// component type that is not registered has no field table: it is left out, with a log line.
Entity* CopyEntity(const Entity& original, Entity* parent);

}  // namespace halvik
