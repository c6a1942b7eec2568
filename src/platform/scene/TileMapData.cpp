#include "platform/scene/TileMapData.h"

#include "platform/core/Files.h"
#include "platform/core/Log.h"
#include "platform/core/Resources.h"

#include <fmt/format.h>
#include <pugixml.hpp>

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <filesystem>

namespace halvik {

int TileProperty::AsInt() const { return std::atoi(value.c_str()); }
float TileProperty::AsFloat() const { return std::strtof(value.c_str(), nullptr); }

const Tileset* TileMapData::TilesetFor(uint32_t gid) const {
  gid &= kGidMask;
  if (gid == 0) return nullptr;
  const Tileset* best = nullptr;
  for (const auto& ts : tilesets)
    if (uint32_t(ts.firstGid) <= gid && (!best || ts.firstGid > best->firstGid)) best = &ts;
  return best;
}

namespace {

int LineOf(const std::string& text, ptrdiff_t offset) {
  offset = std::clamp<ptrdiff_t>(offset, 0, ptrdiff_t(text.size()));
  return 1 + int(std::count(text.begin(), text.begin() + offset, '\n'));
}

struct Reader {
  const std::string& text;
  const std::string& file;

  [[noreturn]] void Fail(const pugi::xml_node& node, const std::string& what) const {
    throw DataError(fmt::format("assets/{}:{}: {}", file, LineOf(text, node.offset_debug()), what));
  }

  int Int(const pugi::xml_node& node, const char* attr, int fallback) const {
    pugi::xml_attribute a = node.attribute(attr);
    if (!a) return fallback;
    const char* s = a.value();
    int v = 0;
    auto [end, ec] = std::from_chars(s, s + std::strlen(s), v);
    if (ec != std::errc() || *end) Fail(node, fmt::format("\"{}\" is not an integer", attr));
    return v;
  }

  float Float(const pugi::xml_node& node, const char* attr, float fallback) const {
    pugi::xml_attribute a = node.attribute(attr);
    if (!a) return fallback;
    char* end = nullptr;
    float v = std::strtof(a.value(), &end);
    if (end == a.value() || *end) Fail(node, fmt::format("\"{}\" is not a number", attr));
    return v;
  }

  TileProperties Properties(const pugi::xml_node& node) const {
    TileProperties out;
    for (auto p : node.child("properties").children("property")) {
      TileProperty prop;
      prop.type = p.attribute("type") ? p.attribute("type").value() : "string";
      prop.value = p.attribute("value") ? p.attribute("value").value() : p.text().get();
      out[p.attribute("name").value()] = std::move(prop);
    }
    return out;
  }

  // A path in the file relative to the file's folder, as an asset path.
  std::string AssetPath(const pugi::xml_node& node, const std::string& base, const char* rel) const {
    auto p = (std::filesystem::path(base).parent_path() / rel).lexically_normal().generic_string();
    if (!Resources::IsSafe(p)) Fail(node, fmt::format("\"{}\" leaves the assets folder", rel));
    return p;
  }
};

void ReadTilesetBody(const Reader& r, const pugi::xml_node& ts, const std::string& base, Tileset& out) {
  if (ts.attribute("name")) out.name = ts.attribute("name").value();
  out.tileWidth = r.Int(ts, "tilewidth", out.tileWidth);
  out.tileHeight = r.Int(ts, "tileheight", out.tileHeight);
  out.spacing = r.Int(ts, "spacing", 0);
  out.margin = r.Int(ts, "margin", 0);
  out.columns = r.Int(ts, "columns", 0);
  out.tileCount = r.Int(ts, "tilecount", 0);
  if (auto img = ts.child("image")) {
    out.image = r.AssetPath(img, base, img.attribute("source").value());
    out.imageWidth = r.Int(img, "width", 0);
    out.imageHeight = r.Int(img, "height", 0);
  }
  for (auto t : ts.children("tile")) {
    TileDef def;
    def.id = r.Int(t, "id", 0);
    def.type = t.attribute("type") ? t.attribute("type").value() : t.attribute("class").value();
    def.properties = r.Properties(t);
    for (auto f : t.child("animation").children("frame"))
      def.animation.push_back({r.Int(f, "tileid", 0), r.Int(f, "duration", 100)});
    if (auto img = t.child("image")) def.image = r.AssetPath(img, base, img.attribute("source").value());
    for (auto o : t.child("objectgroup").children("object"))
      def.collisionRects.push_back({r.Float(o, "x", 0), r.Float(o, "y", 0), r.Float(o, "width", 0), r.Float(o, "height", 0)});
    out.tiles[def.id] = std::move(def);
  }
  if (out.columns == 0 && out.imageWidth > 0)
    out.columns = std::max(1, (out.imageWidth - 2 * out.margin + out.spacing) / (out.tileWidth + out.spacing));
}

Tileset LoadExternalTileset(const pugi::xml_node& ref, const Reader& mapReader, const std::string& mapFile) {
  std::string path = mapReader.AssetPath(ref, mapFile, ref.attribute("source").value());
  auto file = Resources::Find(path);
  if (!file) mapReader.Fail(ref, fmt::format("tileset \"{}\" not found", path));
  std::string text = files::ReadText(*file);
  pugi::xml_document doc;
  pugi::xml_parse_result res = doc.load_buffer(text.data(), text.size());
  if (!res) throw DataError(fmt::format("assets/{}:{}: {}", path, LineOf(text, res.offset), res.description()));
  Reader r{text, path};
  pugi::xml_node ts = doc.child("tileset");
  if (!ts) throw DataError(fmt::format("assets/{}: the root element is not \"tileset\"", path));
  Tileset out;
  out.source = path;
  ReadTilesetBody(r, ts, path, out);
  return out;
}

std::vector<uint32_t> ReadLayerData(const Reader& r, const pugi::xml_node& layer, int width, int height) {
  pugi::xml_node data = layer.child("data");
  if (!data) r.Fail(layer, "the layer has no data");
  if (data.child("chunk")) r.Fail(data, "infinite maps are not supported; turn off \"Infinite\" in the map properties");
  std::string encoding = data.attribute("encoding").value();
  std::vector<uint32_t> gids;
  gids.reserve(size_t(width) * size_t(height));
  if (encoding == "csv") {
    const char* s = data.text().get();
    const char* last = s + std::strlen(s);
    while (s < last) {
      while (*s == ',' || *s == ' ' || *s == '\n' || *s == '\r' || *s == '\t') ++s;
      if (s >= last) break;
      uint32_t v = 0;
      auto [end, ec] = std::from_chars(s, last, v);
      if (ec != std::errc()) r.Fail(data, "the layer's data is not a list of tile numbers");
      gids.push_back(v);
      s = end;
    }
  } else if (encoding == "base64") {
    if (data.attribute("compression")) r.Fail(data, "compressed layer data is not supported; save the map with CSV layers");
    static const std::string chars = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string bytes;
    int bits = 0, acc = 0;
    for (const char* s = data.text().get(); *s; ++s) {
      size_t k = chars.find(*s);
      if (k == std::string::npos) continue;
      acc = (acc << 6) | int(k);
      bits += 6;
      if (bits >= 8) {
        bits -= 8;
        bytes.push_back(char((acc >> bits) & 0xFF));
      }
    }
    for (size_t i = 0; i + 3 < bytes.size(); i += 4)
      gids.push_back(uint32_t(uint8_t(bytes[i])) | uint32_t(uint8_t(bytes[i + 1])) << 8 |
                     uint32_t(uint8_t(bytes[i + 2])) << 16 | uint32_t(uint8_t(bytes[i + 3])) << 24);
  } else if (encoding.empty()) {
    for (auto t : data.children("tile")) gids.push_back(uint32_t(t.attribute("gid").as_ullong()));
  } else {
    r.Fail(data, fmt::format("unknown layer encoding \"{}\"", encoding));
  }
  if (gids.size() != size_t(width) * size_t(height))
    r.Fail(data, fmt::format("the layer holds {} tiles, not {} x {}", gids.size(), width, height));
  return gids;
}

}  // namespace

std::shared_ptr<TileMapData> ParseTileMap(const std::string& text, const std::string& assetPath) {
  pugi::xml_document doc;
  pugi::xml_parse_result res = doc.load_buffer(text.data(), text.size());
  if (!res) throw DataError(fmt::format("assets/{}:{}: {}", assetPath, LineOf(text, res.offset), res.description()));
  pugi::xml_node map = doc.child("map");
  if (!map) throw DataError(fmt::format("assets/{}: the root element is not \"map\"", assetPath));
  Reader r{text, assetPath};
  auto out = std::make_shared<TileMapData>();
  out->file = assetPath;
  if (std::string(map.attribute("orientation").value()) != "orthogonal" && map.attribute("orientation"))
    r.Fail(map, "only orthogonal maps are supported");
  if (r.Int(map, "infinite", 0) != 0) r.Fail(map, "infinite maps are not supported; turn off \"Infinite\" in the map properties");
  out->width = r.Int(map, "width", 0);
  out->height = r.Int(map, "height", 0);
  out->tileWidth = r.Int(map, "tilewidth", 16);
  out->tileHeight = r.Int(map, "tileheight", 16);
  if (out->width < 0 || out->height < 0 || out->tileWidth <= 0 || out->tileHeight <= 0)
    r.Fail(map, "the map's size is not valid");
  if (int64_t(out->width) * out->height > 4'000'000) r.Fail(map, "the map is too large");
  out->properties = r.Properties(map);

  int order = 0;
  for (auto node : map.children()) {
    std::string kind = node.name();
    if (kind == "tileset") {
      Tileset ts;
      if (node.attribute("source")) ts = LoadExternalTileset(node, r, assetPath);
      else ReadTilesetBody(r, node, assetPath, ts);
      ts.firstGid = r.Int(node, "firstgid", 1);
      out->tilesets.push_back(std::move(ts));
    } else if (kind == "layer") {
      TileLayer layer;
      layer.id = r.Int(node, "id", 0);
      layer.name = node.attribute("name").value();
      layer.width = r.Int(node, "width", out->width);
      layer.height = r.Int(node, "height", out->height);
      if (layer.width != out->width || layer.height != out->height) r.Fail(node, "the layer's size differs from the map's");
      layer.visible = r.Int(node, "visible", 1) != 0;
      layer.opacity = r.Float(node, "opacity", 1);
      layer.properties = r.Properties(node);
      layer.gids = ReadLayerData(r, node, layer.width, layer.height);
      layer.order = order++;
      out->tileLayers.push_back(std::move(layer));
    } else if (kind == "objectgroup") {
      ObjectLayer layer;
      layer.id = r.Int(node, "id", 0);
      layer.name = node.attribute("name").value();
      layer.visible = r.Int(node, "visible", 1) != 0;
      layer.properties = r.Properties(node);
      layer.order = order++;
      for (auto o : node.children("object")) {
        MapObject obj;
        obj.id = r.Int(o, "id", 0);
        obj.name = o.attribute("name").value();
        obj.type = o.attribute("type") ? o.attribute("type").value() : o.attribute("class").value();
        obj.x = r.Float(o, "x", 0);
        obj.y = r.Float(o, "y", 0);
        obj.width = r.Float(o, "width", 0);
        obj.height = r.Float(o, "height", 0);
        obj.rotation = r.Float(o, "rotation", 0);
        obj.gid = uint32_t(o.attribute("gid").as_ullong());
        obj.visible = r.Int(o, "visible", 1) != 0;
        obj.point = bool(o.child("point"));
        obj.ellipse = bool(o.child("ellipse"));
        if (auto poly = o.child("polygon") ? o.child("polygon") : o.child("polyline")) {
          std::string pts = poly.attribute("points").value();
          size_t pos = 0;
          while (pos < pts.size()) {
            size_t sp = pts.find(' ', pos);
            std::string pair = pts.substr(pos, sp == std::string::npos ? std::string::npos : sp - pos);
            size_t comma = pair.find(',');
            if (comma != std::string::npos)
              obj.polygon.push_back({std::strtof(pair.c_str(), nullptr), std::strtof(pair.c_str() + comma + 1, nullptr)});
            if (sp == std::string::npos) break;
            pos = sp + 1;
          }
        }
        obj.properties = r.Properties(o);
        layer.objects.push_back(std::move(obj));
      }
      out->objectLayers.push_back(std::move(layer));
    }
  }
  return out;
}

std::shared_ptr<TileMapData> LoadTileMap(const std::string& assetPath) {
  auto file = Resources::Find(assetPath);
  if (!file) throw DataError(fmt::format("assets/{}: not found", assetPath));
  return ParseTileMap(files::ReadText(*file), assetPath);
}

}  // namespace halvik
