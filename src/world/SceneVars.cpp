#include "world/SceneVars.h"

#include "events/DialogueHandler.h"
#include "events/WaitForSecondsNoTimeScale.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/render/Camera.h"
#include "platform/scene/Engine.h"
#include "platform/scene/FieldTable.h"
#include "player/GameObjectPool.h"
#include "state/GameDataHolder.h"
#include "state/VarsDB.h"
#include "world/BoilerRoot.h"
#include "world/PlayMusic.h"

#include <fmt/format.h>

namespace halvik {

namespace {
bool CurrentHeroIsCorwin() {
  const int h = GameDataHolder::instance.currentHero;
  return !(h == 0 || h == 2);
}

int KeyCounterValue() {
  if (SceneVars::keyVarID < 0 || SceneVars::keyVarID >= GameData::VAR_COUNT) return 0;
  return GameDataHolder::instance.gameVars[size_t(SceneVars::keyVarID)];
}
}  // namespace

void SceneVars::Fields(FieldTable<SceneVars>& t) {
  t.Add("boilerplateConstant", &SceneVars::boilerplateConstant);    // prefab, default none
  t.Add("noWeapons", &SceneVars::noWeapons);                        // bool, default false
  t.Add("sceneMusic", &SceneVars::sceneMusic);                      // sound path, default none
  t.Add("dialogueOnMain", &SceneVars::dialogueOnMain);              // event file, default none
  t.Add("dialogueOnMainCorwin", &SceneVars::dialogueOnMainCorwin);  // event file, default none
  t.Add("dialogueOnMainNessa", &SceneVars::dialogueOnMainNessa);    // event file, default none
  t.Add("keyNameVar", &SceneVars::keyNameVar);                      // story variable name, default ""
  t.Add("enemyPoolPrefabs", &SceneVars::enemyPoolPrefabs);          // list of prefabs, default empty
}

SceneVars* SceneVars::Find() { return Engine::FindObjectOfType<SceneVars>(); }

halvik::PlayMusic* SceneVars::MainCameraMusic() {
  if (Camera* cam = Camera::main())
    if (auto* music = cam->entity().GetComponent<halvik::PlayMusic>()) return music;
  if (Entity* e = Engine::FindWithTag("MainCamera")) return e->GetComponent<halvik::PlayMusic>();
  return nullptr;
}

// A loaded area wakes its settings before its other entities, so the enemies placed in it see
// the promise of the opening event when they wake.
void SceneVars::Awake() { HoldOpening(HasOpeningEvent()); }

// An area unloaded (or switched off) before its opening event started holds nothing any more.
void SceneVars::OnDisable() { HoldOpening(false); }

void SceneVars::HoldOpening(bool hold) {
  if (hold == holdsOpening_) return;
  holdsOpening_ = hold;
  DialogueHandler::OpeningPending = hold;
}

bool SceneVars::HasOpeningEvent() const {
  const bool corwin = CurrentHeroIsCorwin();
  return dialogueOnMain || (!corwin && dialogueOnMainNessa) || (corwin && dialogueOnMainCorwin);
}

void SceneVars::Start() {
  // 1. The persistent root, made by the first area that finds none.
  if (!Engine::FindObjectOfType<BoilerRoot>(true)) {
    if (boilerplateConstant)
      boilerplateConstant.Instantiate(Vec3(0), Quat(1, 0, 0, 0));
    else
      Log::Warning("SceneVars: the scene has no persistent root and no boilerplateConstant to make one");
  }

  // 2. The key counter.
  keyVarID = -1;
  if (!keyNameVar.empty()) {
    keyVarID = VarsDB::instance.GetVarID(keyNameVar);
    if (keyVarID < 0) {
      Log::Warningf("SceneVars: keyNameVar \"{}\" names no story variable; the area has no keys", keyNameVar);
      keyCount = 0;
    } else {
      keyCount = KeyCounterValue();
    }
  }

  // 3.
  NoWeapons = noWeapons;

  // 4.
  if (sceneMusic) {
    if (auto* music = MainCameraMusic())
      music->PlaySong(sceneMusic);
    else
      Log::Warning("SceneVars: no PlayMusic on the main camera for the area's music");
  }

  // 5. The hero is read again when the routine picks the file.
  HoldOpening(HasOpeningEvent());
  if (holdsOpening_) StartRoutine(StartDialogue());

  // 6.
  for (size_t i = 0; i < enemyPoolPrefabs.size(); ++i)
    GameObjectPool::InitPoolItem(fmt::format("Enemy{}", i), enemyPoolPrefabs[i], ENEMY_POOL_SIZE);
}

const TextAsset* SceneVars::OpeningEventFor(bool corwin) const {
  const TextAsset& own = corwin ? dialogueOnMainCorwin : dialogueOnMainNessa;
  if (own) return &own;
  if (dialogueOnMain) return &dialogueOnMain;
  return nullptr;
}

Routine SceneVars::StartDialogue() {
  co_await WaitForSecondsNoTimeScale(Time::unscaledDeltaTime);
  while (DialogueHandler::IS_RUNNING) co_await WaitForSecondsNoTimeScale(Time::unscaledDeltaTime);
  // From here the runner's running flag holds the enemies, or nothing does.
  HoldOpening(false);
  const TextAsset* file = OpeningEventFor(CurrentHeroIsCorwin());
  if (!file) co_return;
  auto* runner = Engine::FindObjectOfType<DialogueHandler>();
  if (!runner) {
    Log::Error("SceneVars: no event runner in the scene for the opening event " + file->name);
    co_return;
  }
  try {
    runner->StartEvent(*file);
  } catch (const std::exception& e) {
    Log::Error(std::string("SceneVars: the opening event did not start: ") + e.what());
  }
}

void SceneVars::Update() { keyCount = KeyCounterValue(); }

void SceneVars::PlayMusic(AudioClipPtr clip) {
  if (!clip) clip = sceneMusic;
  if (!clip) return;
  if (auto* music = MainCameraMusic())
    music->PlaySong(clip);
  else
    Log::Warning("SceneVars: no PlayMusic on the main camera");
}

bool SceneVars::HandleMessage(std::string_view name, const MessageArg& arg) {
  static const MessageTable<SceneVars> table{{"PlayMusic", &SceneVars::PlayMusic}};
  return table.Call(*this, name, arg) || Component::HandleMessage(name, arg);
}

}  // namespace halvik
