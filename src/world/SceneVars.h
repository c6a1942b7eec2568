#pragma once
// The area settings: one per playable area, set from the map's "SceneVars.field" properties.
// On its first start it makes the persistent root when there is none, publishes the area's
// key counter and no-weapons rule, plays the area's music, hands the opening event to the
// runner once no event runs, and makes the area's enemy pools ("Enemy0", "Enemy1", ...).
//
// Data fields:
//   "boilerplateConstant"   prefab: the persistent root, made when the scene has no BoilerRoot
//   "noWeapons"             bool, default false: hand items do nothing in this area
//   "sceneMusic"            sound path ("Audio/Music_Village"); none keeps the music that plays
//   "dialogueOnMain"        event file ("events/Intro"): opening event for either hero
//   "dialogueOnMainCorwin"  event file: used instead when the hero is Corwin
//   "dialogueOnMainNessa"   event file: used instead when the hero is Nessa
//   "keyNameVar"            string, default "": story variable counting the area's keys
//   "enemyPoolPrefabs"      list of prefabs: one pool of 20 per entry
//
// Keep the class-wide fields inline in this header: the player library reads them without
// linking the world library (which links the player library).
#include "state/PlayFlags.h"
#include "events/TextAsset.h"
#include "platform/audio/AudioClip.h"
#include "platform/core/ResetHooks.h"
#include "platform/scene/Component.h"
#include "platform/scene/Prefabs.h"

#include <string>
#include <vector>

namespace halvik {

class PlayMusic;

class SceneVars : public Component {
 public:
  static constexpr int ENEMY_POOL_SIZE = 20;

  static void Fields(FieldTable<SceneVars>& t);

  PrefabRef boilerplateConstant;
  bool noWeapons = false;
  AudioClipPtr sceneMusic;
  TextAsset dialogueOnMain;
  TextAsset dialogueOnMainCorwin;
  TextAsset dialogueOnMainNessa;
  std::string keyNameVar;
  // Index of the area's key counter in the record's gameVars, or -1 when it has none.
  static inline int keyVarID = -1;
  // The area's current number of keys, refreshed every frame.
  static inline int keyCount = 0;
  // The current area forbids hand items.
  static inline bool& NoWeapons = flags::noWeapons;
  std::vector<PrefabRef> enemyPoolPrefabs;

  // Plays `clip` on the main camera's music player, or the area's own music without one.
  void PlayMusic(AudioClipPtr clip);
  // The opening event: waits while another event runs, then starts the hero's file.
  Routine StartDialogue();
  // The opening event for the hero who plays now; null when the area has none for them.
  const TextAsset* OpeningEventFor(bool corwin) const;
  // Whether the area opens with an event for the hero who plays now.
  bool HasOpeningEvent() const;

  // The area settings of the scene, or null.
  static SceneVars* Find();
  // The music player on the main camera's entity, or null.
  static halvik::PlayMusic* MainCameraMusic();

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDisable() override;
  bool HandleMessage(std::string_view name, const MessageArg& arg) override;

 private:
  bool holdsOpening_ = false;  // this area raised DialogueHandler::OpeningPending
  void HoldOpening(bool hold);
};

inline const bool kSceneVarsResetRegistered = RegisterReset([] {
  SceneVars::keyVarID = -1;
  SceneVars::keyCount = 0;
  SceneVars::NoWeapons = false;
});

}  // namespace halvik
