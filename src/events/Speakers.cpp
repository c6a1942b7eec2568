/*
 * Finds the entities that take part in a line and the space their sprites cover. Cast cleans the
 * name with NameOf, looks up the speaker with Find and the player's figure with Hero, and scans
 * the event's other lines when the hero speaks. Nothing is cached here: the current hero, the
 * tagged player and the actors are looked up on each call, so answers follow the scene as it
 * stands.
 */
#include "events/Speakers.h"

#include "events/Actor.h"
#include "events/DialogueHolder.h"
#include "events/DialogueString.h"
#include "platform/render/Camera.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/Engine.h"
#include "state/GameDataHolder.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace halvik::speakers {
namespace {
// Heroes 0 and 2 mean Nessa and any other number Corwin. Hero and Find both rely on this, so they
// agree on who plays.
bool NessaPlays() {
  const int h = GameDataHolder::instance.currentHero;
  return h == 0 || h == 2;
}

// While any is false, min and max hold nothing usable, so the first sprite sets them and later
// ones widen them. An inactive entity cuts off its whole subtree, but one without a sprite still
// passes the search on to its children.
void CollectBounds(const Entity& e, Vec3& min, Vec3& max, bool& any) {
  if (!e.activeInHierarchy()) return;
  if (auto* sr = e.GetComponent<SpriteRenderer>(); sr && sr->enabled() && sr->sprite) {
    Vec3 a, b;
    sr->WorldBounds(a, b);
    min = any ? glm::min(min, a) : a;
    max = any ? glm::max(max, b) : b;
    any = true;
  }
  for (Entity* child : e.children()) CollectBounds(*child, min, max, any);
}
}  // namespace

std::string NameOf(std::string_view s) {
  std::string out;
  for (size_t i = 0; i < s.size();) {
    if (s.substr(i, 3) == "\\c[") {
      size_t close = s.find(']', i);
      // In "\c[2]Tazor" the bracket closes at index 4 and reading resumes at 5. A code or tag that
      // is never closed is kept as ordinary text.
      if (close != std::string_view::npos) {
        i = close + 1;
        continue;
      }
    }
    if (s[i] == '<') {
      size_t close = s.find('>', i);
      if (close != std::string_view::npos) {
        i = close + 1;
        continue;
      }
    }
    out += s[i++];
  }
  const size_t first = out.find_first_not_of(" \t\n");
  if (first == std::string::npos) return "";
  return out.substr(first, out.find_last_not_of(" \t\n") - first + 1);
}

Entity* Hero() { return Find(NessaPlays() ? "Nessa" : "Corwin"); }

Entity* Find(std::string_view name) {
  if (name.empty()) return nullptr;
  const bool nessa = name == "Nessa", corwin = name == "Corwin";
  if (nessa || corwin) {
    Entity* player = Engine::FindWithTag("Player");
    if (!player) return nullptr;
    // A figure that exists but is inactive gives null, with no fall back to the player.
    if (Entity* figure = player->Find(name)) return figure->activeInHierarchy() ? figure : nullptr;
    return nessa == NessaPlays() ? player : nullptr;
  }
  Actor* actor = Actor::Find(name);
  if (!actor || !actor->entity().activeInHierarchy()) return nullptr;
  return &actor->entity();
}

std::vector<Entity*> Cast(const DialogueHolder* event, std::string_view characterName) {
  std::vector<Entity*> cast;
  const std::string name = NameOf(characterName);
  Entity* hero = Hero();
  Entity* speaker = Find(name);
  if (speaker) cast.push_back(speaker);
  // Covers a narrator, where speaker is null, as well as any other character. The speaker, if
  // present, stays first in the list.
  if (hero && speaker != hero) {
    cast.push_back(hero);
    return cast;
  }
  if (!hero || !event) return cast;
  // The hero speaks: to the nearest of the others who speak in this event.
  Entity* nearest = nullptr;
  float best = std::numeric_limits<float>::max();
  const Vec3 at = hero->transform().position();
  for (const auto& item : event->items) {
    auto* line = dynamic_cast<const DialogueString*>(item.get());
    if (!line) continue;
    Entity* other = Find(NameOf(line->characterName));
    if (!other || other == hero || other == nearest) continue;
    const float d = glm::length(other->transform().position() - at);
    // On equal distance the one whose line comes earlier in the event is kept.
    if (d < best) {
      best = d;
      nearest = other;
    }
  }
  if (nearest) cast.push_back(nearest);
  return cast;
}

bool WorldBounds(const Entity& e, Vec3& min, Vec3& max) {
  bool any = false;
  CollectBounds(e, min, max, any);
  return any;
}

UIRect ScreenRect(const Entity& e, const Camera& camera) {
  Vec3 min, max;
  if (!WorldBounds(e, min, max)) return {};
  // Starts inside out, so the first projected corner sets both min and max.
  UIRect r{{std::numeric_limits<float>::max(), std::numeric_limits<float>::max()},
           {std::numeric_limits<float>::lowest(), std::numeric_limits<float>::lowest()}};
  for (float x : {min.x, max.x})
    for (float y : {min.y, max.y}) {
      // Four corners are projected at the middle depth: a box from z 2 to z 4 is measured at z 3.
      const Vec3 s = camera.WorldToScreenPoint(Vec3(x, y, (min.z + max.z) * 0.5f));
      r.min = glm::min(r.min, Vec2(s.x, s.y));
      r.max = glm::max(r.max, Vec2(s.x, s.y));
    }
  return r;
}

}  // namespace halvik::speakers
