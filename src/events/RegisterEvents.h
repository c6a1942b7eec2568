#pragma once
// Registers the event components (the runner, actors) for data.
namespace halvik {
void RegisterEventComponents();
}
