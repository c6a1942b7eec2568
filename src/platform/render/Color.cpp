/*
 * Converts colours between text, JSON values, bytes and the float channels the engine works with.
 * Text and byte forms pass through FromBytes, while JSON lists are scaled on their own path. Input
 * that can't be read gives an empty optional from Parse, which ReadValue turns into a FieldError
 * before touching its output.
 */
#include "platform/render/Color.h"

#include <SDL.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <string>
#include <nlohmann/json.hpp>

namespace halvik {
namespace {

// The value is packed as 0xRRGGBBAA, the layout ToRGBA32 produces.
struct NamedColor {
  std::string_view name;
  uint32_t rgba;
};

// The names rich-text labels accept.
constexpr std::array kNames = {
    NamedColor{"aqua", 0x00ffffff},      NamedColor{"black", 0x000000ff},    NamedColor{"blue", 0x0000ffff},
    NamedColor{"brown", 0xa52a2aff},     NamedColor{"cyan", 0x00ffffff},     NamedColor{"darkblue", 0x0000a0ff},
    NamedColor{"fuchsia", 0xff00ffff},   NamedColor{"green", 0x008000ff},    NamedColor{"grey", 0x808080ff},
    NamedColor{"gray", 0x808080ff},      NamedColor{"lightblue", 0xadd8e6ff}, NamedColor{"lime", 0x00ff00ff},
    NamedColor{"magenta", 0xff00ffff},   NamedColor{"maroon", 0x800000ff},   NamedColor{"navy", 0x000080ff},
    NamedColor{"olive", 0x808000ff},     NamedColor{"orange", 0xffa500ff},   NamedColor{"purple", 0x800080ff},
    NamedColor{"red", 0xff0000ff},       NamedColor{"silver", 0xc0c0c0ff},   NamedColor{"teal", 0x008080ff},
    NamedColor{"white", 0xffffffff},     NamedColor{"yellow", 0xffff00ff},   NamedColor{"clear", 0x00000000},
};

// Gives -1 for anything but a hex digit. The cast to unsigned char matters because tolower is
// undefined for negative values.
int Hex(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  c = char(std::tolower(static_cast<unsigned char>(c)));
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

Color FromRGBA(uint32_t v) {
  return Color::FromBytes(uint8_t(v >> 24), uint8_t(v >> 16), uint8_t(v >> 8), uint8_t(v));
}

// Adding 0.5 rounds to nearest instead of cutting off: 0.5 becomes 128, and 128 / 255 comes back
// as 128.
uint8_t Byte(float f) { return uint8_t(std::clamp(f, 0.0f, 1.0f) * 255.0f + 0.5f); }

}  // namespace

std::optional<Color> Color::Parse(std::string_view text) {
  if (!text.empty() && text[0] == '#') {
    std::string_view h = text.substr(1);
    std::array<int, 8> d{};
    // At most eight digits are decoded, which keeps longer text inside the array; the length
    // checks below then reject it.
    for (size_t i = 0; i < h.size() && i < d.size(); ++i)
      if ((d[i] = Hex(h[i])) < 0) return std::nullopt;
    if (h.size() == 3 || h.size() == 4) {
      // Times 17 repeats the digit: 8 becomes 136, or 0x88, and f becomes 255.
      auto n = [&](size_t i) { return uint8_t(d[i] * 17); };
      return FromBytes(n(0), n(1), n(2), h.size() == 4 ? n(3) : 255);
    }
    if (h.size() == 6 || h.size() == 8) {
      // Here i is the position of a pair's first digit, hence the steps of two: "#ff8000" gives
      // 255, 128 and 0.
      auto n = [&](size_t i) { return uint8_t(d[i] * 16 + d[i + 1]); };
      return FromBytes(n(0), n(2), n(4), h.size() == 8 ? n(6) : 255);
    }
    return std::nullopt;
  }
  std::string lower(text);
  for (char& c : lower) c = char(std::tolower(static_cast<unsigned char>(c)));
  for (const auto& n : kNames)
    if (n.name == lower) return FromRGBA(n.rgba);
  return std::nullopt;
}

Color Color::FromBytes(uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
  return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f};
}

Color Color::Lerp(const Color& a, const Color& b, float t) {
  t = std::clamp(t, 0.0f, 1.0f);
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

SDL_Color Color::ToSDL() const { return SDL_Color{Byte(r), Byte(g), Byte(b), Byte(a)}; }

uint32_t Color::ToRGBA32() const {
  // Widened before the shift, since a byte promoted to int would run into the sign bit at 24.
  return uint32_t(Byte(r)) << 24 | uint32_t(Byte(g)) << 16 | uint32_t(Byte(b)) << 8 | uint32_t(Byte(a));
}

void ReadValue(const Json& j, Color& out, FieldContext&) {
  if (j.is_string()) {
    auto c = Color::Parse(j.get<std::string>());
    if (!c) throw FieldError("expects a colour: \"#RRGGBB\", \"#RRGGBBAA\", a name or [r, g, b, a]");
    out = *c;
    return;
  }
  if (!j.is_array() || j.size() < 3 || j.size() > 4)
    throw FieldError("expects a colour: \"#RRGGBB\", \"#RRGGBBAA\", a name or [r, g, b, a]");
  float v[4] = {0, 0, 0, 1};
  bool bytes = false;
  for (size_t i = 0; i < j.size(); ++i) {
    if (!j[i].is_number()) throw FieldError("expects numbers in a colour list");
    v[i] = j[i].get<float>();
    if (v[i] > 1) bytes = true;
  }
  // One channel above 1 puts the whole list in bytes: [255, 128, 0] becomes 1, 0.502, 0. Only the
  // given channels are divided, so a left-out alpha stays 1, but a written alpha of 1 becomes
  // 1/255.
  if (bytes) {
    for (size_t i = 0; i < j.size(); ++i) v[i] /= 255.0f;
  }
  out = Color(v[0], v[1], v[2], v[3]);
}

}  // namespace halvik
