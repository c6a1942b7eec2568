#pragma once

namespace halvik {

// Makes Animator available to prefab and map data.
void RegisterAnimComponents();

}  // namespace halvik
