#pragma once
// The HUD's area-panel text (CameraUI.worldMapText). The HUD lives in a library built on this
// one, so it is reached by its registered name and field; nothing happens without a HUD.
#include <string>

namespace halvik {

void SetHudWorldMapText(const std::string& text);

}  // namespace halvik
