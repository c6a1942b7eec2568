#pragma once
// Class-wide fields register a hook here; Engine::Reset runs them all so that each test starts
// from the process's start state.
#include <functional>

namespace halvik {

// Usage at namespace scope: `const bool registered = RegisterReset([] { Foo::count = 0; });`
bool RegisterReset(std::function<void()> hook);
void RunResetHooks();

}  // namespace halvik
