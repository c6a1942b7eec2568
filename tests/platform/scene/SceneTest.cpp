/*
 * Checks how entities come into being and go: from prefab data, from copies and from Tiled maps
 * loaded as scenes. `Probe` holds one field of each sort the loaders fill and notes its speed in
 * `Awake`, which shows whether the fields were set before the component woke. The fixture points
 * resource lookups at a test folder and clears the prefabs before and after, as both are shared by
 * the whole process. Scene loads come in an immediate, an end-of-frame and a background form; for
 * the last, the tests step frames until the operation reports that it is done.
 */
#include "platform/core/Resources.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Engine.h"
#include "platform/scene/EntityCopy.h"
#include "platform/scene/Prefabs.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/Tilemap.h"
#include "support/EngineTest.h"

#include <glm/gtc/epsilon.hpp>

#include <chrono>
#include <thread>
#include <nlohmann/json.hpp>

namespace halvik {

enum class Kind { Light, Heavy };
// The names stand in the order of the enumerators, so a new kind must take the same place in both
// lists.
HALVIK_ENUM_NAMES(Kind, "Light", "Heavy");

namespace {

class Probe : public Component {
 public:
  float speed = 1;
  std::string label;
  Kind kind = Kind::Light;
  Ref<Entity> target;
  std::vector<Ref<Entity>> marks;
  Ref<Probe> peer;
  // Not in the field table, so data cannot set it; -1 means `Awake` has not run.
  float speedAtAwake = -1;
  // The strings are the keys that prefab data uses. A key that is not listed is an error, as the
  // "sped" case below shows.
  static void Fields(FieldTable<Probe>& t) {
    t.Add("speed", &Probe::speed);
    t.Add("label", &Probe::label);
    t.Add("kind", &Probe::kind);
    t.Add("target", &Probe::target);
    t.Add("marks", &Probe::marks);
    t.Add("peer", &Probe::peer);
  }
  void Awake() override { speedAtAwake = speed; }
};

class SceneTest : public test::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    // Set after the base class has done its own setup. The prefabs are cleared next, so no
    // template read from another folder can answer for a fixture of the same name.
    Resources::SetRoot(HALVIK_SOURCE_DIR "/tests/platform/scene/fixtures");
    Prefabs::Clear();
    // Data names components by text, so "Probe" has to be known before a prefab is built.
    ComponentRegistry::Add<Probe>("Probe");
  }
  void TearDown() override {
    EngineTest::TearDown();
    // The root goes back to the game's own assets and the fixture templates are dropped, so a test
    // that follows in the same process does not meet them.
    Resources::SetRoot(HALVIK_SOURCE_DIR "/assets");
    Prefabs::Clear();
  }
};

// Steps frames until `done`, giving the loading thread real time.
template <class F>
void StepUntil(F done) {
  // The limit keeps a stuck load from hanging the run. Running into it is not reported here, so
  // callers must check the outcome themselves afterwards.
  auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!done() && std::chrono::steady_clock::now() < limit) {
    Engine::Step(test::kFrame);
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
}

bool Near(Vec3 a, Vec3 b) { return glm::all(glm::epsilonEqual(a, b, 1e-4f)); }

TEST_F(SceneTest, ChildTransformFollowsParent) {
  Entity* parent = Engine::CreateEntity("p");
  Entity* child = Engine::CreateEntity("c", parent);
  child->transform().localPosition = {1, 0, 0};
  // The parent's quarter turn carries the child's local (1, 0, 0) onto the y axis, so it lands at
  // (10, 5) + (0, 1) = (10, 6).
  parent->transform().SetPosition({10, 5, 0});
  parent->transform().SetEulerAngles({0, 0, 90});
  EXPECT_TRUE(Near(child->transform().position(), {10, 6, 0}));
  // Setting a world position works backwards through the parent: the offset (-10, -5), turned back
  // by 90 degrees, is the local (-5, 10).
  child->transform().SetPosition({0, 0, 0});
  EXPECT_TRUE(Near(child->transform().localPosition, {-5, 10, 0}));
  child->SetParent(nullptr);  // world position stays
  EXPECT_TRUE(Near(child->transform().position(), {0, 0, 0}));
}

TEST_F(SceneTest, EulerAnglesRoundTrip) {
  for (Vec3 e : {Vec3(0, 180, 0), Vec3(-25 + 360, 0, 0), Vec3(10, 20, 30), Vec3(0, 0, 270)}) {
    Vec3 back = EulerFromQuat(QuatFromEuler(e));
    // Different angle triples can describe the same rotation, so the angles are not compared. Both
    // rotations turn the same vector instead, one with no equal or zero parts that could hide a
    // swapped axis.
    EXPECT_TRUE(Near(QuatFromEuler(back) * Vec3(1, 2, 3), QuatFromEuler(e) * Vec3(1, 2, 3))) << e.x << " " << e.y << " " << e.z;
  }
  // Fixes the direction of a positive turn about z: from the x axis towards the y axis.
  EXPECT_TRUE(Near(QuatFromEuler({0, 0, 90}) * Vec3(1, 0, 0), {0, 1, 0}));
}

TEST_F(SceneTest, PrefabSetsFieldsBeforeAwakeAndResolvesReferences) {
  Entity* e = Prefabs::Instantiate("Crate", {3, 4, 0}, QuatFromEuler({0, 0, 0}));
  ASSERT_NE(e, nullptr);
  auto* probe = e->GetComponent<Probe>();
  // 2.5 comes from the prefab. The default 1 here would mean that `Awake` ran before the fields
  // were filled in.
  EXPECT_EQ(probe->speedAtAwake, 2.5f);
  EXPECT_EQ(probe->kind, Kind::Heavy);
  EXPECT_EQ(probe->target.get(), e->Find("Lid"));
  // The lid sits one unit above the crate in its local space, so placing the crate at (3, 4) puts
  // it at (3, 5).
  EXPECT_TRUE(Near(e->Find("Lid")->transform().position(), {3, 5, 0}));
  EXPECT_EQ(Engine::FindWithTag("Crate"), e);
  EXPECT_EQ(Engine::FindObjectOfType<Probe>(), probe);
}

TEST_F(SceneTest, ListsOfReferencesResolveInPlace) {
  // "A" is listed twice on purpose: each reference must keep its own slot, with no merging of
  // equal targets and no change of order. The targets are children in the same data as the
  // component that names them.
  Json data = Json::parse(R"({"components": [{"type": "Probe", "marks": [{"entity": "A"}, {"entity": "B"}, {"entity": "A"}]}],
                               "children": [{"name": "A"}, {"name": "B"}]})");
  Entity* e = Prefabs::Build(data, "inline", nullptr);
  auto* probe = e->GetComponent<Probe>();
  ASSERT_EQ(probe->marks.size(), 3u);
  EXPECT_EQ(probe->marks[0].get(), e->Find("A"));
  EXPECT_EQ(probe->marks[1].get(), e->Find("B"));
  EXPECT_EQ(probe->marks[2].get(), e->Find("A"));
}

// A component made in code only: no field table, so a copy cannot make it.
class CodeOnly : public Component {};

TEST_F(SceneTest, ACopyOfAPlacedEntityTakesItsStateAndItsInnerReferencesLeadIntoTheCopy) {
  Json data = Json::parse(R"({"name": "Crate", "tag": "Crate", "layer": 3, "position": [1, 2, 0],
      "components": [{"type": "Probe", "target": {"entity": "Lid"}, "peer": {"entity": "Lid"},
                      "marks": [{"entity": "Lid"}, {"entity": "/Outside"}]}],
      "children": [{"name": "Lid", "position": [0, 1, 0], "components": [{"type": "Probe", "label": "lid"}]},
                   {"name": "Hidden", "active": false}]})");
  // Made before the crate, so that "/Outside" has something to lead to. The leading slash reaches
  // an entity outside the crate's own tree, while plain names are found below it.
  Entity* outside = Engine::CreateEntity("Outside");
  Entity* shelf = Engine::CreateEntity("Shelf");
  shelf->transform().SetPosition({10, 0, 0});
  Entity* crate = Prefabs::Build(data, "inline", nullptr);
  auto* probe = crate->GetComponent<Probe>();
  Entity* lid = crate->Find("Lid");
  // What play changed since the crate was made is what is copied.
  probe->speed = 7;
  probe->label = "changed";
  lid->GetComponent<Probe>()->SetEnabled(false);
  // Added by hand after the build, so the copy meets a component that it has no means of making.
  lid->AddComponent<CodeOnly>();
  Log::ClearCapture();

  // The source is the live entity, not the data it was built from, so the changes made above must
  // show up in the copy.
  Entity* copy = CopyEntity(*crate, shelf);
  ASSERT_NE(copy, nullptr);
  ASSERT_NE(copy, crate);
  EXPECT_EQ(copy->parent(), shelf);
  EXPECT_EQ(copy->name, "Crate");
  EXPECT_EQ(copy->tag, "Crate");
  EXPECT_EQ(copy->layer, 3);
  EXPECT_TRUE(Near(copy->transform().position(), {11, 2, 0}));  // the original's local place, under the new parent
  auto* copied = copy->GetComponent<Probe>();
  ASSERT_NE(copied, nullptr);
  EXPECT_EQ(copied->speed, 7);
  EXPECT_EQ(copied->speedAtAwake, 7);  // fields before it wakes
  EXPECT_EQ(copied->label, "changed");
  Entity* copiedLid = copy->Find("Lid");
  ASSERT_NE(copiedLid, nullptr);
  ASSERT_NE(copiedLid, lid);
  // A reference to something inside the copied tree must lead to its counterpart in the copy. If
  // it still led to the old lid, the two crates would be tied together.
  EXPECT_EQ(copied->target.get(), copiedLid);
  EXPECT_EQ(copied->peer.get(), copiedLid->GetComponent<Probe>());
  ASSERT_EQ(copied->marks.size(), 2u);
  EXPECT_EQ(copied->marks[0].get(), copiedLid);
  EXPECT_EQ(copied->marks[1].get(), outside);  // outside the tree: the same entity
  EXPECT_EQ(copiedLid->GetComponent<Probe>()->label, "lid");
  // Being switched off belongs to the copied state, for a component as here and for an entity as
  // with "Hidden".
  EXPECT_FALSE(copiedLid->GetComponent<Probe>()->enabled());
  EXPECT_FALSE(copy->Find("Hidden")->activeSelf());
  // The unknown component is skipped with a log entry, and the rest of the entity is copied all
  // the same.
  EXPECT_EQ(copiedLid->GetComponent<CodeOnly>(), nullptr);
  EXPECT_TRUE(Log::Contains("is not a registered component and is left out"));
  // The original is untouched.
  EXPECT_EQ(probe->target.get(), lid);
  EXPECT_EQ(probe->peer.get(), lid->GetComponent<Probe>());
  // Still two children: the copy hangs under the shelf and added nothing to the original.
  EXPECT_EQ(crate->children().size(), 2u);
}

TEST_F(SceneTest, NestedPrefabsTakeOverrides) {
  Entity* e = Prefabs::Instantiate("Stack", {0, 0, 0});
  ASSERT_NE(e, nullptr);
  // Both entries build on the same crate. "Bottom" keeps the crate's own 2.5, and the 9 given for
  // "Top" must not leak into it.
  EXPECT_EQ(e->Find("Bottom")->GetComponent<Probe>()->speed, 2.5f);
  EXPECT_EQ(e->Find("Top")->GetComponent<Probe>()->speed, 9.0f);
  // The reference is resolved within its own crate, so "Top" finds its own lid and not the one of
  // "Bottom".
  EXPECT_EQ(e->Find("Top")->GetComponent<Probe>()->target.get(), e->Find("Top/Lid"));
}

TEST_F(SceneTest, BadPrefabDataNamesFileAndKey) {
  struct Case {
    const char* prefab;
    const char* message;
  };
  // A part of the message is enough here. For the broken JSON only the file and line are checked,
  // not the wording that follows them.
  for (auto c : {Case{"BadField", "assets/prefabs/BadField.json: component \"Probe\": unknown field \"sped\""},
                 Case{"BadJson", "assets/prefabs/BadJson.json:2:"},
                 Case{"BadNumber", "assets/prefabs/BadNumber.json: number overflow"},
                 Case{"Missing", "no such prefab \"Missing\""}}) {
    try {
      Prefabs::Instantiate(c.prefab, {0, 0, 0});
      ADD_FAILURE() << c.prefab << " loaded";
    } catch (const DataError& e) {
      EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
    }
  }
  // Gives entities marked for destruction the end of a frame to go, before looking for leftovers.
  Step();
  EXPECT_EQ(Engine::FindObjectOfType<Probe>(true), nullptr);  // nothing half-built is left
}

TEST_F(SceneTest, SceneLoadsMapLayersObjectsAndSettings) {
  SceneManager::LoadSceneNow("Small");
  EXPECT_EQ(SceneManager::ActiveSceneName(), "Small");
  Entity* ground = Engine::FindWithTag("Terrain");
  ASSERT_NE(ground, nullptr);
  auto* map = ground->GetComponent<Tilemap>();
  // Bottom row of the map is world row 0; the tile Tiled shows at column 1, row 1 is world (1, 1).
  EXPECT_TRUE(map->HasTile({0, 0}));
  EXPECT_FALSE(map->HasTile({0, 1}));
  EXPECT_EQ(map->GetGid({1, 1}), 2u);
  EXPECT_EQ(map->GetTileProperty({1, 1}, "terrainType")->value, "Grass");
  EXPECT_EQ(map->GetTileDef({1, 1})->animation.size(), 2u);
  // Cells are found by rounding down, not towards zero: 1.99 falls in cell 1 and -0.5 in cell -1.
  // Cutting off the fraction would put -0.5 in cell 0, together with 0.5.
  EXPECT_EQ(Tilemap::WorldToCell({1.99f, 1.01f, 0}), glm::ivec2(1, 1));
  EXPECT_EQ(Tilemap::WorldToCell({-0.5f, 0, 0}), glm::ivec2(-1, 0));

  Entity* box = Engine::FindEntity("Box");
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(box->GetComponent<Probe>()->speed, 7.0f);  // the object's property wins
  EXPECT_TRUE(Near(box->transform().position(), {2, 1.5f, 0}));  // the rectangle's centre
  Entity* spawn = Engine::FindEntity("Spawn");
  ASSERT_NE(spawn, nullptr);
  EXPECT_TRUE(Near(spawn->transform().position(), {2.5f, 2.5f, 0}));
  EXPECT_EQ(Engine::FindEntity("SceneSettings")->GetComponent<Probe>()->label, "settings");
}

TEST_F(SceneTest, SceneChangeKeepsOnlyPersistentEntitiesAndNotifies) {
  SceneManager::LoadSceneNow("Small");
  Entity* keep = Engine::CreateEntity("Keep");
  Engine::DontDestroyOnLoad(keep);
  std::vector<std::string> changes;
  SceneManager::OnActiveSceneChanged([&](const std::string& a, const std::string& b) { changes.push_back(a + ">" + b); });
  // Only asks for the change. The old scene stays whole for the rest of the frame, so code still
  // running in it keeps its entities.
  SceneManager::LoadScene("Other");
  EXPECT_NE(Engine::FindEntity("Box"), nullptr);  // until the end of the frame
  Step();
  EXPECT_EQ(Engine::FindEntity("Box"), nullptr);
  EXPECT_EQ(Engine::FindEntity("Keep"), keep);
  // Exactly one notice, with the old name first and the new one second.
  EXPECT_EQ(changes, std::vector<std::string>{"Small>Other"});
}

TEST_F(SceneTest, BackgroundLoadReportsProgressThenDone) {
  auto op = SceneManager::LoadSceneAsync("Small");
  EXPECT_FALSE(op->isDone);
  StepUntil([&] {
    // Progress stops at 0.9 until the scene is active, so 1 can be read as finished. It is checked
    // on every frame of the wait.
    EXPECT_LE(op->progress, op->isDone ? 1.0f : 0.9f);
    return op->isDone;
  });
  EXPECT_TRUE(op->isDone);
  EXPECT_FALSE(op->failed);
  EXPECT_EQ(SceneManager::ActiveSceneName(), "Small");
}

TEST_F(SceneTest, WithFixedLoadTimesABackgroundLoadLandsOnTheSameFrameEveryTime) {
  // Ties the end of a background load to a frame count instead of the speed of the worker thread,
  // so a run can be repeated exactly.
  SceneManager::SetFixedLoadTimes(true);
  for (int run = 0; run < 5; ++run) {
    // Each run starts from the other scene, so that arriving in "Small" is a real change every
    // time.
    SceneManager::LoadSceneNow("Other");
    Step();
    auto op = SceneManager::LoadSceneAsync("Small");
    int frames = 0;
    while (!op->isDone && frames < 100) {
      // Nor does the progress move with the worker: transitions that animate on it would
      // take a different number of frames.
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
      EXPECT_EQ(op->progress, 0.0f) << "run " << run;
      Step();
      ++frames;
    }
    EXPECT_EQ(frames, 1) << "run " << run;  // the frame after it was asked for, however fast the worker
    EXPECT_EQ(SceneManager::ActiveSceneName(), "Small");
  }
  // The setting is shared by every test, so it has to be put back.
  SceneManager::SetFixedLoadTimes(false);
}

TEST_F(SceneTest, WithoutThreadsABackgroundLoadIsSpreadOverFrames) {
  SceneManager::LoadSceneNow("Other");
  Step();
  SceneManager::SetLoadThreads(false);
  auto op = SceneManager::LoadSceneAsync("Small");
  std::vector<float> progress;
  // The count limits the loop if the load never finishes; the comparison below then fails instead
  // of the run hanging.
  for (int frames = 0; !op->isDone && frames < 10; ++frames) {
    Step();
    progress.push_back(op->progress);
  }
  // The map, the templates, the activation: each on a frame of its own, so a cover animates.
  EXPECT_EQ(progress, (std::vector<float>{0.5f, 0.9f, 1.0f}));
  EXPECT_FALSE(op->failed);
  EXPECT_EQ(SceneManager::ActiveSceneName(), "Small");

  // With fatal errors off, the broken map ends as a failed operation that the test can inspect.
  Log::SetDataErrorsFatal(false);
  auto broken = SceneManager::LoadSceneAsync("Broken");
  for (int frames = 0; !broken->isDone && frames < 10; ++frames) Step();
  Log::SetDataErrorsFatal(true);
  EXPECT_TRUE(broken->failed);
  // A load that fails leaves the scene that was active before it in place, here the one loaded
  // just above.
  EXPECT_EQ(SceneManager::ActiveSceneName(), "Small");
}

TEST_F(SceneTest, MissingOrBrokenSceneFailsWithoutChangingTheArea) {
  SceneManager::LoadSceneNow("Other");
  Log::SetDataErrorsFatal(false);
  auto missing = SceneManager::LoadSceneAsync("Nowhere");
  auto broken = SceneManager::LoadSceneAsync("Broken");
  // Two loads are in flight at once, and each must come to its own end: one failing must not leave
  // the other waiting.
  StepUntil([&] { return missing->isDone && broken->isDone; });
  Log::SetDataErrorsFatal(true);
  EXPECT_TRUE(missing->failed);
  EXPECT_TRUE(broken->failed);
  // The map declares 2 x 2 = 4 cells but lists 3. The operation carries the reader's message with
  // file and line, so the cause is known without searching the log.
  EXPECT_NE(broken->error.find("assets/scenes/Broken.tmx:4: the layer holds 3 tiles, not 2 x 2"), std::string::npos) << broken->error;
  EXPECT_TRUE(Log::Contains("Scene 'Nowhere' couldn't be loaded"));
  EXPECT_EQ(SceneManager::ActiveSceneName(), "Other");
}

TEST_F(SceneTest, ResourcePathsCannotLeaveTheAssetsFolder) {
  // Three ways out: climbing at once, an absolute path, and one that first goes into a folder and
  // then climbs two levels, ending one above the root. The last would pass a check of the start of
  // the path alone.
  for (const char* bad : {"../secret.txt", "/etc/passwd", "events/../../x"}) {
    EXPECT_FALSE(Resources::Find(bad).has_value()) << bad;
  }
  EXPECT_TRUE(Log::Contains("Refused resource path"));
  // An ordinary path is still found, with the extension supplied from the list.
  EXPECT_TRUE(Resources::Find("prefabs/Crate", {".json"}).has_value());
}

}  // namespace
}  // namespace halvik
