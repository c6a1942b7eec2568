// The map reader's ranges: every number that sizes, divides or places something is checked,
// with file and line; group layers load; what the game does not use is reported once.
#include "support/EngineTest.h"
#include "platform/scene/TileMapData.h"

#include <fmt/format.h>

namespace halvik::test {
namespace {

// A 2 x 1 map; `tileset` and `layers` go inside <map>.
std::string Map(const std::string& tileset, const std::string& layers = "") {
  return fmt::format(R"(<?xml version="1.0" encoding="UTF-8"?>
<map version="1.8" orientation="orthogonal" width="2" height="1" tilewidth="16" tileheight="16" infinite="0">
{}
{}
</map>
)",
                     tileset, layers);
}

// Two cells to match the 2 x 1 map: the first holds tile number 1, the second is empty (0). Cases
// that test the tileset add it so that the rest of the map is well formed.
const char* kLayer = R"(<layer id="1" name="Ground" width="2" height="1"><data encoding="csv">1,0</data></layer>)";

class MapLimitsTest : public EngineTest {};

TEST_F(MapLimitsTest, NumbersOutsideWhatTheGameCanUseAreRefusedWithTheirLine) {
  struct Case {
    const char* what;
    std::string text;
    // Starts with the line number, because the expected text is built by putting the file name and
    // a colon in front of it.
    const char* error;  // after "assets/scenes/Bad.tmx:"
  };
  const std::string image = R"(<image source="../tiles/t.png" width="64" height="64"/>)";
  auto ts = [&](const std::string& attrs, const std::string& body = "") {
    return fmt::format("<tileset firstgid=\"1\" name=\"t\" {}>\n{}</tileset>", attrs, body);
  };
  // Each map has one bad value and otherwise plain content. Some values look harmless until they
  // are used: tile width 1 with spacing -1 would make a divisor of 0, and 4294967297 is 2^32 + 1,
  // which cut to 32 bits would pass as tile 1. 1e39 is beyond the largest float, and the message
  // must quote it as written in the map, not as infinity.
  const Case cases[] = {
      {"negative first gid", Map(R"(<tileset firstgid="-5" name="t" tilewidth="16" tileheight="16"/>)", kLayer),
       "3: \"firstgid\" is -5, outside 1..1048576"},
      {"huge first gid", Map(R"(<tileset firstgid="2000000000" name="t" tilewidth="16" tileheight="16"/>)", kLayer),
       "3: \"firstgid\" is 2000000000, outside 1..1048576"},
      {"zero tile width", Map(ts(R"(tilewidth="0" tileheight="16")", image), kLayer), "3: \"tilewidth\" is 0, outside 1..4096"},
      {"negative spacing", Map(ts(R"(tilewidth="1" tileheight="16" spacing="-1")", image), kLayer),
       "3: \"spacing\" is -1, outside 0..4096"},
      {"huge tile count", Map(ts(R"(tilewidth="16" tileheight="16" tilecount="2000000000")"), kLayer),
       "3: \"tilecount\" is 2000000000, outside 0..65536"},
      {"huge tile id", Map(ts(R"(tilewidth="16" tileheight="16")", "<tile id=\"30000000\"/>\n"), kLayer),
       "4: \"id\" is 30000000, outside 0..65535"},
      {"integer past 32 bits", Map(ts(R"(tilewidth="99999999999" tileheight="16")"), kLayer), "3: \"tilewidth\" is out of range"},
      {"frame past the range", Map(ts(R"(tilewidth="16" tileheight="16")", "<tile id=\"0\"><animation><frame tileid=\"0\" duration=\"2000000000\"/></animation></tile>\n"), kLayer),
       "4: \"duration\" is 2000000000, outside 0..600000"},
      {"object at NaN", Map("", R"(<objectgroup id="2" name="O"><object id="1" x="nan" y="0"/></objectgroup>)"),
       "4: \"x\" is nan, outside -1e+07..1e+07"},
      {"object at infinity", Map("", R"(<objectgroup id="2" name="O"><object id="1" x="0" y="1e39"/></objectgroup>)"),
       "4: \"y\" is 1e39, outside -1e+07..1e+07"},
      {"negative object size", Map("", R"(<objectgroup id="2" name="O"><object id="1" width="-3"/></objectgroup>)"),
       "4: \"width\" is -3, outside 0..1e+07"},
      {"opacity past 1", Map("", R"(<layer id="1" name="G" width="2" height="1" opacity="7"><data encoding="csv">0,0</data></layer>)"),
       "4: \"opacity\" is 7, outside 0..1"},
      {"more tiles than the layer", Map("", R"(<layer id="1" name="G" width="2" height="1"><data encoding="csv">0,0,0</data></layer>)"),
       "4: the layer holds more than 2 x 1 tiles"},
      {"gid past 32 bits", Map("", R"(<layer id="1" name="G" width="2" height="1"><data><tile gid="4294967297"/><tile/></data></layer>)"),
       "4: \"gid\" is not a tile number"},
      {"int property that is not", Map("", R"(<properties><property name="n" type="int" value="1e99"/></properties>)"),
       "4: property \"n\" is not a 32-bit integer"},
      {"float property NaN", Map("", R"(<properties><property name="f" type="float" value="nan"/></properties>)"),
       "4: property \"f\" is not a finite number"},
  };
  for (const Case& c : cases) {
    // Names the case in every failure below, since all cases fail on the same source line.
    SCOPED_TRACE(c.what);
    try {
      // The path is given without "assets/", but the message must carry it, so the reader can open
      // the file named there.
      ParseTileMap(c.text, "scenes/Bad.tmx");
      // Reached only when the parser returned normally, which means the bad number got through.
      ADD_FAILURE() << "accepted";
    } catch (const DataError& e) {
      // The whole text is compared, so the line number, the quoted value and the printed range all
      // count. Changing a limit in the reader means changing the text here.
      EXPECT_EQ(std::string(e.what()), std::string("assets/scenes/Bad.tmx:") + c.error);
    }
  }
}

// A tileset with no columns of its own divides its image by the tile width plus spacing.
TEST_F(MapLimitsTest, ColumnsFromTheImageNeverDivideByZero) {
  // The smallest tile width the reader accepts, with no spacing, gives the smallest divisor: 64 /
  // (1 + 0) = 64 columns. The zero width and the negative spacing that would bring it to 0 are
  // refused in the test above.
  auto map = ParseTileMap(Map(R"(<tileset firstgid="1" name="t" tilewidth="1" tileheight="16" spacing="0">
<image source="../tiles/t.png" width="64" height="64"/></tileset>)", kLayer), "scenes/Cols.tmx");
  EXPECT_EQ(map->tilesets[0].columns, 64);
}

TEST_F(MapLimitsTest, GroupLayersLoadWithTheirOffsetsVisibilityAndOpacity) {
  // Offsets add up and opacities multiply on the way down. "Hidden" gets 16 + 4 = 20 across, -8
  // down and 0.5 x 0.5 = 0.25 opacity; "Shown" gets 16 + 2 = 18 across and keeps the outer 0.5.
  const std::string text = Map("", R"(
<group id="5" name="Outer" offsetx="16" offsety="-8" opacity="0.5">
 <group id="6" name="Inner" offsetx="4" visible="0">
  <layer id="1" name="Hidden" width="2" height="1" opacity="0.5"><data encoding="csv">1,0</data></layer>
 </group>
 <layer id="2" name="Shown" width="2" height="1" offsetx="2"><data encoding="csv">0,1</data></layer>
 <objectgroup id="3" name="Things" offsety="4"><object id="7" x="10" y="20"/></objectgroup>
</group>
<layer id="4" name="Top" width="2" height="1"><data encoding="csv">1,1</data></layer>)");
  auto map = ParseTileMap(text, "scenes/Groups.tmx");
  // Groups leave no layer of their own: the tile layers come out as one flat list in document
  // order. The size is asserted because the indexing below relies on it.
  ASSERT_EQ(map->tileLayers.size(), 3u);
  const TileLayer& hidden = map->tileLayers[0];
  EXPECT_EQ(hidden.name, "Hidden");
  // The layer itself says nothing about visibility; the hidden inner group is enough to hide it.
  EXPECT_FALSE(hidden.visible);
  EXPECT_FLOAT_EQ(hidden.opacity, 0.25f);
  EXPECT_EQ(hidden.offset, glm::vec2(20, -8));
  const TileLayer& shown = map->tileLayers[1];
  EXPECT_TRUE(shown.visible);
  EXPECT_FLOAT_EQ(shown.opacity, 0.5f);
  EXPECT_EQ(shown.offset, glm::vec2(18, -8));
  EXPECT_EQ(shown.gids, (std::vector<uint32_t>{0, 1}));
  // Placed after the closing tag of the outer group, so none of the group's offset may carry over
  // to it.
  EXPECT_EQ(map->tileLayers[2].offset, glm::vec2(0, 0));
  ASSERT_EQ(map->objectLayers.size(), 1u);
  ASSERT_EQ(map->objectLayers[0].objects.size(), 1u);
  // For objects the offsets end up in the coordinates themselves: x is 10 + 16 = 26, y is 20 + 4 -
  // 8 = 16.
  EXPECT_FLOAT_EQ(map->objectLayers[0].objects[0].x, 26);
  EXPECT_FLOAT_EQ(map->objectLayers[0].objects[0].y, 16);
  // Drawing order runs through the groups as Tiled stacks them.
  EXPECT_LT(hidden.order, shown.order);
  // Tile layers and object layers live in separate lists but share one numbering, so `order` can
  // be compared across the two.
  EXPECT_LT(shown.order, map->objectLayers[0].order);
  EXPECT_LT(map->objectLayers[0].order, map->tileLayers[2].order);
}

TEST_F(MapLimitsTest, WhatTheGameDoesNotUseIsLoggedOncePerMapAndIsAnErrorWhenStrict) {
  const std::string text = Map("", R"(
<imagelayer id="2" name="Sky"><image source="sky.png"/></imagelayer>
<layer id="1" name="Far" width="2" height="1" parallaxx="0.5"><data encoding="csv">0,0</data></layer>
<objectgroup id="3" name="O"><object id="4" template="door.tx"/></objectgroup>)");
  Log::SetDataErrorsFatal(false);
  // Emptied here so that the counts below cover only the parses of this test.
  Log::ClearCapture();
  ParseTileMap(text, "scenes/Unused.tmx");
  // One entry for the whole map, not one for each unused thing; the text check after it expects
  // all three in that entry.
  ASSERT_EQ(Log::Count("the game does not use"), 1);
  EXPECT_TRUE(Log::Contains("assets/scenes/Unused.tmx: the game does not use image layer \"Sky\" (line 5), "
                            "parallax of layer \"Far\" (line 6), template of object 4 (line 7)"))
      << Log::Captured().back();
  ParseTileMap(text, "scenes/Unused.tmx");
  EXPECT_EQ(Log::Count("the game does not use"), 1);  // once per map

  Log::SetDataErrorsFatal(true);
  Log::SetStrict(true);
  // A path not yet seen is used, because the once-per-map rule shown above could otherwise keep
  // the report quiet.
  EXPECT_THROW(ParseTileMap(text, "scenes/UnusedStrict.tmx"), DataError);
  // EXPECT_THROW lets the test go on after a failure, so the setting is put back either way before
  // the next parse.
  Log::SetStrict(false);
  // A map that uses all it holds says nothing.
  Log::ClearCapture();
  ParseTileMap(Map("", kLayer), "scenes/Plain.tmx");
  EXPECT_EQ(Log::Count("does not use"), 0);
}

}  // namespace
}  // namespace halvik::test
