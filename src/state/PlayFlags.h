#pragma once
// Class-wide flags that code in several folders reads. Each keeps the name of the class that
// owns it (PauseMenu::lockPauseMenu, ShopMenu::Active, SceneVars::NoWeapons,
// ReturnToWorldMap::savePos refer here), so the player code reads them without including the
// menus or the area code above it.
#include <glm/vec3.hpp>

namespace halvik::flags {

inline bool lockPauseMenu = false;  // a panel (level-up, chapter change) holds the pause input
inline bool shopActive = false;     // a shop is open: the hero stands still, no pause
inline bool noWeapons = false;      // the area forbids using hand items
inline glm::vec3 savePos{0};        // world-map position the area's exit returns to

}  // namespace halvik::flags
