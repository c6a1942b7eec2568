#pragma once
// Plays one event file on its own (halvik --run-event FILE): a small test room with actors
// ("Sage", "MarkLeft", "MarkRight", the hidden "Spirit") and the persistent root holding the
// event runner, a player and the main camera. The caller runs the frames (an input script can
// answer texts and choices) and stops once Finished().
#include <ostream>
#include <string>

namespace halvik {

class EventStage {
 public:
  // Builds the room and the root and starts the event. A file that is missing or does not
  // read is written to `err` and nothing starts: false.
  static bool Begin(const std::string& path, std::ostream& err);
  // The event started by Begin has ended.
  static bool Finished();
};

}  // namespace halvik
