#pragma once
// Registers the player library's component types so data can name them.

namespace halvik {

void RegisterPlayerComponents();

}  // namespace halvik
