/*
 * Checks tile maps from map data to physics: cell lookup, tile kinds, the tracing of solid cells
 * into outlines, and how bodies and queries meet the resulting colliders. Several tests load the
 * PhysicsTest scene and rely on its layout, a floor whose top is at y 1 and a stone pillar
 * starting at x 16. Others parse a three-tile map from a string, so that shapes can be checked
 * cell by cell. One cell is one world unit, with y counted upwards from the bottom row.
 */
#include "PhysicsTestSupport.h"

#include "platform/core/Resources.h"
#include "platform/physics/TileOutline.h"
#include "platform/physics/TilemapCollider2D.h"
#include "platform/scene/Layers.h"
#include "platform/scene/Prefabs.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/Tilemap.h"

namespace halvik::test {
namespace {

class TilemapTest : public PhysicsTest {
 protected:
  // Prefabs are cleared before and after each test so that nothing built from one test's data
  // reaches another.
  void SetUp() override {
    PhysicsTest::SetUp();
    Prefabs::Clear();
  }
  void TearDown() override {
    PhysicsTest::TearDown();
    Prefabs::Clear();
  }
  // Gives null both when no entity has the name and when the entity has no Tilemap.
  static Tilemap* Layer(const std::string& name) {
    Entity* e = Engine::FindEntity(name);
    return e ? e->GetComponent<Tilemap>() : nullptr;
  }
};

TEST_F(TilemapTest, ShippedSceneHoldsFallingBodiesOnItsCollisionLayer) {
  SceneManager::LoadSceneNow("PhysicsTest");
  Entity* zone = Engine::FindEntity("Zone");
  ASSERT_NE(zone, nullptr);
  auto* zoneLog = zone->AddComponent<Recorder>();
  Entity* crate = Engine::FindEntity("Crate");
  Entity* falling = Engine::FindEntity("FallingCrate");
  ASSERT_NE(crate, nullptr);
  ASSERT_NE(falling, nullptr);
  EXPECT_NEAR(crate->transform().position().y, 7.5f, 1e-4f);
  StepSeconds(3);
  // The crate's centre rests half a unit above the floor's top at y 1.
  EXPECT_NEAR(crate->transform().position().y, 1.5f, 0.03f);  // on the ground row
  EXPECT_NEAR(crate->transform().position().x, 3.5f, 1e-3f);
  EXPECT_NEAR(falling->transform().position().y, 1.5f, 0.03f);
  EXPECT_EQ(zoneLog->log, (std::vector<std::string>{"enter FallingCrate", "exit FallingCrate"}));
  // The map object's rectangle sized the trigger: 4 x 2 units.
  Bounds b = zone->GetComponent<BoxCollider2D>()->bounds();
  EXPECT_NEAR(b.size().x, 4, 1e-4f);
  EXPECT_NEAR(b.size().y, 2, 1e-4f);
  // The collision layer's bounds cover its tiles.
  auto* col = Engine::FindEntity("Ground")->GetComponent<TilemapCollider2D>();
  ASSERT_NE(col, nullptr);
  Bounds g = col->bounds();
  EXPECT_NEAR(g.min().x, 0, 1e-4f);
  EXPECT_NEAR(g.max().x, 20, 1e-4f);
  EXPECT_NEAR(g.min().y, 0, 1e-4f);
  EXPECT_NEAR(g.max().y, 3, 1e-4f);
  EXPECT_EQ(Engine::FindEntity("Water")->GetComponent<TilemapCollider2D>(), nullptr);
}

TEST_F(TilemapTest, WorldPositionMapsToTheCellTiledShows) {
  SceneManager::LoadSceneNow("PhysicsTest");
  Tilemap* ground = Layer("Ground");
  ASSERT_NE(ground, nullptr);
  // Tiled shows column 16, row 7 (from the top of a 10-row map) as a stone tile.
  struct Case {
    Vec3 world;
    glm::ivec2 cell;
    uint32_t gid;
  };
  // Tiled counts rows from the top, so row 7 of 10 is cell y 10 - 1 - 7 = 2. Cells come from
  // rounding down, not towards zero: x -0.01 belongs to cell -1, and a cell outside the map reads
  // as gid 0, the same as an empty one.
  for (Case c : {Case{{16.2f, 2.9f, 0}, {16, 2}, 2}, Case{{16.99f, 1.0f, 0}, {16, 1}, 2}, Case{{0.0f, 0.0f, 0}, {0, 0}, 1},
                 Case{{19.5f, 0.999f, 0}, {19, 0}, 1}, Case{{15.9f, 2.5f, 0}, {15, 2}, 0}, Case{{-0.01f, 0.5f, 0}, {-1, 0}, 0},
                 Case{{3, -0.5f, 0}, {3, -1}, 0}}) {
    glm::ivec2 cell = Tilemap::WorldToCell(c.world);
    EXPECT_EQ(cell, c.cell) << c.world.x << "," << c.world.y;
    EXPECT_EQ(ground->GetGid(cell), c.gid) << c.world.x << "," << c.world.y;
  }
}

TEST_F(TilemapTest, TileKindsFromTiled) {
  SceneManager::LoadSceneNow("PhysicsTest");
  Tilemap* ground = Layer("Ground");
  Tilemap* water = Layer("Water");
  const TileBase* grass = ground->GetTile({0, 0});
  ASSERT_NE(grass, nullptr);
  EXPECT_EQ(ground->GetTile({5, 5}), nullptr);
  EXPECT_NE(dynamic_cast<const Tile*>(grass), nullptr);
  EXPECT_EQ(ground->GetColliderType({0, 0}), TileColliderType::Sprite);
  TileSprite s = ground->GetSprite({16, 2});
  EXPECT_EQ(s.sheet, "tiles/physicsTiles.png");
  // The cell holds gid 2, the second 16-pixel tile, so its rectangle starts at x 16.
  EXPECT_EQ(s.rect, glm::ivec4(16, 0, 16, 16));

  const auto* wave = water->GetTile<AnimatedTile>({5, 1});
  ASSERT_NE(wave, nullptr);
  EXPECT_EQ(wave->LOLWUT, TileColliderType::None);
  ASSERT_EQ(wave->m_AnimatedSprites.size(), 2u);
  EXPECT_FLOAT_EQ(wave->m_MinSpeed, 4);  // two frames of 250 ms: 4 frames per second
  TileData data;
  wave->GetTileData({5, 1}, *water, data);
  EXPECT_EQ(data.sprite, wave->m_AnimatedSprites.back());  // the last frame stands for the tile
  EXPECT_EQ(data.colliderType, TileColliderType::None);
  EXPECT_EQ(data.color, glm::vec4(1));
  TileAnimationData anim;
  EXPECT_TRUE(wave->GetTileAnimationData({5, 1}, *water, anim));
  EXPECT_EQ(anim.animatedSprites.size(), 2u);
  EXPECT_FLOAT_EQ(anim.animationSpeed, 4);
}

TEST_F(TilemapTest, AnimatedTileSpeedIsDrawnBetweenItsBounds) {
  AnimatedTile tile;
  Tilemap* none = Engine::CreateEntity("map")->AddComponent<Tilemap>();
  TileAnimationData anim;
  EXPECT_FALSE(tile.GetTileAnimationData({0, 0}, *none, anim));  // no sprites, no animation
  tile.m_AnimatedSprites = {TileSprite{"a", 0, {}}, TileSprite{"a", 1, {}}};
  tile.m_MinSpeed = 2;
  tile.m_MaxSpeed = 3;
  // Started outside the range of 2 to 3 on the wrong sides, so the first sample replaces both.
  float lo = 10, hi = 0;
  for (int i = 0; i < 200; ++i) {
    ASSERT_TRUE(tile.GetTileAnimationData({0, 0}, *none, anim));
    lo = std::min(lo, anim.animationSpeed);
    hi = std::max(hi, anim.animationSpeed);
  }
  EXPECT_GE(lo, 2);
  EXPECT_LE(hi, 3);
  // A fixed speed would give a spread of 0; 200 evenly spread draws are practically certain to
  // cover more than half the range.
  EXPECT_GT(hi - lo, 0.5f);
}

TEST_F(TilemapTest, OutlinesMergeRunsAndSplitCornerTouches) {
  auto grid = [](std::vector<std::string> rows) {
    // rows[0] is the top row
    return [rows](int x, int y) { return rows[rows.size() - 1 - size_t(y)][size_t(x)] == '#'; };
  };
  // A floor of ten cells is one rectangle: four corners, no seams.
  auto floor = TraceOutlines(10, 1, grid({"##########"}));
  ASSERT_EQ(floor.size(), 1u);
  EXPECT_EQ(floor[0].size(), 4u);
  // An L shape: six corners, counter-clockwise (solid on the left).
  auto l = TraceOutlines(3, 2, grid({"#..", "###"}));
  ASSERT_EQ(l.size(), 1u);
  EXPECT_EQ(l[0].size(), 6u);
  // The shoelace sum gives twice the signed area, with the modulo closing the loop. For corners
  // (0,0) (3,0) (3,1) (1,1) (1,2) (0,2) the terms are 0 + 3 + 2 + 1 + 2 + 0 = 8; a clockwise
  // outline would give -8.
  long area2 = 0;
  for (size_t i = 0; i < l[0].size(); ++i) {
    glm::ivec2 a = l[0][i], b = l[0][(i + 1) % l[0].size()];
    area2 += long(a.x) * b.y - long(b.x) * a.y;
  }
  EXPECT_EQ(area2, 8);  // twice the area of four cells, positive: counter-clockwise
  // A ring: an outer outline and a clockwise hole.
  auto ring = TraceOutlines(3, 3, grid({"###", "#.#", "###"}));
  EXPECT_EQ(ring.size(), 2u);
  // Diagonal neighbours keep separate outlines.
  auto diag = TraceOutlines(2, 2, grid({".#", "#."}));
  // The two cells share just the point (1, 1). Joining them there would yield one outline that
  // touches itself, instead of two plain squares.
  EXPECT_EQ(diag.size(), 2u);
  for (auto& o : diag) EXPECT_EQ(o.size(), 4u);
}

TEST_F(TilemapTest, BodySlidesAlongTileFloorWithoutCatchingOnSeams) {
  SceneManager::LoadSceneNow("PhysicsTest");
  // Removed immediately, as the slider is placed before another frame runs.
  Engine::DestroyImmediate(Engine::FindEntity("Crate"));  // clear the way
  Engine::DestroyImmediate(Engine::FindEntity("FallingCrate"));
  Entity* slider = Box("slider", {1.5f, 1.6f}, {1, 1}, true);
  Rigidbody2D* rb = Body(slider);
  rb->SetFreezeRotation(true);
  // With no friction and no rotation, a loss of sideways speed on the floor can come only from
  // catching on an edge.
  slider->GetComponent<BoxCollider2D>()->friction = 0;
  Steps(20);
  rb->SetVelocity({6, 0});
  float minVx = 6;
  for (int i = 0; i < 150; ++i) {
    Steps(1);
    // Speed is sampled short of the pillar, where the stop is expected: the slider's right side
    // meets x 16 when its centre is at 15.5.
    if (slider->transform().position().x < 14) minVx = std::min(minVx, rb->velocity().x);
  }
  EXPECT_GT(minVx, 5.99f);  // no tile edge ever stopped it
  EXPECT_NEAR(slider->transform().position().x, 15.5f, 0.05f);  // stopped by the stone pillar
}

TEST_F(TilemapTest, RayFromInsideGroundHitsAtOnce) {
  SceneManager::LoadSceneNow("PhysicsTest");
  // The mask 1 is the bit of layer 0. The origin lies just below the floor's top at y 1, so the
  // hit is at distance 0 and not a miss.
  RaycastHit2D hit = Physics2D::Raycast({4, 0.99f}, {0, -1}, 0.2f, 1);
  ASSERT_TRUE(hit);
  EXPECT_FLOAT_EQ(hit.distance, 0);
  hit = Physics2D::Raycast({4, 1.1f}, {0, -1}, 0.2f, 1);
  ASSERT_TRUE(hit);
  EXPECT_NEAR(hit.distance, 0.1f, 1e-4f);
  EXPECT_NEAR(hit.normal.y, 1, 1e-5f);
  // From 1.3 a length of 0.2 ends at 1.1, still above the floor.
  EXPECT_FALSE(Physics2D::Raycast({4, 1.3f}, {0, -1}, 0.2f, 1));
  EXPECT_NE(Physics2D::OverlapPoint({10, 0.5f}), nullptr);  // deep inside the outline
  EXPECT_EQ(Physics2D::OverlapPoint({10, 1.5f}), nullptr);
  // This small box touches no edge of the merged outline, so the inside of the ground has to count
  // as solid, not just its border.
  EXPECT_NE(Physics2D::OverlapBox({10, 0.5f}, {0.2f, 0.2f}, 0), nullptr);
}

}  // namespace
}  // namespace halvik::test

namespace halvik::test {
namespace {

// Tile 0 is solid; tile 1 is a half-height ledge drawn in Tiled's collision editor; tile 2
// does not collide.
const char* kShapes = R"(<?xml version="1.0" encoding="UTF-8"?>
<map version="1.8" orientation="orthogonal" width="3" height="1" tilewidth="16" tileheight="16" infinite="0">
 <tileset firstgid="1" name="t" tilewidth="16" tileheight="16" tilecount="3" columns="3">
  <image source="../tiles/t.png" width="48" height="16"/>
  <tile id="1"><objectgroup><object id="1" x="0" y="8" width="16" height="8"/></objectgroup></tile>
  <tile id="2"><properties><property name="colliderType" value="None"/></properties></tile>
 </tileset>
 <layer id="1" name="L" width="3" height="1"><data encoding="csv">1,2,3</data></layer>
</map>)";

// Gids 1, 2 and 3 stand for tile ids 0, 1 and 2, since firstgid is 1. The ledge's rectangle starts
// 8 pixels down a 16-pixel tile with y pointing down, so it fills the cell from y 0 to 0.5.
TEST_F(TilemapTest, TileShapesAndColliderTypes) {
  Entity* e = Engine::CreateEntity("L");
  e->AddComponent<Tilemap>()->map = ParseTileMap(kShapes, "scenes/Shapes.tmx");
  e->AddComponent<TilemapCollider2D>();
  // Drops a ray at x and gives the height it hits; -1 marks a miss, as it lies below the whole
  // map.
  auto top = [](float x) {
    RaycastHit2D h = Physics2D::Raycast({x, 5}, {0, -1}, 10);
    return h ? h.point.y : -1.0f;
  };
  EXPECT_NEAR(top(0.5f), 1, 1e-4f);
  EXPECT_NEAR(top(1.5f), 0.5f, 1e-4f);  // the lower half of the cell
  EXPECT_FLOAT_EQ(top(2.5f), -1);      // no collider
  // A body on the ledge rests at its height.
  Entity* crate = Box("crate", {1.5f, 2}, {0.5f, 0.5f}, true);
  Steps(100);
  // The ledge's 0.5 plus half the crate's height of 0.5.
  EXPECT_NEAR(crate->transform().position().y, 0.75f, 0.03f);
}

}  // namespace
}  // namespace halvik::test

namespace halvik::test {
namespace {

TEST_F(TilemapTest, HeroAndEnemyGroundRaysFindTheTileFloor) {
  SceneManager::LoadSceneNow("PhysicsTest");
  int player = Layers::Index("Player"), enemy = Layers::Index("Enemy");
  // The hero's pivot is at its feet: the collider sits above the body's position.
  Entity* hero = Box("hero", {7, 3}, {0.8f, 1.6f}, true, player);
  // Half the height of 1.6, which puts the collider's underside exactly at the pivot.
  hero->GetComponent<BoxCollider2D>()->offset = {0, 0.8f};
  Body(hero)->SetFreezeRotation(true);
  Body(hero)->SetGravityScale(6);
  Entity* slime = Box("slime", {9, 3}, {1, 0.6f}, true, enemy);
  auto grounded = [&] {
    Vec2 p = Body(hero)->position();
    // The ray starts at the feet and reaches 0.2 down. The hero's own layer is left off the mask
    // so the ray cannot report the hero itself.
    return bool(Physics2D::Raycast(p, {0, -1}, 0.2f, Layers::Mask({"Default", "Enemy"})));
  };
  auto slimeGrounded = [&] {
    Bounds b = slime->GetComponent<BoxCollider2D>()->bounds();
    // Starts at the slime's centre, so 0.5 of the height is used up inside its own box. At height
    // 0.6 the ray is 0.36 long and looks 0.06 below the underside.
    return bool(Physics2D::Raycast({b.center.x, b.center.y}, {0, -1}, 0.6f * b.size().y, Layers::Mask({"Default"})));
  };
  EXPECT_FALSE(grounded());
  EXPECT_FALSE(slimeGrounded());
  Steps(60);
  EXPECT_TRUE(grounded());
  EXPECT_TRUE(slimeGrounded());
  // A jump: up and off the ground, back down again.
  Body(hero)->SetVelocity({0, 0});
  Body(hero)->AddForce({0, 1800});
  // Three steps must lift the feet more than the ray's 0.2 above the floor.
  Steps(3);
  EXPECT_FALSE(grounded());
  Steps(120);
  EXPECT_TRUE(grounded());
}

}  // namespace
}  // namespace halvik::test

namespace halvik::test {
namespace {

TEST_F(TilemapTest, PointInsideTilesByCell) {
  Entity* e = Engine::CreateEntity("L");
  e->transform().SetPosition({10, 20, 0});  // a layer placed away from the origin
  e->AddComponent<Tilemap>()->map = ParseTileMap(kShapes, "scenes/Shapes.tmx");
  auto* col = e->AddComponent<TilemapCollider2D>();
  struct Case {
    Vec2 p;
    bool inside;
  };
  // Points are in world space and the layer sits at (10, 20), so {11.5, 20.4} is (1.5, 0.4) in the
  // map, inside the half-height ledge, while 20.6 is above it. The last three miss on the tile
  // without a collider, left of the map and above it.
  for (Case c : {Case{{10.5f, 20.9f}, true}, Case{{11.5f, 20.4f}, true}, Case{{11.5f, 20.6f}, false}, Case{{12.5f, 20.5f}, false},
                 Case{{9.9f, 20.5f}, false}, Case{{10.5f, 21.1f}, false}})
    EXPECT_EQ(col->OverlapPoint(c.p), c.inside) << c.p.x << "," << c.p.y;
  // The world query must find the same collider as the direct test, without a step in between.
  EXPECT_EQ(Physics2D::OverlapPoint({10.5f, 20.5f}), col);
}

}  // namespace
}  // namespace halvik::test
