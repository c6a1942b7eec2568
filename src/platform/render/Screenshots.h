#pragma once
// The F12 screenshot: a numbered PNG ("screenshot-N.png", the first free N) in the data
// folder, saved at the end of the frame the key came in, once everything is drawn.
#include <string>

namespace halvik {

class Screenshots {
 public:
  static void Request();
  // Installs the Engine::Phase::EndOfFrame hook that saves a requested screenshot. Safe to
  // call again, also after Engine::Reset removed it.
  static void Install();
  static void Remove();
  static std::string NextPath();
};

}  // namespace halvik
