#pragma once
// Named layers (0 to 31) shared by physics, rendering and data. Names come from
// assets/layers.json {"layers": {"Default": 0, "Enemy": 8, ...}} when it exists.
#include <string>
#include <string_view>

namespace halvik {

class Layers {
 public:
  static int Index(std::string_view name);  // -1 when unknown
  static std::string_view Name(int index);  // empty when unnamed
  static int Mask(std::initializer_list<std::string_view> names);
  static void Set(int index, std::string name);
  static void Reload();  // reads assets/layers.json again
};

}  // namespace halvik
