#pragma once

namespace halvik {

// Makes AudioSource and AudioListener available to prefab and map data.
void RegisterAudioComponents();

}  // namespace halvik
