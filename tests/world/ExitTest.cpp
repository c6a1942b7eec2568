// Exits: the door or entrance offered on the HUD (locks and keys), the touch exit, the way
// back to the world map, and teleports written in scene data.
#include "world/ReturnToWorldMap.h"
#include "world/SceneVars.h"
#include "world/TeleportRegion.h"
#include "world/TouchInstantTeleport.h"
#include "WorldTestSupport.h"

#include "player/PlayerMovement.h"
#include <nlohmann/json.hpp>

namespace halvik::test {
namespace {

class ExitTest : public WorldFixture {
 protected:
  void SetUp() override {
    WorldFixture::SetUp();
    runner = MakeRunner();
    hud = MakeHud();
    player = MakeToucher("Player");
    // One step lets the new components start before a test sends them any trigger.
    Step();
  }
  TeleportRegion* MakeDoor(int lockID, const std::string& scene = "Halvik_Temple2") {
    auto* door = Engine::CreateEntity("Door")->AddComponent<TeleportRegion>();
    // A lockID of -1 means a door without a lock. Other values are positions in GameDataHolder's
    // lock string.
    door->lockID = lockID;
    door->areaText = "Temple";
    door->myevent->sceneToMoveTo = scene;
    door->myevent->positionToMoveTo = {4, 2, 0};
    return door;
  }
  // The teleport of the event the runner plays now, or null.
  DialogueTeleportActor* RunningTeleport() const {
    // An event of another kind gives null too: with a single item that is not a teleport, as in
    // the tests' busy events, the cast fails.
    if (!DialogueHandler::IS_RUNNING || !runner->currentDialogue || runner->currentDialogue->items.size() != 1) return nullptr;
    return dynamic_cast<DialogueTeleportActor*>(runner->currentDialogue->items[0].get());
  }
  // An area with the key counter "%keys_HalvikTemple" (gameVars 1) holding `keys`.
  void KeyArea(int keys) {
    // The counter is set before the area exists, and the step then lets SceneVars copy it into the
    // static keyCount that the HUD goes by.
    GameDataHolder::instance.gameVars[1] = keys;
    Engine::CreateEntity("SceneSettings")->AddComponent<SceneVars>()->keyNameVar = "%keys_HalvikTemple";
    Step();
  }

  DialogueHandler* runner = nullptr;
  HudProbe* hud = nullptr;
  Collider2D* player = nullptr;
};

TEST_F(ExitTest, LockedDoorShowsLockedAndOneKeyOpensIt) {
  KeyArea(1);
  TeleportRegion* door = MakeDoor(3);
  // The triggers are called directly, so no physics step or real contact is needed for the door to
  // react.
  door->OnTriggerEnter2D(*player);
  EXPECT_EQ(hud->worldMapText, "LOCKED");
  EXPECT_EQ(TeleportRegion::LockID, 3);
  ASSERT_EQ(TeleportRegion::MyEvent.size(), 1u);
  EXPECT_EQ(TeleportRegion::MyEvent[0], door->myevent);
  EXPECT_EQ(SceneVars::keyCount, 1);  // the HUD offers its button

  // The exit is taken with the text that the HUD shows. For "LOCKED" that spends a key: the
  // counter goes from 1 to 0, character 3 of the locks becomes '1', and the door's teleport starts
  // in the same call.
  ASSERT_TRUE(TeleportRegion::GoToArea(hud->worldMapText));
  EXPECT_EQ(GameDataHolder::instance.gameVars[1], 0);
  EXPECT_EQ(GameDataHolder::instance.locks[3], '1');
  ASSERT_NE(RunningTeleport(), nullptr);
  EXPECT_EQ(RunningTeleport()->sceneToMoveTo, "Halvik_Temple2");
  // keyCount is a copy of the counter and catches up with the spent key at the next step.
  Step();
  EXPECT_EQ(SceneVars::keyCount, 0);
}

TEST_F(ExitTest, LockedDoorWithoutAKeyOpensNothing) {
  KeyArea(0);
  TeleportRegion* door = MakeDoor(3);
  door->OnTriggerEnter2D(*player);
  EXPECT_EQ(hud->worldMapText, "LOCKED");
  EXPECT_EQ(SceneVars::keyCount, 0);  // no button
  // A refused door must leave everything as it was: no key below zero, no opened lock and no
  // event.
  EXPECT_FALSE(TeleportRegion::GoToArea(hud->worldMapText));
  EXPECT_EQ(GameDataHolder::instance.gameVars[1], 0);
  EXPECT_EQ(GameDataHolder::instance.locks[3], '0');
  EXPECT_FALSE(DialogueHandler::IS_RUNNING);
}

TEST_F(ExitTest, OpenExitsShowTheirNameAndSpendNoKey) {
  struct Case {
    const char* what;
    int lockID;
    char lockChar;
  } cases[] = {{"no lock", -1, '0'}, {"opened lock", 5, '1'}, {"any other character is open", 5, '2'}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Fresh game data for each case keeps the keys and locks of the one before out of it.
    GameDataHolder::instance = GameData();
    GameDataHolder::instance.locks[5] = c.lockChar;
    KeyArea(2);
    TeleportRegion* door = MakeDoor(c.lockID);
    door->OnTriggerEnter2D(*player);
    EXPECT_EQ(hud->worldMapText, "Temple");
    EXPECT_EQ(TeleportRegion::LockID, c.lockID);
    ASSERT_TRUE(TeleportRegion::GoToArea(hud->worldMapText));
    EXPECT_EQ(GameDataHolder::instance.gameVars[1], 2);
    EXPECT_EQ(GameDataHolder::instance.locks[5], c.lockChar);
    // The teleport just started has to end here, since a door ignores the player while an event is
    // running and the next case would see no text.
    runner->EndEvent();
    Engine::Destroy(&door->entity());
    Step();
  }
}

TEST_F(ExitTest, LeavingClearsTheTextAndLockButKeepsThePendingExit) {
  TeleportRegion* door = MakeDoor(7);
  door->OnTriggerEnter2D(*player);
  door->OnTriggerExit2D(*MakeToucher("Untagged"));
  EXPECT_EQ(hud->worldMapText, "LOCKED");  // not the player
  door->OnTriggerExit2D(*player);
  EXPECT_EQ(hud->worldMapText, "");
  EXPECT_EQ(TeleportRegion::LockID, -1);
  // The pending event outlives the contact, so an empty text or a LockID of -1 does not mean that
  // MyEvent is empty.
  EXPECT_EQ(TeleportRegion::MyEvent.size(), 1u);
}

TEST_F(ExitTest, DoorIgnoresOthersLockedScreensAndEvents) {
  TeleportRegion* door = MakeDoor(-1);
  door->OnTriggerEnter2D(*MakeToucher("Enemy"));
  // "untouched" is the text the probe begins with. It differs from the empty text that leaving a
  // door sets, so any write by the door would show.
  EXPECT_EQ(hud->worldMapText, "untouched");
  PlayerMovement::LockScreen = true;
  door->OnTriggerEnter2D(*player);
  EXPECT_EQ(hud->worldMapText, "untouched");
  PlayerMovement::LockScreen = false;
  runner->StartEvent(WaitEvent("busy", 5));
  door->OnTriggerEnter2D(*player);
  EXPECT_EQ(hud->worldMapText, "untouched");
  // None of the three refused contacts may leave an exit pending either.
  EXPECT_TRUE(TeleportRegion::MyEvent.empty());
}

TEST_F(ExitTest, TouchExitStartsItsTeleportsUnlessTheScreenIsLocked) {
  auto* exit = Engine::CreateEntity("Cave mouth")->AddComponent<TouchInstantTeleport>();
  FieldContext ctx{"test"};
  // The command is a list, and a single entry is used because RunningTeleport accepts events with
  // exactly one item.
  ReadValue(Json::parse(R"([{"sceneToMoveTo": "MorrowCave", "positionToMoveTo": [1, 2, 0], "trans": "SwordShield"}])"),
            exit->teleportCommand, ctx);
  PlayerMovement::LockScreen = true;
  exit->OnTriggerEnter2D(*player);
  EXPECT_FALSE(DialogueHandler::IS_RUNNING);
  PlayerMovement::LockScreen = false;
  exit->OnTriggerEnter2D(*MakeToucher("Enemy"));
  EXPECT_FALSE(DialogueHandler::IS_RUNNING);
  exit->OnTriggerEnter2D(*player);
  ASSERT_NE(RunningTeleport(), nullptr);
  EXPECT_EQ(RunningTeleport()->sceneToMoveTo, "MorrowCave");
  EXPECT_EQ(RunningTeleport()->positionToMoveTo, Vec3(1, 2, 0));
  EXPECT_EQ(RunningTeleport()->trans, DialogueTeleportActor::TRANSITION_TYPE::SwordShield);
}

TEST_F(ExitTest, ReturnToWorldMapFadesToItsPositionOrTheSavedOne) {
  for (bool useSave : {false, true}) {
    SCOPED_TRACE(useSave ? "saved position" : "own position");
    // On the second pass this ends the teleport of the first one, which would otherwise keep the
    // new exit from starting its own.
    runner->EndEvent();
    auto* exit = Engine::CreateEntity("Way out")->AddComponent<ReturnToWorldMap>();
    exit->position = {10, 20, 0};
    exit->useSavePos = useSave;
    // The saved position is set in both passes, so the first one also proves that it is ignored
    // unless useSavePos is on.
    ReturnToWorldMap::savePos = {31.5f, 12.25f, 0};
    PlayerMovement::LockScreen = true;  // does not hold this exit
    exit->OnTriggerEnter2D(*player);
    PlayerMovement::LockScreen = false;
    ASSERT_NE(RunningTeleport(), nullptr);
    EXPECT_EQ(RunningTeleport()->sceneToMoveTo, "WorldMap");
    EXPECT_EQ(RunningTeleport()->trans, DialogueTeleportActor::TRANSITION_TYPE::Fade);
    EXPECT_EQ(RunningTeleport()->positionToMoveTo, useSave ? Vec3(31.5f, 12.25f, 0) : Vec3(10, 20, 0));
  }
}

TEST_F(ExitTest, ReturnToWorldMapWaitsForNoEventAndThePlayer) {
  auto* exit = Engine::CreateEntity("Way out")->AddComponent<ReturnToWorldMap>();
  exit->OnTriggerEnter2D(*MakeToucher("Enemy"));
  EXPECT_FALSE(DialogueHandler::IS_RUNNING);
  runner->StartEvent(WaitEvent("busy", 5));
  exit->OnTriggerEnter2D(*player);
  // The busy event is still the one playing, and as it holds no teleport the helper gives null.
  EXPECT_EQ(RunningTeleport(), nullptr);
}

TEST_F(ExitTest, TeleportsInSceneDataReadByFieldNameAndRejectUnknownOnes) {
  FieldContext ctx{"test"};
  TeleportCommand t;
  // A position of two numbers gets 0 for its third, and the transition may be given as a number as
  // well as by name: 1 is Fade.
  ReadValue(Json::parse(R"({"sceneToMoveTo": "WorldMap", "positionToMoveTo": [3, 4], "trans": 1})"), t, ctx);
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t->sceneToMoveTo, "WorldMap");
  EXPECT_EQ(t->positionToMoveTo, Vec3(3, 4, 0));
  EXPECT_EQ(t->trans, DialogueTeleportActor::TRANSITION_TYPE::Fade);
  // The data does not mention breakpoint, so this is its default.
  EXPECT_TRUE(t->breakpoint);
  // Bad data must throw and not be skipped: first a misspelt field name, then an unknown
  // transition name, then a plain string where an object belongs.
  EXPECT_THROW(ReadValue(Json::parse(R"({"sceneToMoveTo": "A", "tran": "Fade"})"), t, ctx), FieldError);
  EXPECT_THROW(ReadValue(Json::parse(R"({"trans": "Wipe"})"), t, ctx), FieldError);
  EXPECT_THROW(ReadValue(Json::parse(R"("WorldMap")"), t, ctx), FieldError);
}

}  // namespace
}  // namespace halvik::test
