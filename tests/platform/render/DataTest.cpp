/*
 * Checks how JSON and picture files become colours, sprite sheets and materials. Colours and
 * materials go through ReadValue into a value the test holds, and malformed input must throw
 * FieldError. Sheets load by name from the fixture pictures, where a bad slicing file throws
 * DataError but an unknown frame only gives null.
 */
#include "RenderFixture.h"

#include "platform/render/Color.h"
#include "platform/render/Material.h"
#include <nlohmann/json.hpp>

namespace halvik::test {
namespace {

using RenderDataTest = RenderTest;

TEST_F(RenderDataTest, ColoursFromHexNamesAndLists) {
  struct Case {
    const char* json;
    Color expected;
  };
  // A list holding numbers above 1 is read as bytes, so 51 becomes 51 / 255 = 0.2; a missing alpha
  // means opaque.
  const Case cases[] = {
      {R"("#FF000080")", Color(1, 0, 0, 128 / 255.0f)},
      {R"("#00ff00")", Color(0, 1, 0, 1)},
      {R"("#fff")", Color(1, 1, 1, 1)},
      {R"("red")", Color(1, 0, 0, 1)},
      {R"("Orange")", Color::FromBytes(255, 165, 0)},
      {R"([0, 0.5, 1])", Color(0, 0.5f, 1, 1)},
      {R"([0, 0.5, 1, 0.25])", Color(0, 0.5f, 1, 0.25f)},
      {R"([255, 0, 51, 255])", Color(1, 0, 0.2f, 1)},
  };
  for (const Case& c : cases) {
    Color out;
    FieldContext ctx;
    ReadValue(Json::parse(c.json), out, ctx);
    // The tolerance is finer than one byte step (1 / 255, about 0.0039), so a channel off by one
    // fails.
    EXPECT_NEAR(out.r, c.expected.r, 1e-3f) << c.json;
    EXPECT_NEAR(out.g, c.expected.g, 1e-3f) << c.json;
    EXPECT_NEAR(out.b, c.expected.b, 1e-3f) << c.json;
    EXPECT_NEAR(out.a, c.expected.a, 1e-3f) << c.json;
  }
  for (const char* bad : {R"("#12345")", R"("#GG0000")", R"("reddish")", R"([1, 0])", R"(true)", R"(["a", 0, 0])"}) {
    Color out;
    FieldContext ctx;
    EXPECT_THROW(ReadValue(Json::parse(bad), out, ctx), FieldError) << bad;
  }
}

TEST_F(RenderDataTest, SheetsSliceByGridAndRectangles) {
  const SpriteSheet* strip = SpriteSheet::Get("strip");
  ASSERT_NE(strip, nullptr);
  ASSERT_EQ(strip->size(), 4u);  // three grid cells, then the rectangle
  EXPECT_EQ(strip->Frame(1)->rect, glm::ivec4(16, 0, 16, 16));
  EXPECT_EQ(strip->Find("blue")->index, 2);
  EXPECT_EQ(strip->Frame(0)->pivot, glm::vec2(0.5f, 0));
  const Sprite* wide = Sprite::Find("strip:wide");
  ASSERT_NE(wide, nullptr);
  EXPECT_EQ(wide->size(), glm::vec2(2, 1));
  // The minimum corner is relative to the pivot: zero here puts the pivot at the bottom left,
  // while -0.5 below is a centred one-unit sprite.
  EXPECT_EQ(wide->localMin(), glm::vec2(0, 0));
  // The same sheet by any of its spellings.
  EXPECT_EQ(SpriteSheet::Get("sprites/strip.png"), strip);
  // Without a slicing file the picture is one sprite.
  const Sprite* whole = Sprite::Find("quads");
  ASSERT_NE(whole, nullptr);
  EXPECT_EQ(whole->rect, glm::ivec4(0, 0, 16, 16));
  EXPECT_EQ(whole->localMin(), glm::vec2(-0.5f));
  // A frame outside its picture is a data error naming the file.
  try {
    // Must throw: returning normally reaches the failure on the next line.
    SpriteSheet::Get("bad");
    ADD_FAILURE() << "no error";
  } catch (const DataError& e) {
    EXPECT_NE(std::string(e.what()).find("assets/sprites/bad.json"), std::string::npos) << e.what();
  }
  EXPECT_EQ(Sprite::Find("strip:9"), nullptr);
}

TEST_F(RenderDataTest, MaterialFloatsByName) {
  Material m;
  EXPECT_EQ(m.GetFloat("_Rotation"), 0.0f);
  // Asked after the read above, so it also shows that reading an unset float does not create it.
  EXPECT_FALSE(m.HasFloat("_Rotation"));
  m.SetFloat("_Rotation", 12.5f);
  m.SetFloat("_Rotation2", -3);
  // Set again after a longer name with the same beginning, so the overwrite must match the whole
  // name.
  m.SetFloat("_Rotation", 13);
  EXPECT_EQ(m.GetFloat("_Rotation"), 13.0f);
  EXPECT_EQ(m.GetFloat("_Rotation2"), -3.0f);
  EXPECT_TRUE(m.HasFloat("_Rotation2"));

  FieldContext ctx;
  Material fromData;
  ReadValue(Json::parse(R"({"name": "Sky", "floats": {"_Rotation3": 180}})"), fromData, ctx);
  EXPECT_EQ(fromData.name, "Sky");
  EXPECT_EQ(fromData.GetFloat("_Rotation3"), 180.0f);
  EXPECT_THROW(ReadValue(Json::parse(R"({"floats": {"_Rotation": "x"}})"), fromData, ctx), FieldError);
  // An unknown key is an error, not skipped.
  EXPECT_THROW(ReadValue(Json::parse(R"({"colour": 1})"), fromData, ctx), FieldError);
}

}  // namespace
}  // namespace halvik::test
