#pragma once
// Makes the menu and HUD components known to data: the title, the HUD, the pause menu with
// its stats and equipment screens, the shop, and the menu controls.
namespace halvik {
void RegisterMenuComponents();
}
