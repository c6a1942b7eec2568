#pragma once
// The hero in the player's hands. On every physics tick it walks the hero on the world map or
// runs the side-view walk and jump, then the attack step of the two hands; every frame it
// watches the pause input. It also pays experience, handles death and changes chapters.
// Sits on the player entity (tag "Player") next to PlayerHealth, a Rigidbody2D, the two
// colliders, and the heroes' sprites with their animators.
//
// Sections: fields | lifecycle | side view | hands | experience, death, chapters | world map;
// each job has its file: PlayerMovement.cpp (lifecycle, side view), PlayerMovementHands.cpp,
// PlayerMovementProgress.cpp (experience, death, chapters), PlayerMovementWorldMap.cpp.
//
// Data fields:
//   "boss1BattleClip"     sound path: boss music started by SetScreenLocked(2)
//   "damageTextPrefab"    prefab of the floating text, pool "DMG" (20); none: no numbers
//   "levelUpPanel"        {"entity": path} the level-up panel, activated on a level-up
//   "deadPrefab"          prefab of the death effect, pool "Ded" (10)
//   "clankPrefab"         prefab of the spark and clank of a harmless hit, pool "Clank" (10)
//   "jumpFX"              sound path; none: silent jumps
//   "moveSpeedScale"      float, default 1: scales walking force and speed limit (water 0.5)
//   "colliderSideScroll"  {"entity": path} the side-view collider
//   "colliderWmap"        {"entity": path} the world-map collider
//   "rigid", "rend", "anim"  {"entity": path}; default: on this entity, else the active
//                         hero sprite below it (the renderer and animator of the hero shown)
//   "pauseMenu"           {"entity": path} the pause menu's entity, activated to pause
//   "tileref"             {"entity": path} the world map's terrain; default: tagged "Terrain"
#include "platform/anim/Animator.h"
#include "platform/audio/AudioClip.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/Component.h"
#include "platform/scene/FieldTypes.h"
#include "platform/scene/Prefabs.h"
#include "platform/scene/Tilemap.h"
#include "player/WorldMapTile.h"

#include <string>

namespace halvik {

class PlayerMovement : public Component {
 public:
  // --- fields
  AudioClipPtr boss1BattleClip;
  PrefabRef damageTextPrefab;
  PrefabRef clankPrefab;
  Ref<Entity> levelUpPanel;
  PrefabRef deadPrefab;
  AudioClipPtr jumpFX;

  static constexpr float MAX_MOVEMENT = 5.0f;   // walking force applies below this speed (x scale)
  static constexpr float MOVE_SPEED = 120.0f;   // walking force (x scale)
  static constexpr float JUMP_FORCE = 1800.0f;  // upward force of a jump, over one step
  static constexpr float WMAP_VELOCITY = 2.0f;  // world-map walking speed, units per second
  float moveSpeedScale = 1;
  static constexpr float STEPS_TO_ENCOUNTER = 8.0f;  // world-map units between encounters

  static constexpr float GRAVITY_SIDE = 6.0f;       // gravity scale in side view
  static constexpr float GROUND_RAY = 0.2f;         // units below the body's position
  static constexpr float DEAD_ZONE = 0.6f;          // stick travel that still walks nowhere
  static constexpr float JUMP_COOLDOWN = 0.1f;      // seconds
  static constexpr float ATTACK_WAIT = 0.6f;        // seconds between uses, both hands
  static constexpr float PAUSED_TIME_SCALE = 1.0f / 360.0f;

  Ref<Collider2D> colliderSideScroll;
  Ref<Collider2D> colliderWmap;
  Ref<Rigidbody2D> rigid;
  Ref<SpriteRenderer> rend;
  Ref<Animator> anim;
  Ref<Entity> pauseMenu;

  // The screen is locked (boss fights): door and teleport exits ignore the hero.
  static bool LockScreen;
  bool firstPause = true;
  int selectedItemID = -1;
  float attackHeldDown = 0;
  // Terrain under the hero at the last encounter.
  static WorldMapTile::TERRAIN_TYPE CurrentTerrain;
  Ref<Tilemap> tileref;
  float encounterSteps = 0;
  Vec2 lastPos{0, 0};
  float healStep = 0;
  float jumpTimer = 0;
  bool endJump = false;

  static void Fields(FieldTable<PlayerMovement>& t);

  // --- lifecycle
  void OnEnable() override;
  void OnDestroy() override;
  void SceneChanged(const std::string& s1, const std::string& s2);
  void Update() override;
  void FixedUpdate() override;
  bool HandleMessage(std::string_view name, const MessageArg& arg) override;

  // --- side view
  void TogglePause();
  void MovementSide();
  // i > 0 locks the screen (2 also starts the boss music), 0 unlocks, below 0 nothing.
  void SetScreenLocked(int i);

  // --- hands
  void InitPoolForWeapons();
  // The item character in that hand ("0" for empty); sets selectedItemID to its slot.
  std::string GetItemStr(int handID);
  void Attacks();
  void AttackID(int handID);
  // "Items/Item" + c for upper-case letters, else "LowerItems/Item" + c.
  static std::string ItemTemplatePath(const std::string& itemStr);

  // --- experience, death, chapters
  void AddXP(int xp, int goldOnDeath);
  void OnDeath();
  Routine ReturnToTitle();
  void Chapter2();
  void Chapter3();
  void Chapter4();
  void Chapter5();
  Routine RoutineNewChapter(int heroID, std::string sceneName, Vec3 position);

  // --- world map
  void MovementWMap();
  void ToBattle();
  // The battle area for a terrain; "" for none (water, snowy forest).
  static std::string BattleSceneFor(WorldMapTile::TERRAIN_TYPE terrain);

  // The renderer and animator of the hero shown (fetched when missing or switched off).
  SpriteRenderer* Rend();
  Animator* Anim();
  Rigidbody2D* Rigid();

 private:
  void FetchParts();
  Entity* LeadingSprite();
  int sceneListener_ = 0;
  bool returningToTitle_ = false;
};

}  // namespace halvik
