#pragma once
// Every component type the game's data may name, registered once at start-up.

namespace halvik {

// Registers the components of each library; safe to call more than once.
void RegisterAllComponents();

}  // namespace halvik
