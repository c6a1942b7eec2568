/*
 * Follows a floating text from the "DMG" pool through its life of about a second. After
 * "ShowText", DamageCanvas lifts the text by one unit and grows its label from half to full size
 * within roughly half a second, holds it, then switches the entity off so the pool can hand it out
 * again. Texts shown close together are kept a line apart, and the last test reaches the same path
 * through a hit on the player.
 */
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

  // The checks fall at 0.25, 0.55 and 1.05 s in all: during the rise, after it, and after the text
  // has gone back.
  StepSeconds(0.25f);
  const float midY = text->transform().position().y;
  EXPECT_GT(midY, 3.0f);
  EXPECT_LT(midY, 4.0f);
  EXPECT_GT(label->entity().transform().localScale.x, 0.5f);

  StepSeconds(0.3f);
  EXPECT_NEAR(text->transform().position().y, 4.0f, 1e-3);
  EXPECT_NEAR(label->entity().transform().localScale.x, 1.0f, 1e-3);
  // The rise is over but the text stays readable for the rest of its second.
  EXPECT_TRUE(text->activeSelf());

  StepSeconds(0.5f);
  EXPECT_FALSE(text->activeSelf());
  // Free again: the next request gets the same first copy.
  EXPECT_EQ(GameObjectPool::GetInstance("DMG", Vec3(0)), text);
}

// Numbers that appear together do not cover one another; one far off stays where it was shown.
TEST_F(HealthTextTest, TextsShownTogetherStackInsteadOfCoveringEachOther) {
  ASSERT_TRUE(GameObjectPool::InitPoolItem("DMG", "DamageText", 20));
  std::vector<Entity*> texts;
  for (const char* s : {"<color=red>-3 HP", "<color=red>-3 HP", "<color=yellow>+2 EXP", "<color=orange>+1 Gold"}) {
    texts.push_back(GameObjectPool::GetInstance("DMG", Vec3(2, 3, 0)));
    texts.back()->SendMessage("ShowText", std::string(s), true);
  }
  // Seven units to the side of the others, so the stack must not lift it.
  Entity* far = GameObjectPool::GetInstance("DMG", Vec3(9, 3, 0));
  far->SendMessage("ShowText", std::string("<color=red>-1 HP"), true);
  // The gaps are checked before each step, so the very first frame counts as well as the whole
  // rise. A text that starts clear but is overtaken later would be caught.
  for (int frame = 0; frame < 50; ++frame) {
    for (size_t i = 0; i < texts.size(); ++i)
      for (size_t j = i + 1; j < texts.size(); ++j)
        EXPECT_GE(std::abs(texts[i]->transform().position().y - texts[j]->transform().position().y),
                  DamageCanvas::LINE_HEIGHT - 1e-3f)
            << "texts " << i << " and " << j << " cover each other at frame " << frame;
    Step();
  }
  EXPECT_NEAR(far->transform().position().y, 4.0f, 1e-3) << "nothing near it: it rose from where it was shown";
  // A text shown where one is still rising starts a line above it.
  Entity* later = GameObjectPool::GetInstance("DMG", Vec3(9, 3.8f, 0));
  later->SendMessage("ShowText", std::string("<color=red>-1 HP"), true);
  // The earlier text has come to rest at 4.0 while this one was asked for at 3.8. It is moved half
  // a unit above the other, not above its own requested place.
  EXPECT_NEAR(later->transform().position().y, 4.5f, 1e-3);
}

// The texts a hit shows come through the real template.
TEST_F(HealthTextTest, HitShowsItsNumberThroughThePool) {
  ASSERT_TRUE(GameObjectPool::InitPoolItem("DMG", "DamageText", 20));
  Entity* player = MakePlayer({1, 1});
  player->SendMessage("Damage", DamageMessage(12, DamageMessage::ELEMENT::Weapon, 0));
  // The pool hands out its first free copy, so the hit's text is the one at index 0. No step has
  // run, which is why the position below is still exactly the player's.
  Entity* first = GameObjectPool::gameObjectPool.at("DMG")[0].get();
  ASSERT_TRUE(first->activeSelf());
  EXPECT_EQ(first->GetComponent<DamageCanvas>()->textObj->text, "<color=red>-12 HP");
  EXPECT_EQ(first->transform().position(), Vec3(1, 1, 0));
}

}  // namespace
}  // namespace halvik
