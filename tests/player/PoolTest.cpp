#include "platform/core/Resources.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Prefabs.h"
#include "platform/scene/SceneManager.h"
#include "player/GameObjectPool.h"
#include "support/EngineTest.h"

#include <string>

namespace halvik {
namespace {

// Records what its entity saw when activated, to prove placement happens first.
class PoolProbe : public Component {
 public:
  std::string kind = "A";
  int enables = 0;
  Vec3 placedAt{-99};
  static void Fields(FieldTable<PoolProbe>& t) { t.Add("kind", &PoolProbe::kind); }
  void OnEnable() override {
    ++enables;
    placedAt = transform().position();
  }
};

class PoolTest : public test::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    ComponentRegistry::Add<PoolProbe>("PoolProbe");
    Resources::SetRoot(HALVIK_SOURCE_DIR "/tests/player/PoolFixtures");
    Prefabs::Clear();
  }
  void TearDown() override {
    Resources::SetRoot(HALVIK_SOURCE_DIR "/assets");
    Prefabs::Clear();
    EngineTest::TearDown();
  }
  static PrefabRef A() { return PrefabRef{"PoolA"}; }
};

TEST_F(PoolTest, CopiesStartInactiveAfterOneActivation) {
  ASSERT_TRUE(GameObjectPool::InitPoolItem("Thing", A(), 3));
  const auto& copies = GameObjectPool::gameObjectPool.at("Thing");
  ASSERT_EQ(copies.size(), 3u);
  for (const auto& c : copies) {
    ASSERT_TRUE(c);
    EXPECT_FALSE(c->activeSelf());
    EXPECT_EQ(c->GetComponent<PoolProbe>()->enables, 1);  // briefly active while made
  }
}

TEST_F(PoolTest, ExhaustedPoolRefusesUntilACopyComesBackAndFirstFreeWins) {
  ASSERT_TRUE(GameObjectPool::InitPoolItem("Item5", A(), 10));
  std::vector<Entity*> taken;
  for (int i = 0; i < 10; ++i) {
    Entity* e = GameObjectPool::GetInstance("Item5", Vec3(float(i), 2, 0), Vec3(0));
    ASSERT_NE(e, nullptr);
    EXPECT_TRUE(e->activeSelf());
    // Placed before its activation step ran.
    EXPECT_EQ(e->GetComponent<PoolProbe>()->placedAt, Vec3(float(i), 2, 0));
    taken.push_back(e);
  }
  EXPECT_EQ(GameObjectPool::GetInstance("Item5", Vec3(0), Vec3(0)), nullptr);
  EXPECT_TRUE(Log::Contains("Not enough objects in the pool of Item5"));

  // Free the 7th and then the 3rd: the next request gets the 3rd (creation order), not the
  // most recently freed.
  taken[6]->SetActive(false);
  taken[2]->SetActive(false);
  EXPECT_EQ(GameObjectPool::GetInstance("Item5", Vec3(1, 1, 0), Vec3(0)), taken[2]);
  EXPECT_EQ(GameObjectPool::GetInstance("Item5", Vec3(1, 1, 0), Vec3(0)), taken[6]);
  EXPECT_EQ(GameObjectPool::GetInstance("Item5", Vec3(0), Vec3(0)), nullptr);
}

TEST_F(PoolTest, MissingKeyLogsAndGivesNothing) {
  EXPECT_EQ(GameObjectPool::GetInstance("DMG", Vec3(0)), nullptr);
  EXPECT_TRUE(Log::Contains("Key DMG does not exist."));
}

TEST_F(PoolTest, ExistingKeyKeepsTheFirstPool) {
  ASSERT_TRUE(GameObjectPool::InitPoolItem("ItemA", A(), 2));
  EXPECT_FALSE(GameObjectPool::InitPoolItem("ItemA", PrefabRef{"PoolB"}, 5));
  EXPECT_TRUE(Log::Contains("The key ItemA already exists."));
  EXPECT_EQ(GameObjectPool::gameObjectPool.at("ItemA").size(), 2u);
  Entity* e = GameObjectPool::GetInstance("ItemA", Vec3(0));
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(e->GetComponent<PoolProbe>()->kind, "A");
}

TEST_F(PoolTest, KeysAreCaseSensitive) {
  ASSERT_TRUE(GameObjectPool::InitPoolItem("Itema", A(), 1));
  EXPECT_TRUE(GameObjectPool::InitPoolItem("ItemA", A(), 1));
  EXPECT_EQ(GameObjectPool::gameObjectPool.size(), 2u);
}

TEST_F(PoolTest, SizeZeroPoolIsAlwaysExhausted) {
  ASSERT_TRUE(GameObjectPool::InitPoolItem("Empty", A(), 0));
  EXPECT_EQ(GameObjectPool::GetInstance("Empty", Vec3(0)), nullptr);
  EXPECT_TRUE(Log::Contains("Not enough objects in the pool of Empty"));
}

TEST_F(PoolTest, CopyHiddenByItsParentCountsAsInUse) {
  ASSERT_TRUE(GameObjectPool::InitPoolItem("Ded", A(), 1));
  Entity* e = GameObjectPool::GetInstance("Ded", Vec3(0));
  ASSERT_NE(e, nullptr);
  Entity* holder = Engine::CreateEntity("holder");
  e->SetParent(holder);
  holder->SetActive(false);
  EXPECT_FALSE(e->activeInHierarchy());
  EXPECT_EQ(GameObjectPool::GetInstance("Ded", Vec3(0)), nullptr);
}

TEST_F(PoolTest, RotationIsApplied) {
  ASSERT_TRUE(GameObjectPool::InitPoolItem("Spin", A(), 2));
  Entity* e = GameObjectPool::GetInstance("Spin", Vec3(0), Vec3(0, 0, 90));
  ASSERT_NE(e, nullptr);
  EXPECT_NEAR(e->transform().eulerAngles().z, 90, 1e-3);
  Entity* q = GameObjectPool::GetInstance("Spin", Vec3(0), QuatFromEuler(Vec3(0, 0, 45)));
  ASSERT_NE(q, nullptr);
  EXPECT_NEAR(q->transform().eulerAngles().z, 45, 1e-3);
}

TEST_F(PoolTest, UnsetOrBrokenTemplateMakesNoKey) {
  EXPECT_FALSE(GameObjectPool::InitPoolItem("None", PrefabRef{}, 3));
  EXPECT_FALSE(GameObjectPool::HasPool("None"));
  Log::SetDataErrorsFatal(false);
  EXPECT_FALSE(GameObjectPool::InitPoolItem("Broken", PrefabRef{"NoSuchPrefab"}, 3));
  Log::SetDataErrorsFatal(true);
  EXPECT_FALSE(GameObjectPool::HasPool("Broken"));
  // A later call with a good template may still make the key.
  EXPECT_TRUE(GameObjectPool::InitPoolItem("Broken", A(), 1));
}

// The table is emptied on every change of the active scene, by the component...
TEST_F(PoolTest, ComponentEmptiesTheTableOnSceneChange) {
  Entity* root = Engine::CreateEntity("root");
  Engine::DontDestroyOnLoad(root);
  root->AddComponent<GameObjectPool>();
  Step();  // Start subscribes
  ASSERT_TRUE(GameObjectPool::InitPoolItem("DMG", A(), 2));
  SceneManager::LoadSceneNow("PoolEmpty");
  EXPECT_FALSE(GameObjectPool::HasPool("DMG"));
  EXPECT_TRUE(GameObjectPool::gameObjectPool.empty());
  // ...and the owner may make it again in the new area.
  EXPECT_TRUE(GameObjectPool::InitPoolItem("DMG", A(), 2));
}

// ...and also when no pool component exists in the area.
TEST_F(PoolTest, TableIsEmptiedOnSceneChangeWithoutAComponent) {
  ASSERT_TRUE(GameObjectPool::InitPoolItem("Splash", A(), 2));
  SceneManager::LoadSceneNow("PoolEmpty");
  EXPECT_FALSE(GameObjectPool::HasPool("Splash"));
}

// A kept pool asked for after an area change, before its owner made it again: made at once
// from the last template and size given for it while the owner lives; otherwise (and for any
// other pool) the key is missing as always.
TEST_F(PoolTest, KeptPoolIsMadeWhenAskedForAfterAnAreaChangeWhileItsOwnerLives) {
  struct Case {
    const char* what;
    bool kept;
    bool ownerTravels;  // the owner is kept across the load
    PrefabRef second;   // a later InitKeptPool for the key, if any
    int copies;         // made on demand; 0: not made
    const char* kind;
  };
  const Case cases[] = {
      {"kept, owner travels", true, true, PrefabRef{}, 2, "A"},
      {"kept, owner gone with the area", true, false, PrefabRef{}, 0, ""},
      {"plain pool", false, true, PrefabRef{}, 0, ""},
      {"kept again with another template", true, true, PrefabRef{"PoolB"}, 3, "B"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Engine::Reset();
    Entity* owner = Engine::CreateEntity("owner");
    if (c.ownerTravels) Engine::DontDestroyOnLoad(owner);
    const bool made =
        c.kept ? GameObjectPool::InitKeptPool("DMG", A(), 2, *owner) : GameObjectPool::InitPoolItem("DMG", A(), 2);
    ASSERT_TRUE(made);
    if (c.second) {
      EXPECT_FALSE(GameObjectPool::InitKeptPool("DMG", c.second, 3, *owner));
    }
    SceneManager::LoadSceneNow("PoolEmpty");
    ASSERT_FALSE(GameObjectPool::HasPool("DMG"));
    Log::ClearCapture();

    Entity* e = GameObjectPool::GetInstance("DMG", Vec3(1, 2, 0));
    if (c.copies == 0) {
      EXPECT_EQ(e, nullptr);
      EXPECT_TRUE(Log::Contains("Key DMG does not exist."));
      EXPECT_FALSE(GameObjectPool::HasPool("DMG"));
      continue;
    }
    ASSERT_NE(e, nullptr);
    EXPECT_FALSE(Log::Contains("does not exist"));
    EXPECT_EQ(e->GetComponent<PoolProbe>()->kind, c.kind);
    EXPECT_EQ(e->GetComponent<PoolProbe>()->placedAt, Vec3(1, 2, 0));
    EXPECT_EQ(GameObjectPool::gameObjectPool.at("DMG").size(), size_t(c.copies));
    // Made now, the pool is the owner's again: its own rebuild finds the key taken.
    EXPECT_FALSE(GameObjectPool::InitKeptPool("DMG", c.second ? c.second : A(), c.copies, *owner));
    EXPECT_EQ(GameObjectPool::gameObjectPool.at("DMG").size(), size_t(c.copies));
  }
}

TEST_F(PoolTest, DestroyingTheComponentEmptiesTheTable) {
  Entity* root = Engine::CreateEntity("root");
  root->AddComponent<GameObjectPool>();
  Step();
  ASSERT_TRUE(GameObjectPool::InitPoolItem("DMG", A(), 1));
  Engine::Destroy(root);
  Step();
  EXPECT_TRUE(GameObjectPool::gameObjectPool.empty());
}

}  // namespace
}  // namespace halvik
