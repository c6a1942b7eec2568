/*
 * Checks how PlayerHealth changes the current Hero's health and magic and what it reports. Amounts
 * arrive as DamageMessage, positive to hurt and negative to heal; an applied one starts a second
 * of invulnerability, and the static DamageError tells whether the last one was refused. Other
 * effects are read from the sprite's tint, the floating texts and the "OnDeath" messages the probe
 * counts. The static percentages follow the Hero only after a Step.
 */
#include "player/HandItemSupport.h"
#include "player/PlayerHealth.h"

namespace halvik {
namespace {

using test::DamageProbe;
using ELEMENT = DamageMessage::ELEMENT;

class HealthTest : public test::PlayerFixture {
 protected:
  void SetUp() override {
    // The base comes first because MakePlayer and the text pool need the world it prepares. Tests
    // that reset the engine must run this again, or the pointers below would refer to entities
    // that are gone.
    PlayerFixture::SetUp();
    player = MakePlayer();
    probe = player->AddComponent<DamageProbe>();  // sees "OnDeath"
    health = player->GetComponent<PlayerHealth>();
    texts = MakeTextPool();
  }
  Hero& hero() { return GameDataHolder::instance.GetCurrentHero(); }
  void Hit(int amount) { player->SendMessage("Damage", DamageMessage(amount, ELEMENT::Fire, 3)); }
  Color Tint() { return player->GetComponent<SpriteRenderer>()->color; }

  Entity* player = nullptr;
  DamageProbe* probe = nullptr;
  PlayerHealth* health = nullptr;
  std::vector<DamageProbe*> texts;
};

TEST_F(HealthTest, SecondHitWithinASecondIsRefusedWithARedFlash) {
  Hit(10);
  EXPECT_EQ(hero().minHP, 90);
  EXPECT_FALSE(PlayerHealth::DamageError);
  EXPECT_EQ(Texts(texts), (std::vector<std::string>{"<color=red>-10 HP"}));
  EXPECT_EQ(Tint(), Color::White());  // an applied hit shows its number, no tint

  StepSeconds(0.5f);
  Hit(10);
  EXPECT_TRUE(PlayerHealth::DamageError);
  EXPECT_EQ(hero().minHP, 90);
  EXPECT_EQ(Texts(texts).size(), 1u);
  EXPECT_EQ(Tint(), Color::Red());
  StepSeconds(0.15f);
  EXPECT_EQ(Tint(), Color::White());

  StepSeconds(0.4f);  // a second after the first hit
  // This is 1.05 s after the first hit but only 0.55 s after the refused one. Being applied shows
  // that a refused hit does not start the second anew.
  Hit(10);
  EXPECT_EQ(hero().minHP, 80);
}

TEST_F(HealthTest, HealAtFullIsRefusedAndOneBelowFullStopsAtTheMaximum) {
  health->Damage(DamageMessage(-5, ELEMENT::Weapon, 0));
  EXPECT_TRUE(PlayerHealth::DamageError);
  EXPECT_EQ(hero().minHP, 100);
  EXPECT_EQ(Tint(), Color::Green());

  StepSeconds(0.2f);
  hero().minHP = 99;
  // 99 + 500 is cut to the maximum of 100. One missing point is enough for the heal to count as
  // applied.
  health->Damage(DamageMessage(-500, ELEMENT::Weapon, 0));
  EXPECT_FALSE(PlayerHealth::DamageError);
  EXPECT_EQ(hero().minHP, 100);
  // A heal also starts the invulnerability.
  Hit(1);
  EXPECT_TRUE(PlayerHealth::DamageError);
}

TEST_F(HealthTest, HitBelowZeroIsStoredAndSendsOnDeathOnce) {
  hero().minHP = 5;
  Hit(12);
  // 5 - 12 is kept as -7 and not raised to 0.
  EXPECT_EQ(hero().minHP, -7);
  EXPECT_EQ(probe->deaths, 1);
  StepSeconds(0.5f);
  Hit(12);  // invulnerable: refused, no second death
  EXPECT_EQ(probe->deaths, 1);
  // Now 1.1 s after the first hit, so the next message is no longer refused.
  StepSeconds(0.6f);
  health->Damage(DamageMessage(0, ELEMENT::Weapon, 0));  // zero: no change, but still dead
  EXPECT_EQ(hero().minHP, -7);
  EXPECT_EQ(probe->deaths, 2);
  Hit(1);  // the zero started a new second of invulnerability
  EXPECT_TRUE(PlayerHealth::DamageError);
}

TEST_F(HealthTest, MissingTextPoolStillAppliesTheHit) {
  // Taken away after SetUp made it, so the hit finds no text to show; the missing pool may cost
  // the text but not the damage.
  GameObjectPool::gameObjectPool.erase("DMG");
  Hit(30);
  EXPECT_EQ(hero().minHP, 70);
  EXPECT_TRUE(Log::Contains("Key DMG does not exist."));
}

TEST_F(HealthTest, OffsetMagicRefusesOverspendingAndOverfilling) {
  struct Case {
    int mp, amount;
    bool applied;
    int after;
  };
  // Spending more than there is changes nothing: 4 - 5 is refused whole. Filling is cut instead,
  // 19 + 3 giving 20, and is refused only when already full; an amount of 0 is accepted even then.
  for (Case c : {Case{4, -5, false, 4}, Case{5, -5, true, 0}, Case{19, 3, true, 20}, Case{20, 3, false, 20},
                 Case{20, 0, true, 20}, Case{7, -2, true, 5}}) {
    SCOPED_TRACE(std::to_string(c.mp) + " " + std::to_string(c.amount));
    hero().minMP = c.mp;
    EXPECT_EQ(health->OffsetMagic(c.amount), c.applied);
    EXPECT_EQ(hero().minMP, c.after);
  }
}

TEST_F(HealthTest, PercentagesAreWholePercents) {
  struct Case {
    int hpUpgrades, hp;
    // Percent are cut to whole numbers before the division by 100. One upgrade lifts the maximum
    // above 100, so 1 point is less than one percent and gives 0.
    float perc;
  };
  // 161 upgrades: full points times 100 is past 32 bits.
  for (Case c : {Case{0, 33, 0.33f}, Case{1, 1, 0.0f}, Case{0, 100, 1.0f}, Case{0, -7, -0.07f},
                 Case{161, GameData::GetMaxHP(161), 1.0f}}) {
    hero().hpUpgrades = c.hpUpgrades;
    hero().minHP = c.hp;
    Step();
    EXPECT_FLOAT_EQ(PlayerHealth::healthPerc, c.perc) << c.hp;
    EXPECT_EQ(PlayerHealth::minHealth, c.hp);
  }
  hero().minMP = 10;
  Step();
  EXPECT_FLOAT_EQ(PlayerHealth::magicPerc, 0.5f);
  EXPECT_EQ(PlayerHealth::minMagic, 10);
}

TEST_F(HealthTest, MagicRegeneratesATwentiethOfTheMaximumEveryFiveSeconds) {
  struct Case {
    int mpUpgrades, gain;
  };
  // Maximum 20 gives 1, 22 gives 1, 43 gives 2.
  for (Case c : {Case{0, 1}, Case{1, 1}, Case{8, 2}}) {
    Engine::Reset();
    SetUp();
    hero().mpUpgrades = c.mpUpgrades;
    const int max = GameData::GetMaxMP(c.mpUpgrades);
    ASSERT_EQ(max / 20, c.gain) << max;
    hero().minMP = 0;
    // The checks fall at 4.9, 5.1 and 10.1 s, just before the first gain and just after the first
    // and second.
    StepSeconds(4.9f);
    EXPECT_EQ(hero().minMP, 0);
    StepSeconds(0.2f);
    EXPECT_EQ(hero().minMP, c.gain);
    StepSeconds(5.0f);
    EXPECT_EQ(hero().minMP, 2 * c.gain);
  }
  // Nothing while magic is full, and scaled time: a paused game does not regenerate.
  hero().minMP = 0;
  // At this scale 10 real seconds are about 0.028 s of game time, far short of the 5 s one gain
  // takes.
  Time::timeScale = 1.0f / 360.0f;
  StepSeconds(10.0f);
  EXPECT_EQ(hero().minMP, 0);
}

}  // namespace
}  // namespace halvik
