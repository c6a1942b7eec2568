#include "platform/tween/Tween.h"
#include "platform/ui/Label.h"
#include "player/DamageCanvas.h"
#include "player/HandItemSupport.h"

namespace halvik {
namespace {

class HealthTextTest : public test::PlayerFixture {};

TEST_F(HealthTextTest, FloatingTextRisesGrowsAndGoesBackAfterASecond) {
  ASSERT_TRUE(GameObjectPool::InitPoolItem("DMG", "DamageText", 20));
  Entity* text = GameObjectPool::GetInstance("DMG", Vec3(2, 3, 0));
  ASSERT_NE(text, nullptr);
  text->SendMessage("ShowText", std::string("<color=red>-7 HP"), true);
  auto* canvas = text->GetComponent<DamageCanvas>();
  ASSERT_NE(canvas, nullptr);
  Label* label = canvas->textObj.get();
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(label->text, "<color=red>-7 HP");
  EXPECT_EQ(label->entity().transform().localScale, Vec3(0.5f));

  StepSeconds(0.25f);
  const float midY = text->transform().position().y;
  EXPECT_GT(midY, 3.0f);
  EXPECT_LT(midY, 4.0f);
  EXPECT_GT(label->entity().transform().localScale.x, 0.5f);

  StepSeconds(0.3f);
  EXPECT_NEAR(text->transform().position().y, 4.0f, 1e-3);
  EXPECT_NEAR(label->entity().transform().localScale.x, 1.0f, 1e-3);
  EXPECT_TRUE(text->activeSelf());

  StepSeconds(0.5f);
  EXPECT_FALSE(text->activeSelf());
  // Free again: the next request gets the same first copy.
  EXPECT_EQ(GameObjectPool::GetInstance("DMG", Vec3(0)), text);
}

// The texts a hit shows come through the real template.
TEST_F(HealthTextTest, HitShowsItsNumberThroughThePool) {
  ASSERT_TRUE(GameObjectPool::InitPoolItem("DMG", "DamageText", 20));
  Entity* player = MakePlayer({1, 1});
  player->SendMessage("Damage", DamageMessage(12, DamageMessage::ELEMENT::Weapon, 0));
  Entity* first = GameObjectPool::gameObjectPool.at("DMG")[0].get();
  ASSERT_TRUE(first->activeSelf());
  EXPECT_EQ(first->GetComponent<DamageCanvas>()->textObj->text, "<color=red>-12 HP");
  EXPECT_EQ(first->transform().position(), Vec3(1, 1, 0));
}

}  // namespace
}  // namespace halvik
