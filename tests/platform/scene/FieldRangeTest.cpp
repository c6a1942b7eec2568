// Field values past what their type holds are refused with file, component and field: a float
// past int range would be undefined to convert, an integer past 32 bits would wrap.
#include "support/EngineTest.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Prefabs.h"

#include <nlohmann/json.hpp>

namespace halvik {
namespace test {
// Small is 0 and Large is 1, so 2 and -1 in the cases below are the nearest numbers outside the
// enum.
enum class Size { Small, Large };
}
HALVIK_ENUM_NAMES(test::Size, "Small", "Large");

namespace test {
namespace {

class Gauge : public Component {
 public:
  int order = 0;
  float speed = 0;
  double precise = 0;
  Vec2 extent{0, 0};
  Size size = Size::Small;
  static void Fields(FieldTable<Gauge>& t) {
    t.Add("order", &Gauge::order);
    t.Add("speed", &Gauge::speed);
    t.Add("precise", &Gauge::precise);
    t.Add("extent", &Gauge::extent);
    t.Add("size", &Gauge::size);
  }
};

class FieldRangeTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    ComponentRegistry::Add<Gauge>("Gauge");
  }
  // Splices the text in after the type and its comma, so it must hold at least one "key": value
  // pair and no outer braces. The path given to Prefabs::Build is what the expected messages begin
  // with.
  static Gauge* Build(const std::string& fields) {
    Json data = Json::parse(R"({"components": [{"type": "Gauge", )" + fields + "}]}");
    return Prefabs::Build(data, "prefabs/Gauge.json", nullptr)->GetComponent<Gauge>();
  }
};

TEST_F(FieldRangeTest, NumbersPastTheirTypeAreRefused) {
  struct Case {
    const char* fields;
    const char* error;
  };
  // 4294967297 is 2^32 + 1 and would wrap to a plausible 1, its negative to -1. 7.7e57 is a whole
  // number too, but it is expected to get the same message as 2.5.
  const Case cases[] = {
      {R"("order": 7.7e57)", "field \"order\" expects an integer, not 7.7e+57"},
      {R"("order": 4294967297)", "field \"order\" is 4294967297, past the largest integer 2147483647"},
      {R"("order": -4294967297)", "field \"order\" is -4294967297, outside the integers -2147483648..2147483647"},
      {R"("order": 2.5)", "field \"order\" expects an integer, not 2.5"},
      {R"("speed": 1e39)", "field \"speed\" is 1e+39, past the range of a float"},
      {R"("extent": [1, -1e300])", "field \"extent\" is -1e+300, past the range of a float"},
      {R"("size": 2)", "field \"size\" is not a member number"},
      {R"("size": -1)", "field \"size\" is not a member number"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fields);
    try {
      Build(c.fields);
      // Reached only when Build did not throw; without it an accepted value would pass unnoticed.
      ADD_FAILURE() << "accepted";
    } catch (const DataError& e) {
      EXPECT_EQ(std::string(e.what()), std::string("prefabs/Gauge.json: component \"Gauge\": ") + c.error);
    }
  }
}

TEST_F(FieldRangeTest, NumbersInRangeReadAsWritten) {
  // Values near the limits that must pass: the lowest int, a float just under the largest (about
  // 3.4028e38), and 1e300, which fits a double but not a float.
  Gauge* g = Build(R"("order": -2147483648, "speed": 3.4e38, "precise": 1e300, "extent": [2, -3], "size": 1)");
  EXPECT_EQ(g->order, INT32_MIN);
  EXPECT_FLOAT_EQ(g->speed, 3.4e38f);
  EXPECT_EQ(g->precise, 1e300);
  EXPECT_EQ(g->extent, Vec2(2, -3));
  EXPECT_EQ(g->size, Size::Large);
  // A number written with a decimal point is fine for an integer field as long as it has no
  // fraction.
  EXPECT_EQ(Build(R"("order": 12.0)")->order, 12);
}

}  // namespace
}  // namespace test
}  // namespace halvik
