#pragma once
// The main loop: the desktop calls each frame itself; a browser page may not block, so there
// the browser calls each frame at its display rate, after Run has returned.
#include <functional>

namespace halvik {

class MainLoop {
 public:
  // Calls `frame` once a frame until it returns false, then `end`. On the desktop Run returns
  // after `end` (`frame` keeps its own pace); in a browser it returns at once and the browser
  // calls `frame` at its display's rate.
  static void Run(std::function<bool()> frame, std::function<void()> end);

  // True once after the loop was paused (a hidden browser tab) and resumed: that frame's
  // clock should not count the time away.
  static bool TakeResumed();

  // Whether the program can end by itself: not in a browser, where the page stays open.
  static bool CanQuit();
};

}  // namespace halvik
