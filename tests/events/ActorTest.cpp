// Actors and the commands that address them: walking paths, gravity, showing, messages,
// animation parameters, and the teleport within an area and to another area.
#include "events/Actor.h"
#include "events/DialogueMoveActor.h"
#include "events/DialogueSendMessage.h"
#include "events/DialogueTeleportActor.h"
#include "EventTest.h"
#include "platform/anim/Animator.h"
#include "platform/anim/AnimatorController.h"
#include "platform/anim/RegisterAnim.h"
#include "platform/core/Resources.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/scene/SceneManager.h"
#include "state/GameDataHolder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace halvik {
namespace {

using test::Cmd;

// These tests drive actors both directly through MoveActor and through dialogue commands written
// as XML, which Play starts and RunToEnd steps until the event is over. An actor enters a name
// registry on its first step, and the commands look it up there, so tests create their actors and
// step once before playing anything. Results are read from positions, the hero data and the log.
// Failed lookups are checked by their exact log text, together with proof that the event still
// went on.
class ActorTest : public test::EventTest {
 protected:
  // Entity and actor share one name, so the commands can find it. Actors that serve only as path
  // markers or message targets are made without a controller.
  Actor* MakeActor(const std::string& name, Vec3 at = {0, 0, 0}, bool controller = true) {
    Entity* e = Engine::CreateEntity(name);
    e->transform().SetPosition(at);
    if (controller) e->AddComponent<CharacterController>();
    Actor* a = e->AddComponent<Actor>();
    a->actorName = name;
    return a;
  }
  // The points and markers arrive as ready-made XML elements; useMarkers selects which of the two
  // lists forms the path.
  static std::string Move(const std::string& actor, const std::string& points, const std::string& markers = "",
                          bool useMarkers = false) {
    return Cmd("DialogueMoveActor", "<actorName>" + actor + "</actorName><points>" + points + "</points><actorPoints>" +
                                        markers + "</actorPoints><useActorPoints>" + (useMarkers ? "true" : "false") +
                                        "</useActorPoints>");
  }
  static std::string P(float x, float y, float z) {
    return "<Vector3><x>" + std::to_string(x) + "</x><y>" + std::to_string(y) + "</y><z>" + std::to_string(z) +
           "</z></Vector3>";
  }
};

TEST_F(ActorTest, RegistersOnFirstStartEvenWhenHidden) {
  Actor* a = MakeActor("Guard");
  a->activeOnStart = false;
  // Creating the actor does not register it; the first step does, and only then is the hidden
  // actor switched off.
  EXPECT_EQ(Actor::Find("Guard"), nullptr);
  Step();
  EXPECT_EQ(Actor::Find("Guard"), a);
  EXPECT_FALSE(a->entity().activeSelf());
  Engine::Destroy(&a->entity());
  // The step lets the destruction take effect before the name is looked up again.
  Step();
  EXPECT_EQ(Actor::Find("Guard"), nullptr);
}

TEST_F(ActorTest, SecondActorOfTheSameNameTakesTheEntryAndKeepsIt) {
  Actor* first = MakeActor("Twin");
  Step();
  Actor* second = MakeActor("Twin");
  Step();
  EXPECT_EQ(Actor::Find("Twin"), second);
  // Destroying the first actor must not clear the entry, which by now belongs to the second.
  Engine::Destroy(&first->entity());
  Step();
  EXPECT_EQ(Actor::Find("Twin"), second);
}

TEST_F(ActorTest, WalksToAPointAndTheCommandCompletesWhenTheWalkEnds) {
  Actor* a = MakeActor("Walker");
  Step();
  // The move does not hold up the event by itself; the DialogueWait after it keeps the event
  // running until the walk is over.
  Play(Move("Walker", P(0, 0, 10)) + Cmd("DialogueWait"));
  RunToEnd(600);
  Vec3 at = a->transform().position();
  EXPECT_NEAR(at.z, 8, 0.2f);  // stops once within MIN_DISTANCE (2)
  EXPECT_NEAR(at.x, 0, 0.01f);
  EXPECT_TRUE(Log::Contains("path size: 1"));
  EXPECT_TRUE(Log::Contains("Path finished"));
  EXPECT_FALSE(a->runningPath);
  EXPECT_TRUE(Log::Contains("Current: 0; Target: 0; moveAngle: 0; distance: 10"));
}

TEST_F(ActorTest, TurnsAtItsRotateSpeedTowardsTheTarget) {
  Actor* a = MakeActor("Turner");
  a->rotateSpeed = 90;  // degrees per second: 1.8 per physics step
  Step();
  a->MoveActor({Vec3(10, 0, 0)});
  Step(2);
  // The first stretch runs at once, on the frame's time (1/60 s); later steps on the physics step.
  EXPECT_TRUE(Log::Contains("Current: 0; Target: 90; moveAngle: 1.5; distance: 10"));
  // The first stretch moved the actor 0.1 units on a heading of 1.5 degrees, to about x = 0.0026,
  // z = 0.1. From there the point lies at 90.57 degrees, 9.9979 away, and the heading grows by 1.8
  // to 3.3.
  EXPECT_TRUE(Log::Contains("Current: 1.5; Target: 90.57288; moveAngle: 3.3; distance: 9.997882"));
}

TEST_F(ActorTest, PointsWithinMinDistanceStillTakeOneStepEach) {
  Actor* a = MakeActor("Shuffler");
  Step();
  a->MoveActor({Vec3(0, 0, 0.5f), Vec3(0, 0, 1), Vec3(0, 0, 1.2f)});
  Step(20);
  EXPECT_FALSE(a->runningPath);
  // All three points lie within 2 units of the start, yet each logs one step before the path moves
  // on to the next.
  EXPECT_EQ(Log::Count("Current: "), 3);
  EXPECT_EQ(FramesOf("path size: 3").size(), 1u);
}

TEST_F(ActorTest, IgnoreYSkipsHeightForArrivalAndClimbing) {
  Actor* a = MakeActor("Flat");
  Step();
  // Only the 3 units along z count for arrival; the 50 units of height would otherwise keep the
  // path from ending.
  a->MoveActor({Vec3(0, 50, 3)});
  Step(30);
  EXPECT_FALSE(a->runningPath);
  EXPECT_NEAR(a->transform().position().y, 0, 1e-4f);
  // Without ignoreY the actor climbs towards the point's height.
  Actor* b = MakeActor("Climber", {5, 0, 0});
  b->ignoreY = false;
  Step();
  b->MoveActor({Vec3(5, 3, 0)});
  Step(60);
  EXPECT_FALSE(b->runningPath);
  // The point is 3 units up and the walk stops within 2 of it, so the climber ends at a height of
  // about 1.
  EXPECT_GT(b->transform().position().y, 0.9f);
}

TEST_F(ActorTest, EmptyPathCompletesAtOnce) {
  MakeActor("Idle");
  Step();
  Play(Move("Idle", ""));
  RunToEnd();
  EXPECT_TRUE(Log::Contains("path size: 0"));
  EXPECT_TRUE(Log::Contains("Path finished"));
}

TEST_F(ActorTest, MarkerPathSkipsAMissingMarker) {
  Actor* a = MakeActor("Hero");
  MakeActor("M0", {0, 0, 4}, false);
  MakeActor("M2", {0, 0, 12}, false);
  Step();
  // The unknown name at index 1 is logged and left out, so two points remain. The last marker is
  // at z = 12, which puts the stop near 12 - 2 = 10.
  Play(Move("Hero", "", "<string>M0</string><string>Nobody</string><string>M2</string>", true) + Cmd("DialogueWait"));
  RunToEnd(1000);
  EXPECT_TRUE(Log::Contains("<color=red>Could not get point 1 by name of Nobody.</color>"));
  EXPECT_TRUE(Log::Contains("path size: 2"));
  EXPECT_NEAR(a->transform().position().z, 10, 0.2f);
  // The stored points are not grown by the markers: a second run walks the same path.
  auto* move = dynamic_cast<DialogueMoveActor*>(runner->currentDialogue->items[0].get());
  ASSERT_NE(move, nullptr);
  EXPECT_TRUE(move->points.empty());
}

TEST_F(ActorTest, MissingActorIsLoggedAndTheCommandCompletes) {
  Play(Move("Ghost", P(1, 2, 3)) + Cmd("DialogueWait"));
  // The wait must not hang on an actor that does not exist, so the event ends within a few steps.
  EXPECT_LT(RunToEnd(), 20);
  EXPECT_TRUE(Log::Contains("<color=red>Could not find actor by the ID of Ghost</color>"));
}

TEST_F(ActorTest, MoveIsNotABreakpoint) {
  MakeActor("Runner2");
  Step();
  Play(Move("Runner2", P(0, 0, 30)) + test::SetVar("%during", 1));
  // Cleared after Play, so a 1 read later was set by the second command while the actor was still
  // walking its 30 units.
  DialogueHandler::SetVar("%during", 0);
  Step(4);
  EXPECT_EQ(DialogueHandler::GetVar("%during"), 1);
  EXPECT_TRUE(Actor::Find("Runner2")->runningPath);
}

TEST_F(ActorTest, GravityGrowsEachFrameInTheAir) {
  Actor* a = MakeActor("Faller", {0, 100, 0});
  a->applyGravity = true;
  Step();
  // At a physics step of 0.02 s this is 9.8 * 0.02 = 0.196 added to the fall each frame.
  float step = 9.8f * Time::fixedDeltaTime;
  float g1 = a->gravity;
  Step();
  EXPECT_NEAR(a->gravity - g1, -step, 1e-5f);
  float y = a->transform().position().y;
  Step();
  // gravity is a distance per frame, not a speed per second: y changes by its full value.
  EXPECT_NEAR(a->transform().position().y - y, a->gravity, 1e-4f);
}

TEST_F(ActorTest, SetActiveShowsAHiddenActorAndLogsAMissingOne) {
  Actor* a = MakeActor("Shy");
  a->activeOnStart = false;
  Step();
  Play(Cmd("DialogueSetActive", "<actorName>Shy</actorName><activeSelf>true</activeSelf>") +
       Cmd("DialogueSetActive", "<actorName>Nobody</actorName><activeSelf>false</activeSelf>") + Cmd("DialogueWait"));
  RunToEnd();
  // The command reaches the actor although it is switched off, because hidden actors are
  // registered too.
  EXPECT_TRUE(a->entity().activeSelf());
  EXPECT_TRUE(Log::Contains("<color=red>Cannot find actor Nobody to set active (False).</color>"));
}

// Records the arguments that arrive under the message name Hear, so a test can check how many came
// and of what type.
struct Listener : Component {
  std::vector<MessageArg> got;
  void OnInt(int v) { got.emplace_back(v); }
  void OnAny(const MessageArg& v) { got.push_back(v); }
  bool HandleMessage(std::string_view name, const MessageArg& arg) override {
    if (name == "Hear") {
      got.push_back(arg);
      return true;
    }
    // Other messages go on to the base class, so the component still answers what it normally
    // would.
    return Component::HandleMessage(name, arg);
  }
};

TEST_F(ActorTest, SendMessageParsesTheArgument) {
  bool require = false;
  // The second argument is an output: true after a number, false after plain text. The type
  // follows the text, so 12 gives an int and 1.5 a float, even with spaces around it.
  MessageArg a = DialogueSendMessage::ParseArgument("12", require);
  EXPECT_TRUE(require);
  // The pointer form of any_cast gives null on a wrong type, so a mismatch fails here and the
  // value cast below cannot throw.
  ASSERT_NE(std::any_cast<int>(&a), nullptr);
  EXPECT_EQ(std::any_cast<int>(a), 12);
  MessageArg b = DialogueSendMessage::ParseArgument(" 1.5 ", require);
  EXPECT_TRUE(require);
  ASSERT_NE(std::any_cast<float>(&b), nullptr);
  EXPECT_EQ(std::any_cast<float>(b), 1.5f);
  MessageArg c = DialogueSendMessage::ParseArgument("yes", require);
  EXPECT_FALSE(require);
  EXPECT_EQ(std::any_cast<std::string>(c), "yes");
  MessageArg d = DialogueSendMessage::ParseArgument("", require);
  EXPECT_EQ(std::any_cast<std::string>(d), "");

  Actor* actor = MakeActor("Ear", {}, false);
  auto* ear = actor->entity().AddComponent<Listener>();
  Step();
  Play(Cmd("DialogueSendMessage", "<actorName>Ear</actorName><methodToCall>Hear</methodToCall><argument>7</argument>") +
       Cmd("DialogueSendMessage", "<actorName>Nobody</actorName><methodToCall>Hear</methodToCall>"));
  RunToEnd();
  // The second command addresses nobody, so just one message arrives.
  ASSERT_EQ(ear->got.size(), 1u);
  EXPECT_EQ(std::any_cast<int>(ear->got[0]), 7);
}

TEST_F(ActorTest, AnimationCommandLogsMissingActorOrAnimator) {
  MakeActor("Statue", {}, false);
  Step();
  // Neither failure stops the event: both commands log their own message before it ends.
  Play(Cmd("DialogueAnimation", "<actorName>Nobody</actorName>") + Cmd("DialogueAnimation", "<actorName>Statue</actorName>") +
       Cmd("DialogueWait"));
  RunToEnd();
  EXPECT_TRUE(Log::Contains("<color=red>Could not load actor name Nobody.</color>"));
  EXPECT_TRUE(Log::Contains("<color=red>Actor Statue (Actor) does not have animator.</color>"));
}

TEST_F(ActorTest, AnimationCommandSetsEachKindOfParameter) {
  RegisterAnimComponents();
  Actor* actor = MakeActor("Dancer", {}, false);
  auto* animator = actor->entity().AddComponent<Animator>();
  animator->controller = AnimatorController::Load("test_hero");
  ASSERT_TRUE(animator->controller);
  Step();
  // The value comes as a whole XML element, because each parameter kind is read from a field of
  // its own.
  auto anim = [](const std::string& type, const std::string& name, const std::string& value) {
    return Cmd("DialogueAnimation", "<animType>" + type + "</animType><actorName>Dancer</actorName><varNameToSet>" + name +
                                        "</varNameToSet>" + value);
  };
  Play(anim("BOOL", "Walking", "<boolValue>true</boolValue>") + anim("FLOAT", "Speed", "<floatValue>3.5</floatValue>") +
       anim("INT", "Mode", "<intValue>2</intValue>") + Cmd("DialogueWait"));
  RunToEnd();
  EXPECT_TRUE(animator->GetBool("Walking"));
  EXPECT_EQ(animator->GetFloat("Speed"), 3.5f);
  EXPECT_EQ(animator->GetInteger("Mode"), 2);
  EXPECT_FALSE(Log::Contains("<color=red>"));
}

// --- the teleport

TEST_F(ActorTest, TeleportWithinTheAreaMovesTheActorAndRecordsThePosition) {
  Actor* a = MakeActor("Knight", {1, 1, 0});
  MakeActor("Spot", {7, 8, 0}, false);
  Step();
  GameDataHolder::instance.GetCurrentHero().currentScene = "Here";
  // With moveViaActor set, the marker's place (7, 8) wins over the given position (3, 4) for the
  // move itself, while the hero's record takes the given one.
  Play(Cmd("DialogueTeleportActor", "<actorToMove>Knight</actorToMove><positionToMoveTo><x>3</x><y>4</y><z>0</z>"
                                    "</positionToMoveTo><actorToMoveTo>Spot</actorToMoveTo><moveViaActor>true</moveViaActor>"));
  RunToEnd();
  EXPECT_EQ(a->transform().position(), Vec3(7, 8, 0));
  EXPECT_TRUE(a->GetComponent<CharacterController>()->enabled());
  const Hero& hero = GameDataHolder::instance.GetCurrentHero();
  EXPECT_EQ(hero.currentScene, "Here");
  EXPECT_EQ(hero.currentPosition, Vec2(3, 4));  // the stored position, not the marker's
}

TEST_F(ActorTest, TeleportLogsMissingActorsAndFallsBackToThePosition) {
  Actor* a = MakeActor("Page", {1, 1, 0});
  Step();
  // The first command fails without stopping the second, which cannot find its marker and uses the
  // given position (5, 6) instead.
  Play(Cmd("DialogueTeleportActor", "<actorToMove>Nobody</actorToMove>") +
       Cmd("DialogueTeleportActor", "<actorToMove>Page</actorToMove><positionToMoveTo><x>5</x><y>6</y><z>0</z>"
                                    "</positionToMoveTo><actorToMoveTo>Gone</actorToMoveTo><moveViaActor>true</moveViaActor>"));
  RunToEnd();
  EXPECT_TRUE(Log::Contains("<color=red>Actor to move (Nobody) not found.  Sorry.</color>"));
  EXPECT_TRUE(Log::Contains("<color=red>Actor to move to (Gone) not found.  Sorry.</color>"));
  EXPECT_EQ(a->transform().position(), Vec3(5, 6, 0));
}

// Covers teleports that load another area, using a tagged player with a physics body and a small
// set of scenes from the fixtures folder.
class TeleportAreaTest : public ActorTest {
 protected:
  void SetUp() override {
    ActorTest::SetUp();
    // The resource root is global, so TearDown has to point it back at the real assets for the
    // tests that follow.
    Resources::SetRoot(HALVIK_SOURCE_DIR "/tests/events/fixtures");
    player = Engine::CreateEntity("Player");
    player->tag = "Player";
    body = player->AddComponent<Rigidbody2D>();
    body->SetGravityScale(0);
    // Loading an area clears the old one. The player and the entity running the event must outlive
    // that, or the pointers held here would dangle and the event would end halfway.
    Engine::DontDestroyOnLoad(player);
    Engine::DontDestroyOnLoad(runnerEntity);
    Step();
  }
  void TearDown() override {
    ActorTest::TearDown();
    Resources::SetRoot(HALVIK_SOURCE_DIR "/assets");
  }
  // Steps with real pauses, so the loading thread can work.
  void RunTeleport(int maxFrames = 2000) {
    // The frame limit ends the loop if a teleport never completes; callers then see IS_RUNNING
    // still true.
    for (int n = 0; DialogueHandler::IS_RUNNING && n < maxFrames; ++n) {
      Step();
      std::this_thread::sleep_for(std::chrono::microseconds(300));
    }
  }
  // No actor is named, so the player is the one that moves. The z of 9 has no effect on the
  // expected result, since the body's position is 2D.
  static std::string Teleport(const std::string& scene, const std::string& trans) {
    return Cmd("DialogueTeleportActor", "<positionToMoveTo><x>12.5</x><y>-3</y><z>9</z></positionToMoveTo><sceneToMoveTo>" +
                                            scene + "</sceneToMoveTo><trans>" + trans + "</trans>");
  }
  Entity* player = nullptr;
  Rigidbody2D* body = nullptr;
};

TEST_F(TeleportAreaTest, AreaChangePlacesThePlayerAndRecordsTheArea) {
  for (const char* trans : {"Instant", "Fade", "SwordShield"}) {
    Play(Teleport("EventArea", trans));
    Step();
    RunTeleport();
    EXPECT_FALSE(DialogueHandler::IS_RUNNING) << trans;
    EXPECT_FALSE(DialogueTeleportActor::IsTeleporting);
    EXPECT_EQ(SceneManager::ActiveSceneName(), "EventArea");
    EXPECT_EQ(body->position(), Vec2(12.5f, -3));
    const Hero& hero = GameDataHolder::instance.GetCurrentHero();
    EXPECT_EQ(hero.currentScene, "EventArea");
    EXPECT_EQ(hero.currentPosition, Vec2(12.5f, -3));
    EXPECT_TRUE(Log::Contains("Bork"));
    // From the second pass on, the area is already the active one, so moving the body away is what
    // lets the position check prove a new teleport.
    body->SetPosition({0, 0});
  }
}

TEST_F(TeleportAreaTest, TeleportIsTeleportingWhileTheLoadRuns) {
  Play(Teleport("EventArea", "Fade"));
  bool seen = false;
  for (int n = 0; DialogueHandler::IS_RUNNING && n < 2000; ++n) {
    Step();
    // The flag is up only while the load is in progress, so it is sampled after every step rather
    // than once at the end.
    seen = seen || DialogueTeleportActor::IsTeleporting;
    std::this_thread::sleep_for(std::chrono::microseconds(300));
  }
  EXPECT_TRUE(seen);
  EXPECT_FALSE(DialogueTeleportActor::IsTeleporting);
}

TEST_F(TeleportAreaTest, MissingSceneIsReportedUncoveredAndTheEventGoesOn) {
  // Data errors are fatal in tests, so the missing scene would otherwise stop the run. The setting
  // is global and is switched back on at the end.
  Log::SetDataErrorsFatal(false);
  GameDataHolder::instance.GetCurrentHero().currentScene = "Before";
  body->SetPosition({1, 2});
  for (const char* trans : {"Instant", "Fade", "SwordShield"}) {
    Play(Teleport("NoSuchArea", trans) + test::SetVar("%after", 1));
    // Reset in each pass, so the 1 checked below comes from this pass and not from the transition
    // before it.
    DialogueHandler::SetVar("%after", 0);
    RunTeleport(600);
    EXPECT_FALSE(DialogueHandler::IS_RUNNING) << trans;
    EXPECT_EQ(DialogueHandler::GetVar("%after"), 1) << trans;
    EXPECT_FALSE(DialogueTeleportActor::IsTeleporting);
    EXPECT_TRUE(Log::Contains("Teleport to scene 'NoSuchArea' failed")) << trans;
    // A failed load leaves both the body and the hero's recorded area as they were.
    EXPECT_EQ(body->position(), Vec2(1, 2));
    EXPECT_EQ(GameDataHolder::instance.GetCurrentHero().currentScene, "Before");
  }
  Log::SetDataErrorsFatal(true);
}

TEST_F(TeleportAreaTest, SaveGameWritesSceneAndPlayerPositionToTheSlot) {
  GameDataHolder::fileID = 2;
  body->SetPosition({12.5f, -3});
  // Gold on the other hero shows that the whole game data is written, not just the current hero's
  // part.
  GameDataHolder::instance.corwinStats.gold = 77;
  SceneManager::LoadSceneNow("EventArea");
  Play(Cmd("DialogueSaveGame") + Cmd("DialogueWait"));
  RunToEnd();
  GameData saved = GameDataHolder::ReadSlot(2);
  EXPECT_EQ(saved.nessaStats.currentScene, "EventArea");
  EXPECT_EQ(saved.nessaStats.currentPosition, Vec2(12.5f, -3));
  EXPECT_EQ(saved.corwinStats.gold, 77);
  GameDataHolder::DeleteFile(2);
}

TEST_F(ActorTest, SaveGameWaitsForThePlayersBody) {
  GameDataHolder::fileID = 3;
  // A slot file left by an earlier run would make the SlotExists check below fail, so it is
  // removed first.
  GameDataHolder::DeleteFile(3);
  Play(Cmd("DialogueSaveGame") + Cmd("DialogueWait"));
  // With no player present the command keeps waiting: after 20 steps the event is still running
  // and nothing has been written.
  Step(20);
  EXPECT_TRUE(DialogueHandler::IS_RUNNING);
  EXPECT_FALSE(GameDataHolder::SlotExists(3));
  Entity* player = Engine::CreateEntity("Player");
  player->tag = "Player";
  player->AddComponent<Rigidbody2D>()->SetGravityScale(0);
  player->GetComponent<Rigidbody2D>()->SetPosition({4, 5});
  // Once a tagged player with a body exists, the waiting command completes and saves the position
  // set above.
  RunToEnd();
  EXPECT_TRUE(GameDataHolder::SlotExists(3));
  EXPECT_EQ(GameDataHolder::ReadSlot(3).nessaStats.currentPosition, Vec2(4, 5));
  GameDataHolder::DeleteFile(3);
}

}  // namespace
}  // namespace halvik
