// Shots thrown from the shipped hero while she stands on a tile floor: they are taken at her
// feet, as every hand item is, and must still fly on to what is ahead of them.
#include "platform/input/Input.h"
#include "platform/physics/TilemapCollider2D.h"
#include "platform/scene/TileMapData.h"
#include "platform/scene/Tilemap.h"
#include "player/BulletBehaviour.h"
#include "player/CameraMovement.h"
#include "player/PlayerMovement.h"
#include "player/HandItemSupport.h"

#include <cmath>

namespace halvik {
namespace {

// One row of solid tiles, x 0 to 12, y 0 to 1.
const char* kFloor = R"(<?xml version="1.0" encoding="UTF-8"?>
<map version="1.8" orientation="orthogonal" width="12" height="1" tilewidth="16" tileheight="16" infinite="0">
 <tileset firstgid="1" name="t" tilewidth="16" tileheight="16" tilecount="1" columns="1">
  <image source="../tiles/t.png" width="16" height="16"/>
 </tileset>
 <layer id="1" name="Floor" width="12" height="1"><data encoding="csv">1,1,1,1,1,1,1,1,1,1,1,1</data></layer>
</map>)";

class FixShotStartTest : public test::PlayerFixture, public ::testing::WithParamInterface<char16_t> {
 protected:
  void SetUp() override {
    PlayerFixture::SetUp();
    Input::Reset();
    Input::Install();
    CameraMovement::isWorldMap = false;
  }
  void TearDown() override {
    Input::Reset();
    PlayerFixture::TearDown();
  }

  // The shipped hero on a tile floor (x 0 to 12, top at y = 1) before a wall at x = 10, facing
  // it, with `id` in the left hand.
  PlayerMovement* HeroOnTheFloor(char16_t id) {
    Entity* floor = Engine::CreateEntity("Floor");
    floor->AddComponent<Tilemap>()->map = ParseTileMap(kFloor, "scenes/Floor.tmx");
    floor->AddComponent<TilemapCollider2D>();
    MakeWall({10.5f, 3}, {1, 4});
    Hero& hero = GameDataHolder::instance.GetCurrentHero();
    hero.items[0] = Item{id, 5};
    hero.handItems = {0, Hero::NO_ITEM};
    Entity* player = Prefabs::Instantiate("Player", {2, 1, 0});
    if (!player) return nullptr;
    auto* movement = player->GetComponent<PlayerMovement>();
    StepSeconds(0.5f);  // she settles on the floor
    movement->Rend()->flipX = true;  // facing +x
    return movement;
  }
  // Presses "Fire1" for one physics tick.
  static void Fire() {
    Input::ScriptButton("Fire1", true);
    Physics(1);
    Input::ScriptButton("Fire1", false);
  }
  static Entity* ActiveCopy(char16_t id) {
    for (const auto& ref : GameObjectPool::gameObjectPool[std::string("Item") + char(id)])
      if (ref && ref->activeSelf()) return ref.get();
    return nullptr;
  }
};

// The straight shots: thrown weapons and single spells.
TEST_P(FixShotStartTest, ShotThrownStandingOnATileFloorFliesAndEndsOnTheWall) {
  const char16_t id = GetParam();
  PlayerMovement* movement = HeroOnTheFloor(id);
  ASSERT_NE(movement, nullptr);
  ASSERT_NEAR(movement->transform().position().y, 1, 0.05f);
  Fire();
  Entity* shot = ActiveCopy(id);
  ASSERT_NE(shot, nullptr) << "the shot ended in its first tick";
  auto* s = shot->GetComponent<BulletBehaviour>();
  ASSERT_NE(s, nullptr);
  const float speed = s->horizontalVelocity;

  // Three units along the floor in flight.
  Physics(int(std::ceil(3.0f / speed / Time::fixedDeltaTime)) + 1);
  EXPECT_TRUE(shot->activeSelf());
  EXPECT_GE(shot->transform().position().x, 2 + 3 - 0.05f);
  // Then the wall ends it there, not the floor on the way.
  Physics(int(std::ceil(10.0f / speed / Time::fixedDeltaTime)));
  EXPECT_FALSE(shot->activeSelf());
  EXPECT_GT(shot->transform().position().x, 9);
}

// A burst cast on the floor: the shots that fly level, ahead and behind, are still in the air
// after two units; the ones aimed down meet the floor.
class FixBurstStartTest : public FixShotStartTest {};

TEST_F(FixBurstStartTest, BurstCastStandingOnATileFloorSendsItsLevelShotsOn) {
  PlayerMovement* movement = HeroOnTheFloor(u'd');
  ASSERT_NE(movement, nullptr);
  Fire();
  Entity* burst = ActiveCopy(u'd');
  ASSERT_NE(burst, nullptr);
  Physics(20);  // 0.4 s at 6 units a second
  for (const char* name : {"Front", "Back"}) {
    SCOPED_TRACE(name);
    Entity* shot = burst->Find(name);
    ASSERT_NE(shot, nullptr);
    EXPECT_TRUE(shot->activeSelf());
    EXPECT_GT(std::fabs(shot->transform().position().x - 2), 2.0f);
  }
}

INSTANTIATE_TEST_SUITE_P(StraightShots, FixShotStartTest, ::testing::Values(u'C', u'6', u'a', u'b'),
                         [](const auto& info) { return std::string("Item") + char(info.param); });

}  // namespace
}  // namespace halvik
