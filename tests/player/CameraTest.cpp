// The camera: world-map tilt, side-view clamp to TileBounds, follow speed, holding still during
// events, the hero sprite shown.
#include "events/DialogueTeleportActor.h"
#include "platform/render/Camera.h"
#include "platform/scene/SceneManager.h"
#include "player/CameraMovement.h"
#include "player/TileBounds.h"
#include "MovementSupport.h"

#include <glm/gtc/quaternion.hpp>

namespace halvik::test {
namespace {

// Most tests here load the scene first, then call Make, then step and read CamPos. Whatever Make
// built must be passed to DontDestroyOnLoad if a test uses it after another load.
class CameraTest : public MovementFixture {
 protected:
  void TearDown() override {
    // The flag is static and outlives the engine objects, so it is put back here for a test that
    // leaves early.
    DialogueTeleportActor::IsTeleporting = false;
    MovementFixture::TearDown();
  }
  // A hero (no physics) and the camera; the camera snaps for its first 0.15 s.
  void Make(Vec3 heroAt) {
    hero = Engine::CreateEntity("Player");
    hero->tag = "Player";
    hero->transform().SetPosition(heroAt);
    nessa = Engine::CreateEntity("Nessa", hero);
    corwin = Engine::CreateEntity("Corwin", hero);
    Entity* e = Engine::CreateEntity("Main Camera");
    e->tag = "MainCamera";
    cam = e->AddComponent<Camera>();
    // Added last, after the hero and both children exist: the sprites are chosen while this
    // component is added, as the hero sprite test reads them straight after Make without a step.
    mover = e->AddComponent<CameraMovement>();
  }
  // An area from x 0..40, y 0..12 as its tile collider's box.
  void Bounds(Vec2 min, Vec2 max) {
    Entity* e = Engine::CreateEntity("Ground");
    // The collider is centred on its entity, so corners (0, 0) and (40, 12) put it at (20, 6) with
    // size (40, 12).
    e->transform().SetPosition({(min.x + max.x) / 2, (min.y + max.y) / 2, 0});
    e->AddComponent<BoxCollider2D>()->size = max - min;
    e->AddComponent<TileBounds>();
  }
  Vec3 CamPos() const { return mover->transform().position(); }
  // The 10 is the distance from the camera at z -10 to the hero's plane at z 0.
  Vec2 Half() const { return cam->VisibleHalfSize(10); }

  Entity* hero = nullptr;
  Entity* nessa = nullptr;
  Entity* corwin = nullptr;
  Camera* cam = nullptr;
  CameraMovement* mover = nullptr;
};

TEST_F(CameraTest, WorldMapNameTurnsOnTheTiltedFollow) {
  SceneManager::LoadSceneNow("WorldMap");
  Make({6, 9, 0});
  // Hero and camera must survive the later load of Cave, as both pointers are used across it.
  Engine::DontDestroyOnLoad(hero);
  Engine::DontDestroyOnLoad(&mover->entity());
  EXPECT_TRUE(CameraMovement::isWorldMap);
  Step();
  // The tilted camera stays four units below the hero, so y 9 gives 5, and -3 further down gives
  // -7.
  EXPECT_EQ(CamPos(), Vec3(6, 5, -10));
  const Vec3 forward = mover->transform().forward();
  EXPECT_NEAR(forward.y, std::sin(glm::radians(25.0f)), 1e-4f);  // looking up the map at the hero
  EXPECT_NEAR(forward.z, std::cos(glm::radians(25.0f)), 1e-4f);
  // Rigidly every frame, also during events.
  DialogueHandler::IS_RUNNING = true;
  hero->transform().SetPosition({20, -3, 0});
  Step();
  EXPECT_EQ(CamPos(), Vec3(20, -7, -10));
  DialogueHandler::IS_RUNNING = false;
  // Any other area clears the flag on its load.
  SceneManager::LoadSceneNow("Cave");
  EXPECT_FALSE(CameraMovement::isWorldMap);
  Step();
  EXPECT_EQ(mover->transform().forward(), Vec3(0, 0, 1));
}

TEST_F(CameraTest, WorldMapByExactNameOrMapProperty) {
  // Near misses: a prefix, a suffix, another case and an empty name all fail on the name alone,
  // while the map property wins whatever the name.
  for (const char* name : {"TestWorldMap", "Cave", "WorldMap2", "worldmap", ""}) {
    EXPECT_FALSE(CameraMovement::IsWorldMap(name, false)) << name;
    EXPECT_TRUE(CameraMovement::IsWorldMap(name, true)) << name;
  }
  EXPECT_TRUE(CameraMovement::IsWorldMap("WorldMap", false));
  // The property read from a loaded map; the next area without it clears the flag.
  Make({0, 0, 0});
  Engine::DontDestroyOnLoad(&mover->entity());
  // This name is not WorldMap, so the flag can only come from the map's property.
  SceneManager::LoadSceneNow("FlaggedMap");
  EXPECT_TRUE(CameraMovement::isWorldMap);
  SceneManager::LoadSceneNow("Cave");
  EXPECT_FALSE(CameraMovement::isWorldMap);
}

TEST_F(CameraTest, SideViewClampsToTheAreaBounds) {
  SceneManager::LoadSceneNow("Cave");
  Bounds({0, 0}, {40, 12});
  Make({1, 1, 0});
  Step();
  const Vec2 h = Half();
  // Left end and bottom: the view's edge on the bounds.
  EXPECT_NEAR(CamPos().x, 0 + h.x, 1e-3f);
  EXPECT_NEAR(CamPos().y, 0 + h.y, 1e-3f);
  EXPECT_EQ(CamPos().z, -10);
  EXPECT_EQ(TileBounds::topLeft, Vec3(0, 12, 0));
  EXPECT_EQ(TileBounds::bottomRight, Vec3(40, 0, 0));
  // Right end and top.
  hero->transform().SetPosition({39, 11.5f, 0});
  // Reopens the snap so that one step is enough; at follow speed the camera would still be on its
  // way.
  mover->firstRun = 0.1f;
  Step();
  EXPECT_NEAR(CamPos().x, 40 - h.x, 1e-3f);
  EXPECT_NEAR(CamPos().y, 12 - h.y, 1e-3f);
  // In the middle, centred on the hero.
  hero->transform().SetPosition({20, 6, 0});
  mover->firstRun = 0.1f;
  Step();
  EXPECT_NEAR(CamPos().x, 20, 1e-3f);
  EXPECT_NEAR(CamPos().y, 6, 1e-3f);
}

// Both edges can't fit, so one limit has to win on each axis: the right one on x and the bottom
// one on y. The view then spills over the left and top. Swapping the order of the limits would
// change this.
TEST_F(CameraTest, AreaSmallerThanTheViewAlignsRightAndBottom) {
  SceneManager::LoadSceneNow("Cave");
  Bounds({0, 0}, {6, 4});
  Make({3, 2, 0});
  Step();
  EXPECT_NEAR(CamPos().x, 6 - Half().x, 1e-3f);
  EXPECT_NEAR(CamPos().y, 0 + Half().y, 1e-3f);
}

TEST_F(CameraTest, FollowsAtFifteenUnitsASecondInAStraightLine) {
  SceneManager::LoadSceneNow("Cave");
  Make({0, 0, 0});
  StepSeconds(0.3f);  // past the first snap
  ASSERT_EQ(CamPos(), Vec3(0, 0, -10));
  hero->transform().SetPosition({24, 18, 0});  // 30 units away
  StepSeconds(1.0f);
  // 15 of the 30 units are done after one second, which is half of each axis: (12, 9).
  EXPECT_NEAR(CamPos().x, 24 * 0.5f, 0.3f);
  EXPECT_NEAR(CamPos().y, 18 * 0.5f, 0.3f);
  // An equal ratio shows one speed along the line, not a separate speed for each axis.
  EXPECT_NEAR(CamPos().x / CamPos().y, 24.0f / 18.0f, 1e-3f);
  StepSeconds(1.02f);
  // 2.02 s at 15 units a second is 30.3, past the 30 needed, so the camera must stop exactly on
  // the hero and not overshoot.
  EXPECT_EQ(CamPos(), Vec3(24, 18, -10));
}

TEST_F(CameraTest, HoldsStillDuringEventsButSnapsWhileTeleporting) {
  SceneManager::LoadSceneNow("Cave");
  Make({0, 0, 0});
  StepSeconds(0.3f);
  DialogueHandler::IS_RUNNING = true;
  hero->transform().SetPosition({5, 0, 0});
  Step(10);
  EXPECT_EQ(CamPos(), Vec3(0, 0, -10));
  // The event is still running here, so teleporting outranks the hold, and the five units are
  // covered in a single step.
  DialogueTeleportActor::IsTeleporting = true;
  Step();
  EXPECT_EQ(CamPos(), Vec3(5, 0, -10));
  DialogueTeleportActor::IsTeleporting = false;
  DialogueHandler::IS_RUNNING = false;
}

TEST_F(CameraTest, SceneChangeSnapsForAThirdOfASecond) {
  SceneManager::LoadSceneNow("Cave");
  Make({0, 0, 0});
  StepSeconds(0.3f);
  Engine::DontDestroyOnLoad(hero);
  Engine::DontDestroyOnLoad(&mover->entity());
  SceneManager::LoadSceneNow("Title");
  // The first snap ran out during the 0.3 s above, so this value was set by the load.
  EXPECT_FLOAT_EQ(mover->firstRun, 0.35f);
  hero->transform().SetPosition({30, 0, 0});
  Step();
  EXPECT_EQ(CamPos(), Vec3(30, 0, -10));
}

TEST_F(CameraTest, InactiveHeroLeavesTheCameraWhereItIs) {
  SceneManager::LoadSceneNow("Cave");
  Make({0, 0, 0});
  Step();
  hero->SetActive(false);
  // The transform still moves while the hero is inactive, so a camera that kept reading it would
  // end at (9, 9).
  hero->transform().SetPosition({9, 9, 0});
  Step(5);
  EXPECT_EQ(CamPos(), Vec3(0, 0, -10));
}

TEST_F(CameraTest, HeroSpriteShownByTheCurrentHero) {
  SceneManager::LoadSceneNow("Cave");
  struct Case {
    int currentHero;
    const char* nessaScene;
    const char* corwinScene;
    bool nessaOn, corwinOn;
  };
  // Values 0 and 1 show one hero alone. Values 2 and 3 lead with Nessa or Corwin and add the other
  // only when both stats name the same scene.
  for (Case c : {Case{0, "Cave", "Cave", true, false}, Case{1, "Cave", "Cave", false, true}, Case{2, "Cave", "Cave", true, true},
                 Case{2, "Cave", "Elsewhere", true, false}, Case{3, "Elsewhere", "Cave", false, true},
                 Case{3, "Cave", "Cave", true, true}}) {
    // The data has to be set before Make, which already applies it.
    GameDataHolder::instance.currentHero = c.currentHero;
    GameDataHolder::instance.nessaStats.currentScene = c.nessaScene;
    GameDataHolder::instance.corwinStats.currentScene = c.corwinScene;
    Make({0, 0, 0});
    EXPECT_EQ(nessa->activeSelf(), c.nessaOn) << c.currentHero << c.nessaScene << c.corwinScene;
    EXPECT_EQ(corwin->activeSelf(), c.corwinOn) << c.currentHero << c.nessaScene << c.corwinScene;
    // The one in play stands at the hero's place, the other beside.
    const bool corwinLeads = c.currentHero == 1 || c.currentHero == 3;
    EXPECT_EQ((corwinLeads ? corwin : nessa)->transform().localPosition.x, 0) << c.currentHero;
    if (c.nessaOn && c.corwinOn) {
      EXPECT_EQ((corwinLeads ? nessa : corwin)->transform().localPosition.x, CameraMovement::FOLLOWER_OFFSET) << c.currentHero;
    }
    // Removed at once, so the next round's Make doesn't leave two entities tagged Player or
    // MainCamera.
    Engine::DestroyImmediate(hero);
    Engine::DestroyImmediate(&mover->entity());
  }
  // Another value leaves the sprites as they are.
  GameDataHolder::instance.currentHero = 7;
  Make({0, 0, 0});
  EXPECT_TRUE(nessa->activeSelf());
  EXPECT_TRUE(corwin->activeSelf());
}

}  // namespace
}  // namespace halvik::test
