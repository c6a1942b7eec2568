#pragma once
// An RGBA colour, each channel 0 to 1. In data: "#RRGGBB", "#RRGGBBAA", a name ("red",
// "white", ...), or [r, g, b] / [r, g, b, a] in 0..1 (or 0..255 when any channel is above 1).
#include "platform/scene/FieldTypes.h"

#include <glm/glm.hpp>

#include <cstdint>
#include <optional>
#include <string_view>

struct SDL_Color;

namespace halvik {

struct Color {
  float r = 1, g = 1, b = 1, a = 1;

  constexpr Color() = default;
  constexpr Color(float r_, float g_, float b_, float a_ = 1) : r(r_), g(g_), b(b_), a(a_) {}
  constexpr Color(const glm::vec4& v) : r(v.x), g(v.y), b(v.z), a(v.w) {}
  constexpr operator glm::vec4() const { return {r, g, b, a}; }

  static constexpr Color White() { return {1, 1, 1, 1}; }
  static constexpr Color Black() { return {0, 0, 0, 1}; }
  static constexpr Color Red() { return {1, 0, 0, 1}; }
  static constexpr Color Green() { return {0, 1, 0, 1}; }
  static constexpr Color Blue() { return {0, 0, 1, 1}; }
  static constexpr Color Yellow() { return {1, 0.92f, 0.016f, 1}; }
  static constexpr Color Clear() { return {0, 0, 0, 0}; }

  // "#RGB", "#RRGGBB", "#RRGGBBAA" or a colour name as rich text knows them.
  static std::optional<Color> Parse(std::string_view text);
  static Color FromBytes(uint8_t r, uint8_t g, uint8_t b, uint8_t a = 255);
  static Color Lerp(const Color& a, const Color& b, float t);  // t clamped to 0..1

  Color operator*(const Color& o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }
  bool operator==(const Color&) const = default;

  SDL_Color ToSDL() const;
  uint32_t ToRGBA32() const;  // 0xRRGGBBAA
};

void ReadValue(const Json& j, Color& out, FieldContext& ctx);

}  // namespace halvik
