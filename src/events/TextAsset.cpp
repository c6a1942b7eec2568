/*
 * Load finds a text file among the assets and reads it whole, and ReadValue calls it for a path
 * held in data. Each layer turns the error below into its own kind, FileError to EventFileError to
 * FieldError.
 */
#include "events/TextAsset.h"

#include "events/EventFile.h"
#include "platform/core/Files.h"
#include "platform/core/Resources.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

namespace halvik {

TextAsset TextAsset::Load(std::string_view path) {
  auto file = Resources::Find(path, {".xml", ".txt"});
  if (!file) throw EventFileError(fmt::format("assets/{}: no such file", path));
  TextAsset asset;
  asset.name = Resources::DisplayName(*file);
  try {
    asset.text = files::ReadText(*file);
  } catch (const FileError& e) {
    throw EventFileError(e.what());
  }
  return asset;
}

void ReadValue(const Json& j, TextAsset& out, FieldContext&) {
  if (j.is_null() || (j.is_string() && j.get<std::string>().empty())) {
    // Assigning a fresh asset clears whatever the field held before.
    out = TextAsset{};
    return;
  }
  if (!j.is_string()) throw FieldError("expects an asset path such as \"events/Intro\"");
  try {
    out = TextAsset::Load(j.get<std::string>());
  } catch (const EventFileError& e) {
    throw FieldError(std::string("names a missing text asset: ") + e.what());
  }
}

}  // namespace halvik
