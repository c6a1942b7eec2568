/*
 * Keeps one table of 32 layer names and translates between names, indices and bit masks. The table
 * fills on first use through Names, from built-in names and then layers.json, whose entries
 * replace them.
 */
#include "platform/scene/Layers.h"

#include "platform/core/Files.h"
#include "platform/core/Log.h"
#include "platform/core/Resources.h"

#include <nlohmann/json.hpp>

#include <array>

namespace halvik {
namespace {
std::array<std::string, 32> table;
bool loaded = false;

std::array<std::string, 32>& Names() {
  if (!loaded) Layers::Reload();
  return table;
}
}  // namespace

void Layers::Reload() {
  // Set before reading, so a missing or malformed file is not tried again on every lookup.
  loaded = true;
  table.fill({});
  table[0] = "Default";
  table[1] = "TransparentFX";
  table[2] = "Ignore Raycast";
  table[4] = "Water";
  table[5] = "UI";
  auto file = Resources::Find("layers.json");
  if (!file) return;
  try {
    auto j = nlohmann::json::parse(files::ReadText(*file));
    for (auto& [name, index] : j.at("layers").items()) {
      int i = index.get<int>();
      // Indices outside 0 to 31 are dropped.
      if (i >= 0 && i < 32) table[size_t(i)] = name;
    }
  } catch (const std::exception& e) {
    Log::Errorf("assets/layers.json: {}", ParserMessage(e.what()));
  }
}

int Layers::Index(std::string_view name) {
  auto& names = Names();
  for (size_t i = 0; i < names.size(); ++i)
    if (names[i] == name) return int(i);
  return -1;
}

std::string_view Layers::Name(int index) {
  if (index < 0 || index >= 32) return {};
  return Names()[size_t(index)];
}

// With the built-in names, {"Default", "Water"} gives 1 | 16 = 17. Unknown names add no bit.
int Layers::Mask(std::initializer_list<std::string_view> names) {
  int mask = 0;
  for (auto n : names)
    if (int i = Index(n); i >= 0) mask |= 1 << i;
  return mask;
}

void Layers::Set(int index, std::string name) {
  if (index >= 0 && index < 32) Names()[size_t(index)] = std::move(name);
}

}  // namespace halvik
