/*
 * Turns sprite references into pointers to frames of sheets, which are loaded once and cached by
 * name. The first lookup of a sheet reads the picture's size from its PNG header, then cuts frames
 * by the JSON file or takes the whole picture as one; the texture itself waits until a sprite is
 * asked for it. Lookups by string log a missing sheet or frame and give null, while reading a data
 * field throws instead. The pointers lead into the cached sheets, so clearing the cache ends them.
 */
#include "platform/render/Sprite.h"

#include "platform/scene/FieldTable.h"

#include "platform/core/Log.h"
#include "platform/core/Resources.h"
#include "platform/render/Graphics.h"

#include <fmt/format.h>

#include <charconv>
#include <deque>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>

namespace halvik {
namespace {

struct Cache {
  std::map<std::string, std::unique_ptr<SpriteSheet>, std::less<>> sheets;  // null: missing
  // A deque, because appending to it never moves the sprites whose addresses were handed out.
  std::deque<Sprite> made;
};

Cache& C() {
  static Cache c;
  return c;
}

// "sprites/Nessa.png" and "Nessa" both name the sheet "Nessa".
std::string SheetName(std::string_view ref) {
  // Prefix and suffix are cut independently, so "sprites/Nessa" and "Nessa.png" also give "Nessa";
  // folders after the prefix stay in the name.
  if (ref.starts_with("sprites/")) ref.remove_prefix(8);
  if (ref.ends_with(".png")) ref.remove_suffix(4);
  return std::string(ref);
}

glm::vec2 ReadPivot(const Json& j, const std::string& where) {
  if (!j.is_array() || j.size() != 2 || !j[0].is_number() || !j[1].is_number())
    throw DataError(where + ": \"pivot\" expects [x, y]");
  return {j[0].get<float>(), j[1].get<float>()};
}

// A missing key gives the fallback, but a present one must be a JSON integer: 16.0 is refused.
int ReadInt(const Json& obj, const char* key, int fallback, const std::string& where) {
  if (!obj.contains(key)) return fallback;
  if (!obj[key].is_number_integer()) throw DataError(fmt::format("{}: \"{}\" expects a whole number", where, key));
  return obj[key].get<int>();
}

// Needs texturePath and pictureSize set beforehand, as frames copy the one and are checked against
// the other. It throws at the first problem, and since Get stores the sheet only afterwards, a
// broken one isn't cached and throws again at the next lookup.
void Slice(SpriteSheet& sheet, const std::string& jsonPath) {
  std::string where = "assets/" + jsonPath;
  std::string text = Resources::ReadText(jsonPath);
  // Parsing without exceptions gives a discarded value for bad JSON, so the error below can name
  // the file.
  Json j = Json::parse(text, nullptr, false);
  if (j.is_discarded() || !j.is_object()) throw DataError(where + ": not a JSON object");
  for (auto it = j.begin(); it != j.end(); ++it)
    if (it.key() != "pixelsPerUnit" && it.key() != "pivot" && it.key() != "grid" && it.key() != "names" &&
        it.key() != "frames" && it.key() != "comment")
      throw DataError(fmt::format("{}: unknown key \"{}\"", where, it.key()));
  float ppu = kPixelsPerUnit;
  if (j.contains("pixelsPerUnit")) {
    if (!j["pixelsPerUnit"].is_number() || j["pixelsPerUnit"].get<float>() <= 0)
      throw DataError(where + ": \"pixelsPerUnit\" expects a number above 0");
    ppu = j["pixelsPerUnit"].get<float>();
  }
  glm::vec2 pivot = j.contains("pivot") ? ReadPivot(j["pivot"], where) : glm::vec2(0.5f);
  // Both kinds of frame go through here and share one numbering: after 6 grid cells the first
  // listed frame has index 6.
  auto add = [&](glm::ivec4 rect, glm::vec2 p, std::string name) {
    if (rect.z <= 0 || rect.w <= 0 || rect.x < 0 || rect.y < 0 || rect.x + rect.z > sheet.pictureSize.x ||
        rect.y + rect.w > sheet.pictureSize.y)
      throw DataError(fmt::format("{}: frame {} [{}, {}, {}, {}] lies outside the {}x{} picture", where, sheet.frames.size(),
                                  rect.x, rect.y, rect.z, rect.w, sheet.pictureSize.x, sheet.pictureSize.y));
    Sprite s;
    s.texturePath = sheet.texturePath;
    s.name = std::move(name);
    s.index = int(sheet.frames.size());
    s.rect = rect;
    s.pivot = p;
    s.pixelsPerUnit = ppu;
    sheet.frames.push_back(std::move(s));
  };
  if (j.contains("grid")) {
    const Json& g = j["grid"];
    if (!g.is_object()) throw DataError(where + ": \"grid\" expects an object");
    std::string gw = where + ": grid";
    int w = ReadInt(g, "width", 0, gw), h = ReadInt(g, "height", 0, gw);
    int margin = ReadInt(g, "margin", 0, gw), spacing = ReadInt(g, "spacing", 0, gw);
    if (w <= 0 || h <= 0) throw DataError(where + ": grid needs \"width\" and \"height\" above 0");
    // The last cell has no spacing after it, so one spacing is added before dividing. For a
    // picture 100 wide with margin 2, spacing 1 and width 15 that is 97 / 16 = 6 columns; a
    // partial cell is dropped.
    int cols = (sheet.pictureSize.x - 2 * margin + spacing) / (w + spacing);
    int rows = (sheet.pictureSize.y - 2 * margin + spacing) / (h + spacing);
    int count = ReadInt(g, "count", 0, gw);
    if (count <= 0) count = cols * rows;
    if (count > cols * rows)
      throw DataError(fmt::format("{}: grid count {} but the picture holds {} cells", where, count, cols * rows));
    std::vector<std::string> names;
    // Names are read only along with a grid; a field error is rethrown as a DataError that names
    // the file.
    if (j.contains("names")) {
      FieldContext ctx{where};
      try {
        ReadValue(j["names"], names, ctx);
      } catch (const FieldError& e) {
        throw DataError(where + ": \"names\" " + e.what());
      }
    }
    for (int i = 0; i < count; ++i) {
      // With 4 columns, frame 5 is column 1 of row 1; 16-pixel cells with margin 2 and spacing 1
      // put it at x = 2 + 17 = 19. Cells beyond the list of names stay unnamed.
      int cx = i % cols, cy = i / cols;
      add({margin + cx * (w + spacing), margin + cy * (h + spacing), w, h}, pivot,
          size_t(i) < names.size() ? names[size_t(i)] : std::string());
    }
  }
  if (j.contains("frames")) {
    if (!j["frames"].is_array()) throw DataError(where + ": \"frames\" expects a list");
    for (const Json& f : j["frames"]) {
      if (!f.is_object() || !f.contains("rect") || !f["rect"].is_array() || f["rect"].size() != 4)
        throw DataError(fmt::format("{}: frame {} needs \"rect\": [x, y, w, h]", where, sheet.frames.size()));
      glm::ivec4 r;
      for (int k = 0; k < 4; ++k) {
        if (!f["rect"][size_t(k)].is_number_integer()) throw DataError(where + ": \"rect\" expects whole numbers");
        r[k] = f["rect"][size_t(k)].get<int>();
      }
      add(r, f.contains("pivot") ? ReadPivot(f["pivot"], where) : pivot, f.value("name", std::string()));
    }
  }
  if (sheet.frames.empty()) throw DataError(where + ": no frames (give \"grid\" or \"frames\")");
}

}  // namespace

// After the 8-byte signature come the first chunk's length and type, 4 bytes each, so the width
// starts at byte 16 and the height at 20, both big-endian: 0, 0, 1, 0x40 is 320. A file shorter
// than 24 bytes gives {0, 0}.
glm::ivec2 ReadPngSize(const std::string& file) {
  std::ifstream in(file, std::ios::binary);
  unsigned char h[24];
  if (!in.read(reinterpret_cast<char*>(h), sizeof h)) return {0, 0};
  static const unsigned char sig[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  for (int i = 0; i < 8; ++i)
    if (h[i] != sig[i]) return {0, 0};
  auto be = [&](int o) { return int(uint32_t(h[o]) << 24 | uint32_t(h[o + 1]) << 16 | uint32_t(h[o + 2]) << 8 | h[o + 3]); };
  return {be(16), be(20)};
}

// The pointer holds for one graphics generation and is loaded again when that changes. A failed
// load is kept as null for the generation, but before Graphics is initialised -1 is stored, so a
// later call tries again.
SDL_Texture* Sprite::texture() const {
  int gen = Graphics::Generation();
  if (generation_ != gen) {
    texture_ = Graphics::IsInitialised() ? Graphics::LoadPaddedTexture(texturePath) : nullptr;
    generation_ = Graphics::IsInitialised() ? gen : -1;
  }
  return texture_;
}


// Each call adds another sprite, even for equal arguments, so keep the pointer rather than calling
// this every frame. ClearCache leaves these sprites alone.
const Sprite* Sprite::Create(std::string texturePath, glm::ivec4 rect, glm::vec2 pivot, float pixelsPerUnit) {
  Sprite s;
  s.texturePath = std::move(texturePath);
  s.rect = rect;
  s.pivot = pivot;
  s.pixelsPerUnit = pixelsPerUnit;
  return &C().made.emplace_back(std::move(s));
}

const Sprite* Sprite::Find(std::string_view reference) {
  std::string_view sheetName = reference, frame;
  if (size_t colon = reference.rfind(':'); colon != std::string_view::npos) {
    sheetName = reference.substr(0, colon);
    frame = reference.substr(colon + 1);
  }
  const SpriteSheet* sheet = SpriteSheet::Get(sheetName);
  if (!sheet) return nullptr;
  if (frame.empty()) return sheet->Frame(0);
  int index = 0;
  auto [p, ec] = std::from_chars(frame.data(), frame.data() + frame.size(), index);
  // Only text that is a number to its last character is an index: "3" is frame 3, "3a" a name. A
  // frame named "3" can't be reached by that name.
  const Sprite* s = (ec == std::errc() && p == frame.data() + frame.size()) ? sheet->Frame(index) : sheet->Find(frame);
  if (!s) Log::Errorf("assets/{}: no frame \"{}\" (the sheet has {})", sheet->texturePath, frame, sheet->size());
  return s;
}

const Sprite* SpriteSheet::Frame(int index) const {
  return index >= 0 && size_t(index) < frames.size() ? &frames[size_t(index)] : nullptr;
}

// The first of several equal names wins. Unnamed frames hold "", so callers deal with an empty
// name before coming here.
const Sprite* SpriteSheet::Find(std::string_view frameName) const {
  for (const Sprite& s : frames)
    if (s.name == frameName) return &s;
  return nullptr;
}

const SpriteSheet* SpriteSheet::Get(std::string_view ref) {
  std::string name = SheetName(ref);
  Cache& c = C();
  if (auto it = c.sheets.find(name); it != c.sheets.end()) return it->second.get();
  auto sheet = std::make_unique<SpriteSheet>();
  sheet->name = name;
  sheet->texturePath = "sprites/" + name + ".png";
  auto file = Resources::Find(sheet->texturePath);
  if (!file) {
    Log::Errorf("assets/{}: no such sprite sheet", sheet->texturePath);
    // Remembered as null, so later lookups return at once without searching or logging again.
    c.sheets[name] = nullptr;
    return nullptr;
  }
  sheet->pictureSize = ReadPngSize(file->string());
  if (sheet->pictureSize.x <= 0) {
    Log::Errorf("assets/{}: not a PNG picture", sheet->texturePath);
    c.sheets[name] = nullptr;
    return nullptr;
  }
  std::string jsonPath = "sprites/" + name + ".json";
  if (Resources::Find(jsonPath)) {
    Slice(*sheet, jsonPath);
  } else {
    Sprite s;
    s.texturePath = sheet->texturePath;
    s.rect = {0, 0, sheet->pictureSize.x, sheet->pictureSize.y};
    sheet->frames.push_back(std::move(s));
  }
  // Stored only when complete; moving the unique_ptr leaves the sheet and its frames at the same
  // addresses.
  return (c.sheets[name] = std::move(sheet)).get();
}

void SpriteSheet::ClearCache() { C().sheets.clear(); }

// Writes `out` only on success. In the object form "index" wins over "name", and with neither the
// first frame is taken.
void ReadValue(const Json& j, const Sprite*& out, FieldContext&) {
  if (j.is_null()) {
    out = nullptr;
    return;
  }
  std::string sheetName;
  std::string frame;
  if (j.is_string()) {
    std::string ref = j.get<std::string>();
    size_t colon = ref.rfind(':');
    sheetName = ref.substr(0, colon);
    if (colon != std::string::npos) frame = ref.substr(colon + 1);
  } else if (j.is_object() && j.contains("sheet") && j["sheet"].is_string()) {
    sheetName = j["sheet"].get<std::string>();
    if (j.contains("index")) {
      if (!j["index"].is_number_integer()) throw FieldError("\"index\" expects a whole number");
      // Made into text so that both forms share the lookup below.
      frame = std::to_string(j["index"].get<int>());
    } else if (j.contains("name")) {
      if (!j["name"].is_string()) throw FieldError("\"name\" expects a frame name");
      frame = j["name"].get<std::string>();
    }
  } else {
    throw FieldError("expects a sprite: \"Sheet\", \"Sheet:index\" or {\"sheet\": \"Sheet\", \"index\": N}");
  }
  // Checked before Get builds a file path from the name.
  if (!Resources::IsSafe(sheetName)) throw FieldError("refused sprite path \"" + sheetName + "\"");
  const SpriteSheet* sheet = SpriteSheet::Get(sheetName);
  if (!sheet) throw FieldError("no sprite sheet assets/sprites/" + SheetName(sheetName) + ".png");
  const Sprite* s = frame.empty() ? sheet->Frame(0) : nullptr;
  if (!frame.empty()) {
    int index = 0;
    auto [p, ec] = std::from_chars(frame.data(), frame.data() + frame.size(), index);
    s = (ec == std::errc() && p == frame.data() + frame.size()) ? sheet->Frame(index) : sheet->Find(frame);
  }
  if (!s) throw FieldError(fmt::format("sprite sheet \"{}\" has no frame \"{}\" ({} frames)", sheet->name, frame, sheet->size()));
  out = s;
}

}  // namespace halvik
