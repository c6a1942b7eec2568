#include "player/CameraMovement.h"

#include "events/DialogueHandler.h"
#include "events/DialogueTeleportActor.h"
#include "events/Speakers.h"
#include "platform/core/ResetHooks.h"
#include "platform/core/Time.h"
#include "platform/scene/Engine.h"
#include "platform/scene/FieldTable.h"
#include "platform/scene/SceneManager.h"
#include "player/TileBounds.h"
#include "state/GameDataHolder.h"

#include <glm/geometric.hpp>

namespace halvik {

Vec3 CameraMovement::targetPos{0, 0, 0};
bool CameraMovement::isWorldMap = false;

namespace {
const bool registered = RegisterReset([] {
  CameraMovement::targetPos = Vec3(0);
  CameraMovement::isWorldMap = false;
});
}  // namespace

void CameraMovement::Fields(FieldTable<CameraMovement>& t) {
  t.Add("player", &CameraMovement::player);              // entity, default tagged "Player"
  t.Add("cam", &CameraMovement::cam);                    // Camera, default own
  t.Add("firstRun", &CameraMovement::firstRun);          // seconds, default 0.15
  t.Add("nessaSprite", &CameraMovement::nessaSprite);    // entity, default player child "Nessa"
  t.Add("corwinSprite", &CameraMovement::corwinSprite);  // entity, default player child "Corwin"
}

void CameraMovement::OnEnable() {
  if (!sceneListener_)
    sceneListener_ = SceneManager::OnActiveSceneChanged(
        [this](const std::string& a, const std::string& b) { SceneChanged(a, b); }, this);
  CheckIsWorldMap();
  UpdateSpriteActive();
}

void CameraMovement::OnDestroy() {
  if (sceneListener_) SceneManager::RemoveListener(sceneListener_);
  sceneListener_ = 0;
}

void CameraMovement::SceneChanged(const std::string&, const std::string&) {
  framing_ = false;
  CheckIsWorldMap();
  firstRun = 0.35f;
  UpdateSpriteActive();
}

bool CameraMovement::IsWorldMap(std::string_view scene, bool worldMapProperty) {
  return scene == "WorldMap" || worldMapProperty;
}

void CameraMovement::CheckIsWorldMap() {
  isWorldMap = IsWorldMap(SceneManager::ActiveSceneName(), SceneManager::ActiveSceneFlag("worldMap"));
}

void CameraMovement::UpdateSpriteActive() {
  Entity* hero = player.get();
  if (!hero) hero = Engine::FindWithTag("Player");
  if (hero) {
    if (!nessaSprite) nessaSprite = hero->Find("Nessa");
    if (!corwinSprite) corwinSprite = hero->Find("Corwin");
  }
  const GameData& record = GameDataHolder::instance;
  const std::string& scene = SceneManager::ActiveSceneName();
  auto show = [](const Ref<Entity>& e, bool on) {
    if (e) e->SetActive(on);
  };
  // The hero who follows stands beside the one in play.
  auto place = [](const Ref<Entity>& e, float x) {
    if (e) e->transform().localPosition.x = x;
  };
  switch (record.currentHero) {
    case 0:
      show(nessaSprite, true);
      show(corwinSprite, false);
      place(nessaSprite, 0);
      break;
    case 1:
      show(nessaSprite, false);
      show(corwinSprite, true);
      place(corwinSprite, 0);
      break;
    case 2:
      show(nessaSprite, true);
      show(corwinSprite, record.corwinStats.currentScene == scene);
      place(nessaSprite, 0);
      place(corwinSprite, FOLLOWER_OFFSET);
      break;
    case 3:
      show(nessaSprite, record.nessaStats.currentScene == scene);
      show(corwinSprite, true);
      place(nessaSprite, FOLLOWER_OFFSET);
      place(corwinSprite, 0);
      break;
    default: break;
  }
}

void CameraMovement::Update() {
  if (!cam) cam = GetComponent<Camera>();
  if (!player) {
    player = Engine::FindWithTag("Player");
    // The player may be made after the camera: show the right hero once it is there.
    if (player && (!nessaSprite || !corwinSprite)) UpdateSpriteActive();
  }
  Entity* hero = player.get();
  if (!hero) return;
  if (!hero->activeSelf()) {
    player = nullptr;
    return;
  }
  if (isWorldMap)
    CameraWMap();
  else
    CameraSideScroller();
}

void CameraMovement::CameraWMap() {
  const Vec3 hero = player->transform().position();
  transform().SetPosition(Vec3(hero.x, hero.y - WORLD_MAP_BEHIND, CAMERA_Z));
  transform().SetEulerAngles(Vec3(WORLD_MAP_TILT, 0, 0));
}

void CameraMovement::CameraSideScroller() {
  const Vec2 half = cam ? cam->VisibleHalfSize(-CAMERA_Z) : Vec2(10, 5.625f);
  transform().SetEulerAngles(Vec3(0, 0, 0));
  const Vec3 hero = player->transform().position();
  targetPos = ClampToBounds(Vec3(hero.x, hero.y, CAMERA_Z), half);

  if (firstRun >= 0) {
    transform().SetPosition(targetPos);
    firstRun -= Time::deltaTime;
    return;
  }
  if (DialogueHandler::IS_RUNNING) {
    // Events aim the camera themselves; only a teleport's new area snaps it to the hero, and
    // a line of dialogue pans it to its cast.
    if (DialogueTeleportActor::IsTeleporting) {
      framing_ = false;
      transform().SetPosition(targetPos);
    } else if (framing_) {
      const Vec3 from = transform().position();
      const Vec3 to = framingTarget_ - from;
      const float dist = glm::length(to), step = FRAME_SPEED * Time::unscaledDeltaTime;
      transform().SetPosition(dist <= step ? framingTarget_ : from + to * (step / dist));
    }
    return;
  }
  framing_ = false;
  const Vec3 from = transform().position();
  const Vec3 to = targetPos - from;
  const float dist = glm::length(to);
  const float step = MOVE_SPEED * Time::deltaTime;
  transform().SetPosition(dist <= step ? targetPos : from + to * (step / dist));
}

// Keeps p.z: the half size is the view's at that distance.
Vec3 CameraMovement::ClampToBounds(Vec3 p, Vec2 half) {
  const float w = half.x, h = half.y;
  // Each test sees the value before its own correction: an area narrower than the view ends
  // up on its right edge, one lower than the view on its bottom edge.
  if (p.x - w < TileBounds::topLeft.x) p.x = TileBounds::topLeft.x + w;
  if (p.x + w > TileBounds::bottomRight.x) p.x = TileBounds::bottomRight.x - w;
  if (p.y + h > TileBounds::topLeft.y) p.y = TileBounds::topLeft.y - h;
  if (p.y - h < TileBounds::bottomRight.y) p.y = TileBounds::bottomRight.y + h;
  return p;
}

void CameraMovement::FrameSpeakers() {
  auto* runner = Engine::FindObjectOfType<DialogueHandler>();
  if (!cam) cam = GetComponent<Camera>();
  if (!runner || !cam) return;
  std::vector<Entity*> cast;
  for (const Ref<Entity>& e : runner->onStage)
    if (e) cast.push_back(e.get());
  const Vec3 now = transform().position();
  Vec3 target = framing_ ? framingTarget_ : now;  // where the camera is bound for
  if (!isWorldMap && !cast.empty()) {
    Vec3 lo(0), hi(0), speakerLo(0), speakerHi(0);
    bool any = false, inView = true;
    const Vec2 seen = cam->VisibleHalfSize(-target.z);
    for (Entity* e : cast) {
      Vec3 a, b;
      if (!speakers::WorldBounds(*e, a, b)) continue;
      if (!any) speakerLo = a, speakerHi = b;
      lo = any ? glm::min(lo, a) : a;
      hi = any ? glm::max(hi, b) : b;
      any = true;
      inView = inView && a.x >= target.x - seen.x + FRAME_MARGIN && b.x <= target.x + seen.x - FRAME_MARGIN &&
               a.y >= target.y - seen.y && b.y <= target.y + seen.y;
    }
    if (any && !inView) {
      // Both at the usual distance when they fit side by side; else drawn back as far as it
      // takes, within reason; else the one who speaks.
      const float unitHalf = cam->VisibleHalfSize(1).x;
      const float need = (hi.x - lo.x) * 0.5f + FRAME_MARGIN;
      float distance = -CAMERA_Z;
      Vec3 centre = (lo + hi) * 0.5f;
      if (need > unitHalf * distance) {
        if (need <= unitHalf * FRAME_FARTHEST) distance = need / unitHalf;
        else centre = (speakerLo + speakerHi) * 0.5f;
      }
      target = ClampToBounds(Vec3(centre.x, centre.y, -distance), cam->VisibleHalfSize(distance));
      framingTarget_ = target;
      framing_ = true;
    }
  }
  // Where they will show, seen from where the camera is bound for.
  transform().SetPosition(target);
  std::vector<UIRect> rects;
  for (Entity* e : cast) rects.push_back(speakers::ScreenRect(*e, *cam));
  transform().SetPosition(now);
  runner->PlaceMessageBox(rects);
}

bool CameraMovement::HandleMessage(std::string_view name, const MessageArg& arg) {
  static const MessageTable<CameraMovement> table{{"FrameSpeakers", &CameraMovement::FrameSpeakers}};
  return table.Call(*this, name, arg) || Component::HandleMessage(name, arg);
}

}  // namespace halvik
