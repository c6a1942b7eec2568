// Event files: a refusal is EventFileError; a file that reads must write and read back the same.
#include "FuzzSupport.h"
#include "events/EventFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace halvik;
  fuzz::QuietLog();
  std::string written;
  try {
    DialogueHolder holder = EventFile::Read(fuzz::AsText(data, size), "events/Fuzz.xml");
    written = EventFile::Write(holder);
  } catch (const DataError&) {
    return 0;
  }
  try {
    DialogueHolder again = EventFile::Read(written, "events/Fuzz.xml");
    if (EventFile::Write(again) != written) fuzz::Broken("an event file changed on reading back", written);
  } catch (const DataError& e) {
    fuzz::Broken(std::string("a written event file does not read back: ") + e.what(), written);
  }
  return 0;
}
