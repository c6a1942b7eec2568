/*
 * Reads Tiled maps and tilesets from XML into TileMapData, checking numbers and sizes on the way
 * in. LoadTileMap finds and reads the file, then ParseTileMap takes the map's attributes, its
 * tilesets and finally its layers, walking nested groups recursively. A Reader goes along with
 * each file and ties errors to a line of its text; bad data throws DataError and no partial map is
 * returned. Features the game ignores don't fail the load: they are gathered in one list and
 * logged once per map. Parsing may happen on several threads at once, so the record of maps
 * already logged is guarded by a mutex.
 */
#include "platform/scene/TileMapData.h"

#include "platform/core/Files.h"
#include "platform/core/Log.h"
#include "platform/core/Resources.h"

#include <fmt/format.h>
#include <pugixml.hpp>

#include <algorithm>
#include <cmath>
#include <mutex>
#include <set>
#include <charconv>
#include <cstdlib>
#include <filesystem>

namespace halvik {

// Typed properties are checked when read; a string read as a number saturates or reads as 0.
int TileProperty::AsInt() const {
  // Read as long long so that there is room to clamp: "3000000000" gives 2147483647. Reading stops
  // at the first character that isn't part of the number, so "12px" gives 12 and "abc" gives 0.
  long long v = std::strtoll(value.c_str(), nullptr, 10);
  return int(std::clamp<long long>(v, INT32_MIN, INT32_MAX));
}
float TileProperty::AsFloat() const {
  float v = std::strtof(value.c_str(), nullptr);
  // A value too large for a float reads as infinity, and "nan" is accepted by strtof; both become
  // 0.
  return std::isfinite(v) ? v : 0.0f;
}

// Each tileset owns the numbers from its firstGid up to the next one's, so the match is the
// largest firstGid not above gid. With tilesets at 1 and 101, gid 100 falls in the first and 101
// in the second. The list needn't be sorted. The tile count isn't checked, so a number past the
// last tile still returns the last tileset. The pointer is into tilesets and lasts while that
// vector is unchanged.
const Tileset* TileMapData::TilesetFor(uint32_t gid) const {
  // Removes the flag bits stored above the tile number; otherwise a flagged tile would look like a
  // huge gid.
  gid &= kGidMask;
  if (gid == 0) return nullptr;
  const Tileset* best = nullptr;
  for (const auto& ts : tilesets)
    if (uint32_t(ts.firstGid) <= gid && (!best || ts.firstGid > best->firstGid)) best = &ts;
  return best;
}

namespace {

using namespace tilemap_limits;

// Holds references, so the text and the path must outlive it. The text is kept to turn a node's
// offset into a line number.
struct Reader {
  const std::string& text;
  const std::string& file;
  std::vector<std::string>* unused = nullptr;  // what the game ignores, for one log line

  // For things that are legal in Tiled but have no effect in the game. With no list set, the note
  // is dropped.
  void Unused(const pugi::xml_node& node, const std::string& what) const {
    if (unused) unused->push_back(fmt::format("{} (line {})", what, PlaceInText(text, node.offset_debug()).line));
  }

  // Marked noreturn so that callers can treat the values after a check as valid without a return
  // of their own.
  [[noreturn]] void Fail(const pugi::xml_node& node, const std::string& what) const {
    throw DataError(fmt::format("assets/{}:{}: {}", file, PlaceInText(text, node.offset_debug()).line, what));
  }

  // The whole attribute has to be a number: "12px", " 12" and an empty value fail. A missing
  // attribute gives the fallback instead.
  int Int(const pugi::xml_node& node, const char* attr, int fallback) const {
    pugi::xml_attribute a = node.attribute(attr);
    if (!a) return fallback;
    const char* s = a.value();
    int v = 0;
    auto [end, ec] = std::from_chars(s, s + std::strlen(s), v);
    if (ec == std::errc::result_out_of_range) Fail(node, fmt::format("\"{}\" is out of range", attr));
    if (ec != std::errc() || *end) Fail(node, fmt::format("\"{}\" is not an integer", attr));
    return v;
  }

  // An integer the game can use: inside [lo, hi].
  int Int(const pugi::xml_node& node, const char* attr, int fallback, int lo, int hi) const {
    // The fallback goes through the range check as well, so it must itself lie within lo and hi.
    int v = Int(node, attr, fallback);
    if (v < lo || v > hi) Fail(node, fmt::format("\"{}\" is {}, outside {}..{}", attr, v, lo, hi));
    return v;
  }

  // A finite number no larger than any real map needs.
  float Float(const pugi::xml_node& node, const char* attr, float fallback, float lo = -kMaxCoordinate,
              float hi = kMaxCoordinate) const {
    pugi::xml_attribute a = node.attribute(attr);
    if (!a) return fallback;
    char* end = nullptr;
    float v = std::strtof(a.value(), &end);
    if (end == a.value() || *end) Fail(node, fmt::format("\"{}\" is not a number", attr));
    // Written as a negated "inside" test because comparisons with NaN are false: NaN fails here,
    // where a test for "below lo or above hi" would let it pass. Infinity fails too.
    if (!(v >= lo && v <= hi)) Fail(node, fmt::format("\"{}\" is {}, outside {:g}..{:g}", attr, a.value(), lo, hi));
    return v;
  }

  // Unsigned because flags sit in the top bits: 2147483649 is tile 1 with the highest bit set and
  // wouldn't fit an int. A missing attribute means 0, no tile.
  uint32_t Gid(const pugi::xml_node& node, const char* attr) const {
    pugi::xml_attribute a = node.attribute(attr);
    if (!a) return 0;
    const char* s = a.value();
    uint32_t v = 0;
    auto [end, ec] = std::from_chars(s, s + std::strlen(s), v);
    if (ec != std::errc() || *end) Fail(node, fmt::format("\"{}\" is not a tile number", attr));
    return v;
  }

  // Checks int and float values now, while the line is known, so a typing mistake is reported at
  // its place rather than read later as 0. Other types are stored as text without a check. If a
  // name occurs twice, the last one counts.
  TileProperties Properties(const pugi::xml_node& node) const {
    TileProperties out;
    for (auto p : node.child("properties").children("property")) {
      TileProperty prop;
      prop.type = p.attribute("type") ? p.attribute("type").value() : "string";
      // Tiled writes strings with line breaks as the element's text instead of a value attribute,
      // hence the second source.
      prop.value = p.attribute("value") ? p.attribute("value").value() : p.text().get();
      if (prop.type == "int") {
        int v = 0;
        auto [end, ec] = std::from_chars(prop.value.data(), prop.value.data() + prop.value.size(), v);
        if (ec != std::errc() || end != prop.value.data() + prop.value.size())
          Fail(p, fmt::format("property \"{}\" is not a 32-bit integer", p.attribute("name").value()));
      } else if (prop.type == "float") {
        char* end = nullptr;
        double v = std::strtod(prop.value.c_str(), &end);
        // The limit lies just under the largest float, so a value accepted here stays finite in
        // AsFloat. The negated test rejects NaN as well.
        if (end == prop.value.c_str() || *end || !(std::fabs(v) <= 3.4e38))
          Fail(p, fmt::format("property \"{}\" is not a finite number", p.attribute("name").value()));
      }
      out[p.attribute("name").value()] = std::move(prop);
    }
    return out;
  }

  // A path in the file relative to the file's folder, as an asset path.
  std::string AssetPath(const pugi::xml_node& node, const std::string& base, const char* rel) const {
    // Normalising works on the text alone and must come before the check: "../tiles/b.png" named
    // in "scenes/a.tmx" becomes "tiles/b.png", which stays inside the assets.
    auto p = (std::filesystem::path(base).parent_path() / rel).lexically_normal().generic_string();
    if (!Resources::IsSafe(p)) Fail(node, fmt::format("\"{}\" leaves the assets folder", rel));
    return p;
  }
};

// Serves both tilesets written inside the map and those in files of their own. The base is the
// file that holds the element, since image paths are relative to it. The caller sets firstGid,
// which isn't part of the body.
void ReadTilesetBody(const Reader& r, const pugi::xml_node& ts, const std::string& base, Tileset& out) {
  if (ts.attribute("name")) out.name = ts.attribute("name").value();
  out.tileWidth = r.Int(ts, "tilewidth", out.tileWidth, 1, kMaxTileSize);
  out.tileHeight = r.Int(ts, "tileheight", out.tileHeight, 1, kMaxTileSize);
  out.spacing = r.Int(ts, "spacing", 0, 0, kMaxSpacing);
  out.margin = r.Int(ts, "margin", 0, 0, kMaxSpacing);
  out.columns = r.Int(ts, "columns", 0, 0, kMaxTilesPerSet);
  out.tileCount = r.Int(ts, "tilecount", 0, 0, kMaxTilesPerSet);
  if (auto img = ts.child("image")) {
    out.image = r.AssetPath(img, base, img.attribute("source").value());
    out.imageWidth = r.Int(img, "width", 0, 0, kMaxImageSize);
    out.imageHeight = r.Int(img, "height", 0, 0, kMaxImageSize);
  }
  if (auto offset = ts.child("tileoffset")) r.Unused(offset, fmt::format("tile offset of tileset \"{}\"", out.name));
  for (auto t : ts.children("tile")) {
    TileDef def;
    def.id = r.Int(t, "id", 0, 0, kMaxTilesPerSet - 1);
    // The kind may stand in either attribute; "type" wins when both are there.
    def.type = t.attribute("type") ? t.attribute("type").value() : t.attribute("class").value();
    def.properties = r.Properties(t);
    for (auto f : t.child("animation").children("frame")) {
      // Checked before the push, so the list can't grow past its limit.
      if (def.animation.size() >= size_t(kMaxFrames)) r.Fail(f, fmt::format("a tile has more than {} animation frames", kMaxFrames));
      def.animation.push_back({r.Int(f, "tileid", 0, 0, kMaxTilesPerSet - 1), r.Int(f, "duration", 100, 0, kMaxFrameMs)});
    }
    if (auto img = t.child("image")) def.image = r.AssetPath(img, base, img.attribute("source").value());
    // Shapes are kept as their x, y, width and height, whatever kind they are; sizes can't be
    // negative, as the lower bound is 0.
    for (auto o : t.child("objectgroup").children("object")) {
      if (def.collisionRects.size() >= size_t(kMaxShapesPerTile))
        r.Fail(o, fmt::format("a tile has more than {} collision shapes", kMaxShapesPerTile));
      def.collisionRects.push_back({r.Float(o, "x", 0), r.Float(o, "y", 0), r.Float(o, "width", 0, 0),
                                    r.Float(o, "height", 0, 0)});
    }
    out.tiles[def.id] = std::move(def);
  }
  // Derives the columns when the file gives none. Spacing is added once because the last tile in a
  // row has none after it: a 173-pixel image with margin 2, spacing 1 and 16-pixel tiles gives
  // (173 - 4 + 1) / 17 = 10. The divisor is at least 1 because the tile width is. An image
  // narrower than one tile still counts as one column.
  if (out.columns == 0 && out.imageWidth > 0)
    out.columns = std::max(1, (out.imageWidth - 2 * out.margin + out.spacing) / (out.tileWidth + out.spacing));
}

// The source path is relative to the map, but everything inside the tileset is relative to the
// tileset's own file, so path is passed on as the new base.
Tileset LoadExternalTileset(const pugi::xml_node& ref, const Reader& mapReader, const std::string& mapFile) {
  std::string path = mapReader.AssetPath(ref, mapFile, ref.attribute("source").value());
  auto file = Resources::Find(path);
  if (!file) mapReader.Fail(ref, fmt::format("tileset \"{}\" not found", path));
  std::string text;
  try {
    text = files::ReadText(*file);
  } catch (const FileError& e) {
    throw DataError(e.what());
  }
  pugi::xml_document doc;
  pugi::xml_parse_result res = doc.load_buffer(text.data(), text.size());
  if (!res) throw DataError(fmt::format("assets/{}:{}: {}", path, PlaceInText(text, res.offset).line, res.description()));
  // A new Reader makes errors point into the tileset's text, while notes on ignored features still
  // go to the map's list.
  Reader r{text, path, mapReader.unused};
  pugi::xml_node ts = doc.child("tileset");
  if (!ts) throw DataError(fmt::format("assets/{}: the root element is not \"tileset\"", path));
  Tileset out;
  out.source = path;
  ReadTilesetBody(r, ts, path, out);
  return out;
}

// Returns exactly width times height tile numbers, flag bits included, or throws. Three encodings
// are read: CSV, plain base64 and one element per tile.
std::vector<uint32_t> ReadLayerData(const Reader& r, const pugi::xml_node& layer, int width, int height) {
  pugi::xml_node data = layer.child("data");
  if (!data) r.Fail(layer, "the layer has no data");
  if (data.child("chunk")) r.Fail(data, "infinite maps are not supported; turn off \"Infinite\" in the map properties");
  std::string encoding = data.attribute("encoding").value();
  std::vector<uint32_t> gids;
  const size_t expected = size_t(width) * size_t(height);
  // The size is already bounded: ReadLayers has compared it with the map's and counted it against
  // the total before calling.
  gids.reserve(expected);
  auto tooMany = [&] { r.Fail(data, fmt::format("the layer holds more than {} x {} tiles", width, height)); };
  if (encoding == "csv") {
    const char* s = data.text().get();
    const char* last = s + std::strlen(s);
    // Separators are skipped as a run, so "1,,2" yields two numbers and not an empty cell between
    // them; the count check at the end catches the shortfall.
    while (s < last) {
      while (*s == ',' || *s == ' ' || *s == '\n' || *s == '\r' || *s == '\t') ++s;
      if (s >= last) break;
      uint32_t v = 0;
      auto [end, ec] = std::from_chars(s, last, v);
      if (ec != std::errc()) r.Fail(data, "the layer's data is not a list of tile numbers");
      // Checked before the push, so text with too many numbers stops at the limit instead of
      // filling memory.
      if (gids.size() == expected) tooMany();
      gids.push_back(v);
      s = end;
    }
  } else if (encoding == "base64") {
    if (data.attribute("compression")) r.Fail(data, "compressed layer data is not supported; save the map with CSV layers");
    static const std::string chars = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string bytes;
    int bits = 0, acc = 0;
    for (const char* s = data.text().get(); *s; ++s) {
      // Line breaks and the "=" padding aren't in the alphabet and are skipped.
      size_t k = chars.find(*s);
      if (k == std::string::npos) continue;
      // Each character adds six bits, and a byte is taken off whenever eight or more are waiting;
      // the remainder stays for the next round. "AQAAAA==" gives the bytes 1, 0, 0, 0, which is
      // tile number 1.
      acc = (acc << 6) | int(k);
      bits += 6;
      if (bits >= 8) {
        bits -= 8;
        bytes.push_back(char((acc >> bits) & 0xFF));
      }
    }
    if (bytes.size() / 4 > expected) tooMany();
    // Four bytes make one number, lowest byte first. Shifting them together gives the same result
    // whatever the byte order of the machine.
    for (size_t i = 0; i + 3 < bytes.size(); i += 4)
      gids.push_back(uint32_t(uint8_t(bytes[i])) | uint32_t(uint8_t(bytes[i + 1])) << 8 |
                     uint32_t(uint8_t(bytes[i + 2])) << 16 | uint32_t(uint8_t(bytes[i + 3])) << 24);
  } else if (encoding.empty()) {
    for (auto t : data.children("tile")) {
      if (gids.size() == expected) tooMany();
      gids.push_back(r.Gid(t, "gid"));
    }
  } else {
    r.Fail(data, fmt::format("unknown layer encoding \"{}\"", encoding));
  }
  // Fewer tiles than the layer's area is an error too, so each cell has an entry.
  if (gids.size() != size_t(width) * size_t(height))
    r.Fail(data, fmt::format("the layer holds {} tiles, not {} x {}", gids.size(), width, height));
  return gids;
}

}  // namespace

namespace {

// Offsets, visibility and opacity that a layer takes from the groups around it.
struct Inherited {
  // The starting values change nothing when combined: no offset, visible, full opacity.
  glm::vec2 offset{0, 0};
  bool visible = true;
  float opacity = 1;
  int depth = 0;
};

// Combines a node's settings with those around it: offsets add up, opacities multiply and one
// hidden group hides what is inside. A layer offset by 8 in a group offset by 16 ends at 24;
// opacity 0.5 within 0.5 gives 0.25. The result is passed down by ReadLayers, so groups can nest.
Inherited Own(const Reader& r, const pugi::xml_node& node, const Inherited& outer, const char* kind) {
  Inherited in = outer;
  in.offset += glm::vec2(r.Float(node, "offsetx", 0), r.Float(node, "offsety", 0));
  in.visible = outer.visible && r.Int(node, "visible", 1) != 0;
  in.opacity = outer.opacity * r.Float(node, "opacity", 1, 0, 1);
  const std::string name = node.attribute("name").value();
  // Read through Float, so a parallax value that isn't a number fails the load even though the
  // effect itself is ignored.
  if (r.Float(node, "parallaxx", 1) != 1 || r.Float(node, "parallaxy", 1) != 1)
    r.Unused(node, fmt::format("parallax of {} \"{}\"", kind, name));
  if (node.attribute("tintcolor")) r.Unused(node, fmt::format("tint of {} \"{}\"", kind, name));
  return in;
}

// The surrounding layers' offset is added to x and y here, because ReadLayers stores no offset on
// an object layer.
MapObject ReadObject(const Reader& r, const pugi::xml_node& o, glm::vec2 offset) {
  MapObject obj;
  obj.id = r.Int(o, "id", 0);
  obj.name = o.attribute("name").value();
  obj.type = o.attribute("type") ? o.attribute("type").value() : o.attribute("class").value();
  obj.x = r.Float(o, "x", 0) + offset.x;
  obj.y = r.Float(o, "y", 0) + offset.y;
  obj.width = r.Float(o, "width", 0, 0);
  obj.height = r.Float(o, "height", 0, 0);
  obj.rotation = r.Float(o, "rotation", 0, -360, 360);
  obj.gid = r.Gid(o, "gid");
  obj.visible = r.Int(o, "visible", 1) != 0;
  obj.point = bool(o.child("point"));
  obj.ellipse = bool(o.child("ellipse"));
  if (o.attribute("template")) r.Unused(o, fmt::format("template of object {}", obj.id));
  if (o.child("text")) r.Unused(o, fmt::format("text of object {}", obj.id));
  // Closed and open outlines end up in the same list. Points are stored as written, relative to
  // the object, without the layer offset.
  if (auto poly = o.child("polygon") ? o.child("polygon") : o.child("polyline")) {
    std::string pts = poly.attribute("points").value();
    size_t pos = 0;
    while (pos < pts.size()) {
      size_t sp = pts.find(' ', pos);
      std::string pair = pts.substr(pos, sp == std::string::npos ? std::string::npos : sp - pos);
      size_t comma = pair.find(',');
      // A piece without a comma, such as the empty one between two spaces, is passed over.
      if (comma != std::string::npos) {
        // The first strtof stops at the comma, and the second starts just after it.
        float px = std::strtof(pair.c_str(), nullptr), py = std::strtof(pair.c_str() + comma + 1, nullptr);
        if (!(std::fabs(px) <= kMaxCoordinate && std::fabs(py) <= kMaxCoordinate))
          r.Fail(poly, fmt::format("a point of object {} is outside -{:g}..{:g}", obj.id, kMaxCoordinate, kMaxCoordinate));
        if (obj.polygon.size() >= size_t(kMaxPolygonPoints))
          r.Fail(poly, fmt::format("object {} has more than {} points", obj.id, kMaxPolygonPoints));
        obj.polygon.push_back({px, py});
      }
      if (sp == std::string::npos) break;
      pos = sp + 1;
    }
  }
  // Tested again because x and the offsets were each within the limit, but their sum may not be.
  if (!(std::fabs(obj.x) <= kMaxCoordinate && std::fabs(obj.y) <= kMaxCoordinate))
    r.Fail(o, fmt::format("object {} with its layers' offsets lies outside -{:g}..{:g}", obj.id, kMaxCoordinate, kMaxCoordinate));
  obj.properties = r.Properties(o);
  return obj;
}

// Calls itself for groups. The order and cells counters are shared by reference across the whole
// recursion: order numbers tile and object layers together as they appear in the file, and groups
// take no number. A layer, a group holding two layers, then another layer get 0, 1 and 2, 3.
void ReadLayers(const Reader& r, const pugi::xml_node& parent, const Inherited& outer, TileMapData& out,
                int& order, int64_t& cells) {
  // Bounds the recursion, so a deeply nested file ends in an error rather than a stack overflow.
  if (outer.depth > kMaxGroupDepth) r.Fail(parent, fmt::format("groups are nested more than {} deep", kMaxGroupDepth));
  for (auto node : parent.children()) {
    std::string kind = node.name();
    if (kind == "layer") {
      Inherited in = Own(r, node, outer, "layer");
      TileLayer layer;
      layer.id = r.Int(node, "id", 0);
      layer.name = node.attribute("name").value();
      layer.width = r.Int(node, "width", out.width);
      layer.height = r.Int(node, "height", out.height);
      if (layer.width != out.width || layer.height != out.height) r.Fail(node, "the layer's size differs from the map's");
      // Counted before the layer's data is read, so a map with many layers is stopped before
      // memory is set aside for the one that goes over. The 64-bit sum keeps the product from
      // overflowing.
      cells += int64_t(layer.width) * layer.height;
      if (cells > kMaxLayerCells) r.Fail(node, fmt::format("the tile layers hold more than {} tiles in all", kMaxLayerCells));
      layer.offset = in.offset;
      layer.visible = in.visible;
      layer.opacity = in.opacity;
      layer.properties = r.Properties(node);
      layer.gids = ReadLayerData(r, node, layer.width, layer.height);
      layer.order = order++;
      out.tileLayers.push_back(std::move(layer));
    } else if (kind == "objectgroup") {
      Inherited in = Own(r, node, outer, "object layer");
      ObjectLayer layer;
      layer.id = r.Int(node, "id", 0);
      layer.name = node.attribute("name").value();
      layer.visible = in.visible;
      layer.properties = r.Properties(node);
      layer.order = order++;
      for (auto o : node.children("object")) layer.objects.push_back(ReadObject(r, o, in.offset));
      out.objectLayers.push_back(std::move(layer));
    } else if (kind == "group") {
      Inherited in = Own(r, node, outer, "group");
      in.depth = outer.depth + 1;
      // Read just to see whether there are some; groups have no place in the result to keep them.
      if (!r.Properties(node).empty()) r.Unused(node, fmt::format("properties of group \"{}\"", node.attribute("name").value()));
      ReadLayers(r, node, in, out, order, cells);
    } else if (kind == "imagelayer") {
      // Ignored, but noted, so that the map's maker sees why a picture doesn't show.
      r.Unused(node, fmt::format("image layer \"{}\"", node.attribute("name").value()));
    } else if (kind != "tileset" && kind != "properties" && kind != "editorsettings") {
      // The three names left out above need no note: ParseTileMap reads tilesets and properties
      // itself, and editor settings don't concern the game.
      r.Unused(node, fmt::format("<{}>", kind));
    }
  }
}

// Maps whose unused parts were reported: once per map for the process.
std::mutex reportedMutex;
// Use it with reportedMutex held, since background loads can parse on several threads at once.
std::set<std::string> reported;

}  // namespace

// Works on text alone, with assetPath used for messages and as the base for relative paths. Throws
// DataError on the first problem found.
std::shared_ptr<TileMapData> ParseTileMap(const std::string& text, const std::string& assetPath) {
  pugi::xml_document doc;
  pugi::xml_parse_result res = doc.load_buffer(text.data(), text.size());
  if (!res) throw DataError(fmt::format("assets/{}:{}: {}", assetPath, PlaceInText(text, res.offset).line, res.description()));
  pugi::xml_node map = doc.child("map");
  if (!map) throw DataError(fmt::format("assets/{}: the root element is not \"map\"", assetPath));
  std::vector<std::string> unused;
  Reader r{text, assetPath, &unused};
  auto out = std::make_shared<TileMapData>();
  out->file = assetPath;
  // A map without the attribute is accepted as orthogonal.
  if (std::string(map.attribute("orientation").value()) != "orthogonal" && map.attribute("orientation"))
    r.Fail(map, "only orthogonal maps are supported");
  if (r.Int(map, "infinite", 0) != 0) r.Fail(map, "infinite maps are not supported; turn off \"Infinite\" in the map properties");
  out->width = r.Int(map, "width", 0);
  out->height = r.Int(map, "height", 0);
  out->tileWidth = r.Int(map, "tilewidth", 16);
  out->tileHeight = r.Int(map, "tileheight", 16);
  if (out->width < 0 || out->height < 0 || out->tileWidth <= 0 || out->tileHeight <= 0 ||
      out->tileWidth > kMaxTileSize || out->tileHeight > kMaxTileSize)
    r.Fail(map, "the map's size is not valid");
  // Multiplied in 64 bits: 100000 by 100000 is ten thousand million, which would overflow an int
  // and might slip under the limit.
  if (int64_t(out->width) * out->height > kMaxCells) r.Fail(map, "the map is too large");
  out->properties = r.Properties(map);
  if (map.attribute("backgroundcolor")) r.Unused(map, "background colour of the map");

  for (auto node : map.children("tileset")) {
    if (out->tilesets.size() >= size_t(kMaxTilesets)) r.Fail(node, fmt::format("the map has more than {} tilesets", kMaxTilesets));
    Tileset ts;
    if (node.attribute("source")) ts = LoadExternalTileset(node, r, assetPath);
    else ReadTilesetBody(r, node, assetPath, ts);
    // The first number is read from the map's element for external tilesets too, because one
    // tileset file can start at different numbers in different maps.
    ts.firstGid = r.Int(node, "firstgid", 1, 1, kMaxGid);
    out->tilesets.push_back(std::move(ts));
  }
  int order = 0;
  // One total for the map's tile layers, at whatever depth they lie.
  int64_t cells = 0;
  ReadLayers(r, map, Inherited{}, *out, order, cells);

  if (!unused.empty()) {
    bool first;
    {
      std::lock_guard lock(reportedMutex);
      // insert tells whether the path was new. The lock covers this step alone; the text is built
      // and logged after it is released.
      first = reported.insert(assetPath).second;
    }
    if (first) {
      std::string list;
      for (const auto& u : unused) list += (list.empty() ? "" : ", ") + u;
      Log::DataWarningReport(fmt::format("assets/{}: the game does not use {}", assetPath, list));
    }
  }
  return out;
}

// Turns a FileError into a DataError, so a caller has one type to catch for a map that can't be
// found, read or parsed.
std::shared_ptr<TileMapData> LoadTileMap(const std::string& assetPath) {
  auto file = Resources::Find(assetPath);
  if (!file) throw DataError(fmt::format("assets/{}: not found", assetPath));
  std::string text;
  try {
    text = files::ReadText(*file);
  } catch (const FileError& e) {
    throw DataError(e.what());
  }
  return ParseTileMap(text, assetPath);
}

}  // namespace halvik
