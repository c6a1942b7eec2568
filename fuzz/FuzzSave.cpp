// Save slot text: a refusal is SaveError; anything read must save and read back the same.
#include "FuzzSupport.h"
#include "state/SaveError.h"
#include "state/SaveFormat.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace halvik;
  fuzz::QuietLog();
  std::vector<std::string> repairs;
  GameData record;
  try {
    record = SaveFormat::FromJson(fuzz::AsText(data, size), "file0.dat", repairs);
  } catch (const SaveError&) {
    return 0;
  }
  // What the game writes it must read back whole, without repairs.
  std::string saved = SaveFormat::ToJson(record);
  std::vector<std::string> again;
  GameData reread;
  try {
    reread = SaveFormat::FromJson(saved, "file0.dat", again);
  } catch (const SaveError& e) {
    fuzz::Broken(std::string("a saved record does not read back: ") + e.what(), saved);
  }
  if (!again.empty()) fuzz::Broken("a saved record needed repairs: " + again.front(), saved);
  if (SaveFormat::ToJson(reread) != saved) fuzz::Broken("a saved record changed on reading back", saved);
  return 0;
}
