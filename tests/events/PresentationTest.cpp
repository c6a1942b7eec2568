// Flash, camera aim, sound, game over and the teleport's cover on the runner's images.
#include "events/Actor.h"
#include "events/DialogueTeleportActor.h"
#include "events/RegisterEvents.h"
#include "EventTest.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Resources.h"
#include "platform/input/Input.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/Camera.h"
#include "platform/render/RegisterRender.h"
#include "platform/scene/Prefabs.h"
#include "platform/scene/SceneManager.h"
#include "platform/ui/Image.h"
#include "platform/ui/RegisterUI.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace halvik {
namespace {

using test::Cmd;

// Commands are played on a runner made from its prefab, with a real camera in the scene, and the
// tests sample what a player would see: the flash image's colour, the battle picture's scale, the
// camera's place and the active scene. Runner and camera are kept across scene loads, because game
// over and teleport change the scene while their event is still running. Most checks step to just
// before and just after a moment rather than to the exact frame.
class PresentationTest : public test::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    RegisterUIComponents();
    RegisterRenderComponents();
    RegisterEventComponents();
    Prefabs::Clear();
    Input::Install();
    root = Prefabs::Instantiate("DialogueRunner", Vec3(0));
    // A fatal failure in SetUp also skips the test body, so no test goes on with a missing runner.
    ASSERT_NE(root, nullptr);
    Engine::DontDestroyOnLoad(root);
    runner = root->GetComponent<DialogueHandler>();
    camera = Engine::CreateEntity("Main Camera");
    camera->tag = "MainCamera";
    camera->AddComponent<Camera>();
    // The depth of -10 is the starting point that the SetCameraZ test measures its slide from.
    camera->transform().SetPosition({0, 0, -10});
    Engine::DontDestroyOnLoad(camera);
    Step();
  }
  void Play(const std::string& items) { runner->StartEvent(TextAsset{"p.xml", test::EventXml(items)}); }
  Color FlashColor() const { return runner->flashImage->color; }
  float BattleScale() const { return runner->toBattleImage->entity().transform().localScale.x; }

  Entity* root = nullptr;
  Entity* camera = nullptr;
  DialogueHandler* runner = nullptr;
};

TEST_F(PresentationTest, FlashPeaksHalfwayAndEndsTransparentInItsColour) {
  Play(Cmd("DialogueFlash", "<r>1</r><g>0</g><b>0</b><time>2</time>") + test::SetVar("%next", 1));
  DialogueHandler::SetVar("%next", 0);
  StepSeconds(0.2f);
  EXPECT_EQ(DialogueHandler::GetVar("%next"), 1);  // not waiting: the next line ran at once
  float peak = 0, peakAt = 0;
  for (int n = 0; n < 60; ++n) {
    Step();
    // The strict comparison keeps the earliest frame with the highest opacity, so a level top
    // would not shift the peak later.
    if (FlashColor().a > peak) peak = FlashColor().a, peakAt = Time::time;
  }
  EXPECT_EQ(FlashColor().r, 1);
  EXPECT_EQ(FlashColor().g, 0);
  EXPECT_GT(peak, 0.99f);         // full colour
  // The two frames are the step in SetUp and the one that started the command.
  EXPECT_NEAR(peakAt, 1.0f + 2 * test::kFrame, 0.05f);  // after 1 s (from the frame it began)
  StepSeconds(1.0f);
  EXPECT_EQ(FlashColor(), Color(1, 0, 0, 0));
}

// The flash lasts 1 s: at 0.8 s the next line must still be held, at 1.3 s it must have run. The
// spare 0.3 s covers the frames the hold needs to clear.
TEST_F(PresentationTest, FlashWaitUntilDoneHoldsTheEvent) {
  Play(Cmd("DialogueFlash", "<time>1</time><waitUntilDone>true</waitUntilDone>") + test::SetVar("%next", 1));
  DialogueHandler::SetVar("%next", 0);
  StepSeconds(0.8f);
  EXPECT_EQ(DialogueHandler::GetVar("%next"), 0);
  StepSeconds(0.5f);
  EXPECT_EQ(DialogueHandler::GetVar("%next"), 1);
}

TEST_F(PresentationTest, AimCameraAtOnceAndOverATween) {
  Play(Cmd("DialogueAimCamera", "<positionToMoveTo><x>2</x><y>1</y><z>-5</z></positionToMoveTo>"
                                "<positionToLookAt><x>2</x><y>1</y><z>5</z></positionToLookAt>"));
  Step();  // no base step: placed in the frame it starts
  EXPECT_EQ(camera->transform().position(), Vec3(2, 1, -5));
  // From (2, 1, -5) to (2, 1, 5) the direction is straight along +z, so a unit forward vector has
  // z = 1.
  Vec3 fwd = camera->transform().forward();
  EXPECT_NEAR(fwd.z, 1, 1e-4f);
  Step(3);
  EXPECT_FALSE(DialogueHandler::IS_RUNNING);

  Actor* target = Engine::CreateEntity("Target")->AddComponent<Actor>();
  target->actorName = "Target";
  target->transform().SetPosition({6, 0, 0});
  Step();
  // The camera starts where the first half left it, at z = -5, and takes 0.5 s to reach -10. It is
  // checked at about half the time and again at 0.65 s.
  Play(Cmd("DialogueAimCamera", "<positionToMoveTo><x>0</x><y>0</y><z>-10</z></positionToMoveTo><lookAtActor>true</lookAtActor>"
                                "<actorToLookAt>Target</actorToLookAt><transitionTime>0.5</transitionTime><ease>linear</ease>") +
       Cmd("DialogueWait"));
  StepSeconds(0.25f);
  EXPECT_GT(camera->transform().position().z, -10);  // on its way
  StepSeconds(0.4f);
  EXPECT_NEAR(camera->transform().position().z, -10, 1e-3f);
  Vec3 toTarget = glm::normalize(Vec3(6, 0, 0) - camera->transform().position());
  // The dot product of two unit vectors is 1 only when they point the same way.
  EXPECT_NEAR(glm::dot(camera->transform().forward(), toTarget), 1, 1e-3f);
}

TEST_F(PresentationTest, PlaySoundWaitsForItsLength) {
  // "Audio/TextScroll" is shipped; holding on it waits its length of game time.
  AudioClipPtr clip = AudioClip::Load("Audio/TextScroll");
  ASSERT_TRUE(clip);
  Play(Cmd("DialoguePlaySound", "<soundToPlay>TextScroll</soundToPlay><waitUntilDone>true</waitUntilDone>") +
       test::SetVar("%next", 1));
  DialogueHandler::SetVar("%next", 0);
  float start = Time::time;
  while (DialogueHandler::GetVar("%next") == 0 && Time::time - start < 10) Step();
  EXPECT_GE(Time::time - start, clip->length());
  // The slack covers the frames for starting the command, releasing the hold and running the next
  // line.
  EXPECT_LT(Time::time - start, clip->length() + 0.15f);
  // A missing sound plays nothing and the command completes.
  Play(Cmd("DialoguePlaySound", "<soundToPlay>NoSuchSound</soundToPlay><waitUntilDone>true</waitUntilDone>"));
  // The missing sound is a deliberate data error, so such errors are not fatal while it is looked
  // up. No command runs before the next step, so switching after Play is early enough.
  Log::SetDataErrorsFatal(false);
  Step(8);
  Log::SetDataErrorsFatal(true);
  EXPECT_FALSE(DialogueHandler::IS_RUNNING);
}

TEST_F(PresentationTest, GameOverShowsThePictureForFourSecondsOfGameTime) {
  // The resource root is global. The destructor puts it back however the test is left, so later
  // tests do not load from the fixtures.
  struct RestoreRoot {
    ~RestoreRoot() { Resources::SetRoot(HALVIK_SOURCE_DIR "/assets"); }
  } restore;
  // At half speed the 4 s of game time take 8 real seconds, which shows that the picture follows
  // the time scale.
  Time::timeScale = 0.5f;
  Play(Cmd("DialogueGameOver"));
  StepSeconds(0.2f);
  EXPECT_NE(runner->flashImage->sprite, nullptr);  // the "Game-Over" picture
  EXPECT_EQ(FlashColor(), Color::White());
  // The root changes only after the picture has been loaded from the shipped assets, and before
  // the title scene is needed.
  Resources::SetRoot(HALVIK_SOURCE_DIR "/tests/events/fixtures");  // a stand-in "Title" scene
  StepSeconds(7.5f);  // 3.75 s of game time
  EXPECT_NE(SceneManager::ActiveSceneName(), "Title");
  // In all 8.3 s have now been stepped, 4.15 s of game time, just past the limit.
  StepSeconds(0.6f);
  EXPECT_EQ(SceneManager::ActiveSceneName(), "Title");
  Time::timeScale = 1;
}

TEST_F(PresentationTest, SetCameraZSlidesTheDepthAndFollowsThePlayer) {
  Entity* player = Engine::CreateEntity("Player");
  player->tag = "Player";
  player->transform().SetPosition({1, 0.5f, 0});
  runner->SetCameraZ(-6);
  StepSeconds(0.1f);
  float z = camera->transform().position().z;
  EXPECT_GT(z, -10);
  EXPECT_LT(z, -6);
  // The way from (0, 0) to (1, 0.5) is about 1.12 units, some 0.11 s at 10 units a second, so 0.4
  // s in all is ample.
  StepSeconds(0.3f);
  Vec3 p = camera->transform().position();
  EXPECT_NEAR(p.z, -6, 1e-3f);
  EXPECT_NEAR(p.x, 1, 1e-3f);  // 10 units a second towards the player
  EXPECT_NEAR(p.y, 0.5f, 1e-3f);
}

// Teleports into a small fixture scene with a player that survives the load. The root is switched
// only after the base SetUp has made the runner from its prefab.
class CoverTest : public PresentationTest {
 protected:
  void SetUp() override {
    PresentationTest::SetUp();
    Resources::SetRoot(HALVIK_SOURCE_DIR "/tests/events/fixtures");
    Entity* player = Engine::CreateEntity("Player");
    player->tag = "Player";
    // Without gravity the player stays put however many frames the load takes.
    player->AddComponent<Rigidbody2D>()->SetGravityScale(0);
    Engine::DontDestroyOnLoad(player);
    Step();
  }
  void TearDown() override {
    PresentationTest::TearDown();
    Resources::SetRoot(HALVIK_SOURCE_DIR "/assets");
  }
  // Plays the teleport, recording the flash opacity and battle scale every frame.
  void Run(const std::string& trans, std::vector<float>& alpha, std::vector<float>& scale) {
    Play(Cmd("DialogueTeleportActor", "<sceneToMoveTo>EventArea</sceneToMoveTo><trans>" + trans + "</trans>"));
    // The frame limit ends the loop if the event never does. StartEvent sets IS_RUNNING at once,
    // so at least one sample is recorded and max_element has something to point at.
    for (int n = 0; DialogueHandler::IS_RUNNING && n < 3000; ++n) {
      Step();
      alpha.push_back(FlashColor().a);
      scale.push_back(BattleScale());
      // Stepped frames use hardly any real time. The pause gives work outside this thread at least
      // 0.6 s over the 3000 frames.
      std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
  }
};

TEST_F(CoverTest, FadeEndsTransparentAndSwordShieldEndsAtScaleZero) {
  std::vector<float> a, s;
  Run("Fade", a, s);
  EXPECT_FALSE(DialogueHandler::IS_RUNNING);
  EXPECT_EQ(*std::max_element(a.begin(), a.end()), 1.0f);  // opaque black while the area loads
  EXPECT_EQ(FlashColor(), Color(0, 0, 0, 0));
  EXPECT_EQ(*std::max_element(s.begin(), s.end()), 0.0f);  // the battle picture untouched
  // Run appends to the vectors, so samples of the fade would otherwise count towards the next
  // maximum.
  a.clear();
  s.clear();
  runner->SetFlashColor(Color(1, 1, 1, 0));
  Run("SwordShield", a, s);
  EXPECT_EQ(*std::max_element(s.begin(), s.end()), 1.0f);
  // The picture grew to full size as the cover and has shrunk back to nothing, while the flash
  // image stayed transparent throughout.
  EXPECT_EQ(BattleScale(), 0.0f);
  EXPECT_EQ(*std::max_element(a.begin(), a.end()), 0.0f);
  a.clear();
  s.clear();
  Run("Instant", a, s);
  EXPECT_EQ(*std::max_element(a.begin(), a.end()), 0.0f);
  EXPECT_EQ(*std::max_element(s.begin(), s.end()), 0.0f);
  EXPECT_EQ(SceneManager::ActiveSceneName(), "EventArea");
}

}  // namespace
}  // namespace halvik
