/*
 * Checks once, on Awake, whether the chosen feature is available and deactivates the entity if it
 * is not; nothing here activates it again.
 */
#include "platform/ui/ShowIfSupported.h"

#include "platform/core/FileExchange.h"
#include "platform/core/MainLoop.h"
#include "platform/scene/FieldTable.h"

namespace halvik {

void ShowIfSupported::Fields(FieldTable<ShowIfSupported>& t) {
  t.Add("feature", &ShowIfSupported::feature);  // "Quit" (default) or "FileExchange"
}

bool ShowIfSupported::Supported(Feature f) {
  switch (f) {
    case Feature::Quit: return MainLoop::CanQuit();
    case Feature::FileExchange: return FileExchange::Available();
  }
  // Reached only by a value outside the enum, which counts as unsupported.
  return false;
}

void ShowIfSupported::Awake() {
  if (!Supported(feature)) entity().SetActive(false);
}

}  // namespace halvik
