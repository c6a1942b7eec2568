#pragma once
// A text asset: an event file's name (for errors) and its text.
#include "platform/scene/FieldTypes.h"

#include <string>
#include <string_view>

namespace halvik {

struct TextAsset {
  std::string name;  // "assets/events/Intro.xml", or any label for text made in code
  std::string text;

  explicit operator bool() const { return !name.empty() || !text.empty(); }
  // The asset below assets/ ("events/Intro" or "events/Intro.xml"); throws EventFileError.
  static TextAsset Load(std::string_view path);
};

// In data: the asset path as a string, "events/Intro"; null or "" for none. Loaded at once.
void ReadValue(const Json& j, TextAsset& out, FieldContext& ctx);

}  // namespace halvik
