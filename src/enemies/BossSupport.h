#pragma once
// What the bosses do when they fall: the area's own music again and the screen unlocked.
namespace halvik {

// Asks the area settings (the component registered as "SceneVars") to play the area's music:
// the message "PlayMusic" with no clip. Logs a warning when the area has none.
void PlayAreaMusic();
// Clears PlayerMovement::LockScreen.
void UnlockScreen();

}  // namespace halvik
