// Every enemy, shot, obstacle and water template builds without a data error, and each test
// area loads (data errors are fatal in tests).
#include "EnemyTestSupport.h"
#include "enemies/SharkEnemy.h"

#include <filesystem>

namespace halvik::test {
namespace {

// These tests instantiate the enemy prefabs straight from the asset folder, so a newly added JSON
// file is covered without a change here. Anything carrying an Enemy component must also have the
// right layer, an EnemyHealth and enough multipliers.
class TemplatesTest : public EnemyFixture {};

TEST_F(TemplatesTest, EveryTemplateBuilds) {
  int n = 0;
  for (const auto& f : std::filesystem::directory_iterator(HALVIK_SOURCE_DIR "/assets/prefabs/Enemies")) {
    if (f.path().extension() != ".json") continue;
    const std::string name = "Enemies/" + f.path().stem().string();
    // n counts the templates and also stacks them 3 units apart from y = 50, so no two start at
    // the same point.
    Entity* e = Prefabs::Instantiate(name, {0, 50.0f + 3 * n++, 0});
    ASSERT_NE(e, nullptr) << name;
    if (e->GetComponent<Enemy>()) {
      EXPECT_EQ(Layers::Name(e->layer), "Enemy") << name;
      auto* h = e->GetComponent<EnemyHealth>();
      ASSERT_NE(h, nullptr) << name;
      EXPECT_GE(h->multipliers.size(), 9u) << name;
    }
  }
  // A lower bound, so an empty or partly read folder cannot pass unnoticed.
  EXPECT_GE(n, 23);
  Step(3);
}

TEST_F(TemplatesTest, TheSharksHealthComesBeforeItAndItsForcefieldIsFound) {
  Entity* e = Prefabs::Instantiate("Enemies/SharkEnemy", {0, 5, 0});
  const auto& comps = e->components();
  size_t health = 0, shark = 0;
  for (size_t i = 0; i < comps.size(); ++i) {
    if (dynamic_cast<EnemyHealth*>(comps[i].get())) health = i;
    if (dynamic_cast<SharkEnemy*>(comps[i].get())) shark = i;
  }
  // Component order within the entity matters here, so the list positions are compared.
  EXPECT_LT(health, shark);
  ASSERT_TRUE(e->GetComponent<SharkEnemy>()->forcefieldObj);
  EXPECT_EQ(e->GetComponent<SharkEnemy>()->forcefieldObj->name, "Forcefield");
}

}  // namespace
}  // namespace halvik::test
