// Floating numbers and death effects right after an area change, before the hero's own
// rebuild of its pools (0.1 s after the change) has come round.
#include "MovementSupport.h"

namespace halvik::test {
namespace {

class PoolAreaChangeTest : public MovementFixture {
 protected:
  void SetUp() override {
    MovementFixture::SetUp();
    SceneManager::LoadSceneNow("Cave");
  }

  // The game's persistent root: the pool component on it starts after the hero is enabled, so
  // it hears of each area change after the hero does.
  Entity* Ready() {
    Entity* root = Engine::CreateEntity("Root");
    root->AddComponent<GameObjectPool>();
    Entity* p = MakePlayer({3, 20});
    p->SetParent(root);
    body->SetGravityScale(0);
    body->SetBodyType(RigidbodyType2D::Kinematic);
    movement->damageTextPrefab = PrefabRef{"MovementText"};
    movement->deadPrefab = PrefabRef{"MovementDeath"};
    movement->InitPoolForWeapons();
    Engine::DontDestroyOnLoad(root);
    Step();
    return p;
  }

  // Loads `area` in the background as a teleport does and stops on the frame it became active.
  static void ChangeArea(const std::string& area) {
    SceneManager::LoadSceneAsync(area);
    ASSERT_TRUE(StepUntil([&] { return SceneManager::ActiveSceneName() == area; }));
  }

  // What the copies of `key` in use were sent, with where each stands.
  static std::vector<std::pair<std::string, Vec3>> Shown(const std::string& key) {
    std::vector<std::pair<std::string, Vec3>> out;
    if (!GameObjectPool::HasPool(key)) return out;
    for (const auto& ref : GameObjectPool::gameObjectPool.at(key)) {
      if (!ref || !ref->activeSelf()) continue;
      const auto& texts = ref->GetComponent<DamageProbe>()->texts;
      out.emplace_back(texts.empty() ? "" : texts.back(), ref->transform().position());
    }
    return out;
  }
};

TEST_F(PoolAreaChangeTest, HitsGainsAndDeathsRightAfterAnAreaChangeShowTheirTextsAndEffects) {
  Entity* player = Ready();
  const Ref<Entity> oldText = GameObjectPool::gameObjectPool.at("DMG")[0];
  ChangeArea("CastleValdric1");
  ASSERT_TRUE(movement->IsInvoking("InitPoolForWeapons"));  // the hero's rebuild is still to come
  ASSERT_FALSE(GameObjectPool::HasPool("DMG"));
  Log::ClearCapture();
  const int errors = Log::ErrorCount();

  player->SendMessage("Damage", DamageMessage(5, DamageMessage::ELEMENT::Weapon, 0));
  movement->AddXP(30, 4);                                        // an enemy pays
  GameObjectPool::GetInstance("Ded", Vec3(7, 20, 0), Vec3(0));  // and leaves its death effect, as enemies do
  EXPECT_EQ(GameDataHolder::instance.GetCurrentHero().minHP, 95);

  const std::vector<std::pair<std::string, Vec3>> texts{
      {"<color=red>-5 HP", Vec3(3, 20, 0)}, {"<color=yellow>+30 EXP", Vec3(1, 20, 0)}, {"<color=orange>+4 Gold", Vec3(5, 20, 0)}};
  EXPECT_EQ(Shown("DMG"), texts);
  player->SendMessage("OnDeath");
  const std::vector<std::pair<std::string, Vec3>> effects{{"", Vec3(7, 20, 0)}, {"", Vec3(3, 20, 0)}};
  EXPECT_EQ(Shown("Ded"), effects);
  EXPECT_EQ(Log::ErrorCount(), errors);
  EXPECT_FALSE(Log::Contains("does not exist"));

  // The copies are the new area's (the old ones went with the cave), and the hero's rebuild
  // finds its pools made: one of each, the texts still up.
  EXPECT_FALSE(oldText);
  StepSeconds(0.15f);
  EXPECT_FALSE(movement->IsInvoking("InitPoolForWeapons"));
  EXPECT_TRUE(Log::Contains("The key DMG already exists."));
  EXPECT_EQ(GameObjectPool::gameObjectPool.at("DMG").size(), 20u);
  EXPECT_EQ(GameObjectPool::gameObjectPool.at("Ded").size(), 10u);
  EXPECT_EQ(Shown("DMG"), texts);
  EXPECT_EQ(Shown("Ded"), effects);
  EXPECT_EQ(Log::ErrorCount(), errors);
}

}  // namespace
}  // namespace halvik::test
