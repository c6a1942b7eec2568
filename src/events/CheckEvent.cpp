/*
 * Turns an event file into a numbered listing, and a failed read or parse into a printed message
 * and return value 1.
 */
#include "events/CheckEvent.h"

#include "events/EventFile.h"
#include "platform/core/Files.h"
#include "platform/core/Log.h"

namespace halvik {

int CheckEventFile(const std::string& path, std::ostream& out) {
  std::string text;
  try {
    text = files::ReadText(path);
  } catch (const FileError& e) {
    out << Log::Printable(e.what()) << "\n";
    return 1;
  }
  try {
    DialogueHolder holder = EventFile::Read(text, path);
    // The number is the item's index from 0, the same count that jump targets use.
    for (size_t i = 0; i < holder.items.size(); ++i) out << i << ": " << Log::Printable(holder.items[i]->ToString()) << "\n";
    return 0;
  } catch (const EventFileError& e) {
    out << Log::Printable(e.what()) << "\n";
    return 1;
  }
}

}  // namespace halvik
