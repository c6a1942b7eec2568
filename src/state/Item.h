#pragma once
// One inventory slot of a hero: which item (a catalogue identifier) and how many.
#include <cstdint>
#include <string>

namespace halvik {

struct Item {
  static constexpr char16_t EMPTY = u'0';  // the empty hand; also marks a free slot

  char16_t id = EMPTY;
  int32_t count = 0;  // positive in a used slot, 0 in a free one

  bool IsFree() const { return id == EMPTY; }
  bool operator==(const Item&) const = default;
};

// An item identifier as UTF-8 text, for log lines and screens.
inline std::string ItemIdText(char16_t id) {
  std::string out;
  uint32_t c = id;
  if (c >= 0xD800 && c <= 0xDFFF) c = 0xFFFD;  // a lone surrogate is not a character
  if (c < 0x80) {
    out += char(c);
  } else if (c < 0x800) {
    out += char(0xC0 | (c >> 6));
    out += char(0x80 | (c & 0x3F));
  } else {
    out += char(0xE0 | (c >> 12));
    out += char(0x80 | ((c >> 6) & 0x3F));
    out += char(0x80 | (c & 0x3F));
  }
  return out;
}

}  // namespace halvik
