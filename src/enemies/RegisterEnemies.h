#pragma once
// Registers the enemy library's component types so data can name them.

namespace halvik {

void RegisterEnemyComponents();

}  // namespace halvik
