#pragma once
// Registers the world objects (area settings, music, exits, pick-ups, characters, effect
// helpers) so data can name them.
namespace halvik {
void RegisterWorldComponents();
}
