#pragma once
// Keeps its entity only where the platform offers what it is for, and hides it for good
// elsewhere: a Quit button where the program can end (not in a browser page), an export or
// import button where files pass between the player and the game (a browser's downloads and
// file picker). A hidden button is neither drawn nor reachable by the pointer, keys or pad.
//
// Data fields:
//   "feature"  "Quit" or "FileExchange"
#include "platform/scene/Component.h"
#include "platform/scene/FieldTypes.h"

namespace halvik {

class ShowIfSupported : public Component {
 public:
  enum class Feature { Quit, FileExchange };

  Feature feature = Feature::Quit;

  static void Fields(FieldTable<ShowIfSupported>& t);
  static bool Supported(Feature feature);
  void Awake() override;
};

HALVIK_ENUM_NAMES(ShowIfSupported::Feature, "Quit", "FileExchange");

}  // namespace halvik
