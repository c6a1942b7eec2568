/*
 * Fills a save row's two label references from a JSON object, rejecting other shapes and unknown
 * keys.
 */
#include "menus/FilePiece.h"
#include <nlohmann/json.hpp>
#include "platform/scene/FieldTable.h"

namespace halvik {

void ReadValue(const Json& j, FilePiece& out, FieldContext& ctx) {
  if (!j.is_object()) throw FieldError("expects {\"fileStory\": {\"entity\": path}, \"fileID\": {\"entity\": path}}");
  // A key left out is no error: its reference keeps the value it had.
  for (const auto& [key, value] : j.items()) {
    if (key == "fileStory") ReadValue(value, out.fileStory, ctx);
    else if (key == "fileID") ReadValue(value, out.fileID, ctx);
    else throw FieldError("unknown key \"" + key + "\" (expects \"fileStory\" and \"fileID\")");
  }
}

}  // namespace halvik
