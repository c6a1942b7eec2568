// The side-view walk and jump, the pause watch, the screen lock and the scene-change rebuild.
#include "events/DialogueWait.h"
#include "platform/core/Log.h"
#include "platform/physics/Physics2D.h"
#include "platform/scene/SceneManager.h"
#include "player/CameraMovement.h"
#include "MovementSupport.h"
#include "menus/PauseMenu.h"
#include "menus/ShopMenu.h"

#include <cmath>

namespace halvik::test {
namespace {

constexpr float kStep = Time::kFixedStep;
// One step of walking force on a body of kMass.
constexpr float kWalkGain = PlayerMovement::MOVE_SPEED * kStep / 2.0f;
const float kGravityStep = 9.81f * PlayerMovement::GRAVITY_SIDE * kStep;

class MovementSideTest : public MovementFixture {};

TEST_F(MovementSideTest, StickDeflectionIsQuantisedBeforeWalking) {
  struct Case {
    float axis;
    float gain;  // horizontal speed after one step in the air, in walking gains
  };
  for (Case c : {Case{0.6f, 0}, Case{-0.6f, 0}, Case{0.61f, 1}, Case{-0.61f, -1}, Case{0.2f, 0}, Case{1, 1}, Case{-1, -1}}) {
    Engine::Reset();
    SetUp();
    MakePlayer({0, 20});
    Input::ScriptAxis("Horizontal", c.axis);
    Physics();
    EXPECT_NEAR(body->velocity().x, c.gain * kWalkGain, 1e-4f) << "axis " << c.axis;
    EXPECT_EQ(anim->GetBool("Walking"), c.gain != 0) << "axis " << c.axis;
    // In the air the sprite does not turn.
    EXPECT_FALSE(rend->flipX) << "axis " << c.axis;
  }
}

TEST_F(MovementSideTest, HalfSpeedInWaterHalvesForceAndLimit) {
  MakePlayer({0, 20});
  movement->moveSpeedScale = 0.5f;
  Input::ScriptAxis("Horizontal", 1);
  Physics();
  EXPECT_NEAR(body->velocity().x, 0.5f * kWalkGain, 1e-4f);
  // Below the limit of 2.5 force still applies, and may carry the speed past it.
  body->SetVelocity({2.4f, 0});
  Physics();
  EXPECT_NEAR(body->velocity().x, 2.4f + 0.5f * kWalkGain, 1e-4f);
  // At the limit no more force.
  body->SetVelocity({2.5f, 0});
  Physics();
  EXPECT_NEAR(body->velocity().x, 2.5f, 1e-4f);
}

TEST_F(MovementSideTest, SpriteTurnsOnlyOnTheGround) {
  MakeFloor();
  MakePlayer({0, 0});
  Physics(5);
  Input::ScriptAxis("Horizontal", 1);
  Physics();
  EXPECT_TRUE(rend->flipX);  // turned towards +x
  Input::ScriptAxis("Horizontal", -1);
  Physics();
  EXPECT_FALSE(rend->flipX);
  // Up in the air, turning back does not flip.
  body->SetPosition({0, 10});
  Input::ScriptAxis("Horizontal", 1);
  Physics();
  EXPECT_FALSE(rend->flipX);
}

TEST_F(MovementSideTest, JumpLeavesTheGroundAndReleaseWhileRisingStopsTheRise) {
  MakeFloor();
  MakePlayer({0, 0});
  Physics(5);
  Input::ScriptButton("Jump", true);
  Physics();
  // Vertical speed set to 0, then 1800 over one step, less one step of gravity.
  const float launch = PlayerMovement::JUMP_FORCE * kStep / kMass - kGravityStep;
  EXPECT_NEAR(body->velocity().y, launch, 1e-3f);
  Physics(5);
  ASSERT_GT(body->velocity().y, 0);
  Input::ScriptButton("Jump", false);
  Physics();
  // The rise ended at once: 0, then this step's gravity.
  EXPECT_NEAR(body->velocity().y, -kGravityStep, 1e-3f);
}

TEST_F(MovementSideTest, ReleaseWhileFallingChangesNothing) {
  MakeFloor();
  MakePlayer({0, 0});
  Physics(5);
  Input::ScriptButton("Jump", true);
  Physics();
  while (body->velocity().y > -3) Physics();
  const float vy = body->velocity().y;
  Input::ScriptButton("Jump", false);
  Physics();
  EXPECT_NEAR(body->velocity().y, vy - kGravityStep, 1e-3f);
}

TEST_F(MovementSideTest, HoldingJumpJumpsAgainOnEveryLanding) {
  MakeFloor();
  MakePlayer({0, 0});
  Physics(5);
  Input::ScriptButton("Jump", true);
  int jumps = 0;
  float last = 0;
  for (int i = 0; i < 150; ++i) {
    Physics();
    const float vy = body->velocity().y;
    if (vy > 5 && last <= 5) ++jumps;
    last = vy;
  }
  EXPECT_GE(jumps, 2);
}

TEST_F(MovementSideTest, EventHoldsTheHeroButHandsStillWork) {
  MakeFloor();
  MakePlayer({0, 0});
  Physics(5);
  body->SetVelocity({3, 0});
  DialogueHandler::IS_RUNNING = true;
  Input::ScriptAxis("Horizontal", 1);
  Input::ScriptButton("Fire1", true);
  Physics();
  EXPECT_NEAR(body->velocity().x, 0, 1e-4f);
  EXPECT_FALSE(anim->GetBool("Walking"));
  ASSERT_EQ(MovementHandProbe::uses.size(), 1u);
  EXPECT_EQ(MovementHandProbe::uses[0].first, "A");
  DialogueHandler::IS_RUNNING = false;
}

TEST_F(MovementSideTest, OpenShopZeroesVelocityFirstThenInputApplies) {
  MakePlayer({0, 20});
  body->SetVelocity({3, 0});
  ShopMenu::Active = true;
  Input::ScriptAxis("Horizontal", 1);
  Physics();
  EXPECT_NEAR(body->velocity().x, kWalkGain, 1e-4f);
}

TEST_F(MovementSideTest, PauseOpensOncePerPressAndOnlyAtFullSpeed) {
  MakePlayer({0, 20});
  Entity* menu = Engine::CreateEntity("PauseMenu");
  menu->SetActive(false);
  movement->pauseMenu = menu;
  Step();
  Input::ScriptButton("Pause", true);
  Step();
  EXPECT_TRUE(menu->activeSelf());
  EXPECT_FLOAT_EQ(Time::timeScale, 1.0f / 360.0f);
  // The menu closes while the input is still held: it does not open again.
  menu->SetActive(false);
  Time::timeScale = 1;
  Step(3);
  EXPECT_FALSE(menu->activeSelf());
  Input::ScriptButton("Pause", false);
  Step();
  Input::ScriptButton("Pause", true);
  Step();
  EXPECT_TRUE(menu->activeSelf());
  menu->SetActive(false);
  Input::ScriptButton("Pause", false);
  Step();
  // At another time scale a press is used up without effect.
  Time::timeScale = 0.5f;
  Input::ScriptButton("Pause", true);
  Step();
  EXPECT_FALSE(menu->activeSelf());
  Time::timeScale = 1;
  Step();
  EXPECT_FALSE(menu->activeSelf());
  Time::timeScale = 1;
}

TEST_F(MovementSideTest, PauseIgnoredDuringEventLockOrShop) {
  MakePlayer({0, 20});
  Entity* menu = Engine::CreateEntity("PauseMenu");
  menu->SetActive(false);
  movement->pauseMenu = menu;
  struct Blocker {
    bool* flag;
    const char* what;
  };
  for (Blocker b : {Blocker{&DialogueHandler::IS_RUNNING, "event"}, Blocker{&PauseMenu::lockPauseMenu, "lock"},
                    Blocker{&ShopMenu::Active, "shop"}}) {
    *b.flag = true;
    Input::ScriptButton("Pause", true);
    Step(3);
    EXPECT_FALSE(menu->activeSelf()) << b.what;
    EXPECT_FLOAT_EQ(Time::timeScale, 1) << b.what;
    Input::ScriptButton("Pause", false);
    Step();
    *b.flag = false;
    Step();
    Input::ScriptButton("Pause", true);
    Step();
    EXPECT_TRUE(menu->activeSelf()) << b.what;
    menu->SetActive(false);
    Time::timeScale = 1;
    Input::ScriptButton("Pause", false);
    Step();
  }
}

TEST_F(MovementSideTest, ScreenLockByMessageAndBossMusic) {
  // The area settings, under their registered name, receive "PlayMusic".
  struct Settings : Component {
    std::vector<AudioClipPtr> played;
    void PlayMusic(const AudioClipPtr& c) { played.push_back(c); }
    bool HandleMessage(std::string_view name, const MessageArg& arg) override {
      static const MessageTable<Settings> table{{"PlayMusic", &Settings::PlayMusic}};
      return table.Call(*this, name, arg) || Component::HandleMessage(name, arg);
    }
  };
  ComponentRegistry::Add<Settings>("SceneVars");  // replaces a stand-in another test left
  Entity* area = Engine::CreateEntity("SceneSettings");
  auto* settings = dynamic_cast<Settings*>(area->Attach(ComponentRegistry::Find("SceneVars")->make()));
  ASSERT_NE(settings, nullptr);
  Entity* player = MakePlayer({0, 20});
  movement->boss1BattleClip = AudioClip::Silent("Boss", 1);

  player->SendMessage("SetScreenLocked", 1.0f);  // events send numbers as floats
  EXPECT_TRUE(PlayerMovement::LockScreen);
  EXPECT_TRUE(settings->played.empty());
  player->SendMessage("SetScreenLocked", -1.0f);
  EXPECT_TRUE(PlayerMovement::LockScreen);
  player->SendMessage("SetScreenLocked", 0.0f);
  EXPECT_FALSE(PlayerMovement::LockScreen);
  player->SendMessage("SetScreenLocked", 2.0f);
  EXPECT_TRUE(PlayerMovement::LockScreen);
  ASSERT_EQ(settings->played.size(), 1u);
  EXPECT_EQ(settings->played[0], movement->boss1BattleClip);
  // Destroying the player clears the lock.
  Engine::Destroy(player);
  Step();
  EXPECT_FALSE(PlayerMovement::LockScreen);
}

TEST_F(MovementSideTest, SideViewTickResetsWorldMapCountsAndSetsGravity) {
  MakePlayer({0, 20});
  movement->encounterSteps = 5;
  movement->lastPos = {3, 4};
  body->SetGravityScale(0);
  Physics();
  EXPECT_EQ(movement->encounterSteps, 0);
  EXPECT_EQ(movement->lastPos, Vec2(0, 0));
  EXPECT_FLOAT_EQ(body->gravityScale(), 6);
  EXPECT_TRUE(movement->colliderSideScroll->enabled());
  EXPECT_FALSE(movement->colliderWmap->enabled());
}

TEST_F(MovementSideTest, SceneChangeRebuildsHandPoolsATenthOfASecondLater) {
  Entity* player = MakePlayer({0, 20});
  Engine::DontDestroyOnLoad(player);
  Step();
  ASSERT_TRUE(GameObjectPool::HasPool("ItemA"));
  Log::ClearCapture();
  SceneManager::LoadScene("Cave");
  Step();
  EXPECT_TRUE(Log::Contains("Scene changed LOL."));
  EXPECT_FALSE(GameObjectPool::HasPool("ItemA"));
  StepSeconds(0.05f);
  EXPECT_FALSE(GameObjectPool::HasPool("ItemA"));
  StepSeconds(0.1f);
  EXPECT_TRUE(GameObjectPool::HasPool("ItemA"));
  EXPECT_TRUE(GameObjectPool::HasPool("Item0"));
  EXPECT_TRUE(Log::Contains("Item IDS: A,0"));
}

TEST_F(MovementSideTest, ActivationPlacesTheHeroFromTheRecordOnlyInItsOwnArea) {
  SceneManager::LoadSceneNow("Cave");
  GameDataHolder::instance.nessaStats.currentScene = "Cave";
  GameDataHolder::instance.nessaStats.currentPosition = {7, 3};
  MakePlayer({1, 1});
  EXPECT_EQ(movement->transform().position(), Vec3(7, 3, 0));
  Engine::Reset();
  SetUp();
  SceneManager::LoadSceneNow("Cave");
  GameDataHolder::instance.nessaStats.currentScene = "Elsewhere";
  MakePlayer({1, 1});
  EXPECT_EQ(movement->transform().position(), Vec3(1, 1, 0));
}

// The shipped template: a jump clears a wall of three tiles and walking gets up to speed fast.
class MovementPrefabTest : public MovementFixture {
 protected:
  void SetUp() override {
    MovementFixture::SetUp();
    SetRoot(HALVIK_SOURCE_DIR "/assets");
    Layers::Reload();
  }
};

TEST_F(MovementPrefabTest, JumpClearsThreeTilesAndWalkingIsQuick) {
  MakeFloor();
  Entity* player = Prefabs::Instantiate("Player", Vec3(0, 0, 0));
  ASSERT_NE(player, nullptr);
  auto* rigid = player->GetComponent<Rigidbody2D>();
  Physics(10);
  const float ground = rigid->position().y;
  EXPECT_NEAR(ground, 0, 0.05f);
  Input::ScriptButton("Jump", true);
  float top = ground;
  for (int i = 0; i < 60; ++i) {
    Physics();
    top = std::max(top, rigid->position().y);
  }
  EXPECT_GT(top - ground, 3.1f);
  EXPECT_LT(top - ground, 4.0f);
  Input::ScriptButton("Jump", false);
  Physics(60);
  Input::ScriptAxis("Horizontal", 1);
  Physics(6);  // 0.12 s
  EXPECT_GT(rigid->velocity().x, 4.5f);
  Physics(50);
  EXPECT_LT(rigid->velocity().x, 7.0f);  // the limit holds within one step's gain
  // The side-view collider stands on the ground; the world-map one is off.
  auto* pm = player->GetComponent<PlayerMovement>();
  EXPECT_TRUE(pm->colliderSideScroll->enabled());
  EXPECT_FALSE(pm->colliderWmap->enabled());
  EXPECT_EQ(Layers::Name(pm->colliderSideScroll->entity().layer), "Player");
}

// Holding towards a wall presses the hero into it with the whole walking force: that must not
// hold the hero up the wall or shorten a jump beside it.
TEST_F(MovementPrefabTest, HoldingTowardsAWallNeitherClingsNorShortensTheJump) {
  struct Case {
    const char* what;
    float height;  // of the block at x 1..11
    Vec2 start;    // the hero's feet
    bool jump;
    float top;     // where the hero ends up
  };
  for (Case c : {Case{"jump from the foot of a block", 3, {0.6f, 0}, true, 3},
                 Case{"jump a step away from it", 3, {-0.2f, 0}, true, 3},
                 Case{"fall down a tall wall", 12, {0.6f, 6}, false, 0}}) {
    Engine::Reset();
    SetUp();
    MakeFloor();
    MakeBlock({6, c.height / 2}, {10, c.height});
    Entity* player = Prefabs::Instantiate("Player", Vec3(c.start.x, c.start.y, 0));
    ASSERT_NE(player, nullptr);
    auto* rigid = player->GetComponent<Rigidbody2D>();
    Physics(2);
    Input::ScriptAxis("Horizontal", 1);
    Input::ScriptButton("Jump", c.jump);
    float fastestFall = 0;
    for (int i = 0; i < 40; ++i) {
      Physics();
      fastestFall = std::max(fastestFall, -rigid->velocity().y);
    }
    Input::ScriptButton("Jump", false);
    Physics(60);
    EXPECT_NEAR(rigid->position().y, c.top, 0.05f) << c.what;
    // Down the wall it falls as freely as anywhere else (gravity 6 over 6 units).
    if (!c.jump) {
      EXPECT_GT(fastestFall, 0.95f * std::sqrt(2 * 9.81f * 6 * c.start.y)) << c.what;
    }
  }
}

// Walking into an edge from beside or below it (a thin ledge of tile boxes, a block, a
// column), from many heights: the hero ends on the ground or on top, never held still in the
// air against the edge.
TEST_F(MovementPrefabTest, NoEdgeHoldsTheHeroInTheAir) {
  struct Shape {
    const char* what;
    void (*make)();
    float left, right;  // its sides
  };
  const Shape shapes[] = {
      {"ledge", [] { for (int i = 20; i < 25; ++i) MakeBlock({i + 0.5f, 6 - 0.15625f}, {1, 0.3125f}); }, 20, 25},
      {"block", [] { MakeBlock({22.5f, 4.5f}, {5, 3}); }, 20, 25},
      {"column", [] { MakeBlock({20.5f, 3}, {1, 6}); }, 20, 21}};
  for (const Shape& shape : shapes)
    for (float dir : {1.0f, -1.0f})
      for (float y = 4.0f; y < 7.0f; y += 0.1f)
        for (float dx : {0.25f, 0.33f, 0.41f}) {
          Engine::Reset();
          SetUp();
          MakeFloor();
          shape.make();
          const float x = (dir > 0 ? shape.left : shape.right) - dir * dx;
          auto* rigid = Prefabs::Instantiate("Player", Vec3(x, y, 0))->GetComponent<Rigidbody2D>();
          Input::ScriptAxis("Horizontal", dir);
          Physics(100);
          const Vec2 p = rigid->position();
          const bool grounded = bool(Physics2D::Raycast(p, {0, -1}, 0.2f, Layers::Mask({"Default", "Enemy"})));
          EXPECT_TRUE(grounded || glm::length(rigid->velocity()) > 0.05f)
              << shape.what << " walking " << dir << " from " << x << "," << y << ": held at " << p.x << "," << p.y;
        }
}

}  // namespace
}  // namespace halvik::test

namespace halvik::test {
namespace {

TEST_F(MovementSideTest, TheHeroShownIsTheOneThatTurnsAndAnimates) {
  MakeFloor();
  Entity* player = MakePlayer({0, 0});
  movement->rend = rend;
  movement->anim = anim;
  Entity* corwin = Engine::CreateEntity("Corwin", player);
  auto* corwinRend = corwin->AddComponent<SpriteRenderer>();
  auto* corwinAnim = corwin->AddComponent<Animator>();
  corwinAnim->controller = AnimatorController::Load("MovementHero");
  // Chapter two: Corwin plays, Nessa's sprite is off.
  rend->entity().SetActive(false);
  Physics(5);
  Input::ScriptAxis("Horizontal", 1);
  Physics();
  EXPECT_TRUE(corwinRend->flipX);
  EXPECT_TRUE(corwinAnim->GetBool("Walking"));
  EXPECT_EQ(movement->rend.get(), corwinRend);
  EXPECT_EQ(health->rend.get(), corwinRend);  // refused hits tint Corwin
  // Both shown, Nessa leading (currentHero 2): she turns and walks.
  rend->entity().SetActive(true);
  GameDataHolder::instance.currentHero = 2;
  Input::ScriptAxis("Horizontal", -1);
  Physics();
  EXPECT_EQ(movement->rend.get(), rend);
  EXPECT_FALSE(rend->flipX);
  EXPECT_TRUE(anim->GetBool("Walking"));
}

}  // namespace
}  // namespace halvik::test
