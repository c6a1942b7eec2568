// Every event the story plays, played in its own area with the hero where the event starts:
// while each line is shown, the one who speaks and whoever is addressed are on screen and not
// under the dialogue box.
#include "enemies/FlameEnemy.h"
#include "events/DialogueChoice.h"
#include "events/DialogueHandler.h"
#include "events/DialogueIfThen.h"
#include "events/DialogueString.h"
#include "events/DialogueTeleportActor.h"
#include "events/EventFile.h"
#include "events/Speakers.h"
#include "game/Registry.h"
#include "platform/core/Resources.h"
#include "platform/input/Input.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/Camera.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Layers.h"
#include "platform/scene/Prefabs.h"
#include "platform/scene/SceneManager.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "state/GameDataHolder.h"
#include "state/VarsDB.h"
#include "StoryAreas.h"
#include "world/NPC.h"
#include "world/ReturnToWorldMap.h"
#include "world/SceneVars.h"
#include "world/TeleportRegion.h"

#include <fmt/format.h>

#include <map>
#include <set>

namespace halvik::test {
namespace {

// An event as the story plays it: where, by whom, with the hero standing where.
struct Staged {
  std::string area;
  int hero = 0;
  std::string file;  // "events/NAME"
  bool opening = false;
  std::vector<Vec2> standAt;  // the hero's places: arrivals for an opening, beside the one who starts it
};

// Where the test touches the screen to move dialogue on: the middle, clear of every button.
constexpr glm::vec2 kTouch{640, 360};

std::string Where(const TextAsset& t) {
  std::string n = t.name;
  if (n.rfind("assets/", 0) == 0) n = n.substr(7);
  if (n.size() > 4 && n.substr(n.size() - 4) == ".xml") n.resize(n.size() - 4);
  return n;
}

class SpeakersInViewTest : public StoryAreaTest {
 protected:
  // One pass over the areas: each event with where it is started, and every arrival point.
  static std::vector<Staged> StoryEvents() {
    std::vector<Staged> found;
    std::map<std::string, std::vector<Vec2>> arrivals;
    for (const auto& [area, heroes] : kAreas)
      for (int hero : heroes) {
        Begin(area, hero, {});
        if (auto* s = SceneVars::Find())
          if (const TextAsset* opening = s->OpeningEventFor(hero == 1))
            found.push_back({area, hero, Where(*opening), true, {}});
        for (auto* npc : Engine::FindObjectsOfType<NPC>()) {
          const TextAsset& own = hero == 1 ? npc->corwinDialogue : npc->nessaDialogue;
          const TextAsset& file = own ? own : npc->dialogue;
          const Vec3 p = npc->transform().position();
          if (file) found.push_back({area, hero, Where(file), false, {{p.x - 1.2f, p.y}, {p.x + 1.2f, p.y}}});
        }
        for (auto* flame : Engine::FindObjectsOfType<FlameEnemy>()) {
          const Vec3 p = flame->transform().position();
          if (flame->onStoryComplete) found.push_back({area, hero, Where(flame->onStoryComplete), false, {{p.x - 1.5f, p.y}}});
        }
        for (auto* exit : Engine::FindObjectsOfType<TeleportRegion>())
          if (exit->myevent)
            arrivals[exit->myevent->sceneToMoveTo].push_back({exit->myevent->positionToMoveTo.x, exit->myevent->positionToMoveTo.y});
        for (auto* back : Engine::FindObjectsOfType<ReturnToWorldMap>())
          arrivals["WorldMap"].push_back({back->position.x, back->position.y});
      }
    // Each event once per hero and area; an opening from each way in.
    std::vector<Staged> unique;
    std::set<std::string> seen;
    for (Staged& s : found) {
      if (!seen.insert(fmt::format("{}|{}|{}", s.area, s.hero, s.file)).second) continue;
      if (s.opening) s.standAt = arrivals[s.area];
      if (s.standAt.empty()) s.standAt.push_back({2, 2});
      unique.push_back(s);
    }
    return unique;
  }

  // The story values an event branches on, each tried around the values it is compared with.
  static std::vector<std::map<std::string, int>> Branches(const std::string& file) {
    std::vector<std::map<std::string, int>> out{{}};
    std::map<std::string, int> all;  // every one at the value it is compared with
    const auto holder = EventFile::Read(TextAsset::Load(file).text, file);
    for (const auto& item : holder.items)
      if (auto* test = dynamic_cast<DialogueIfThen*>(item.get()); test && VarsDB::instance.GetVarID(test->compareLeft) >= 0) {
        const int value = int(std::stof(test->compareRight));
        all.emplace(test->compareLeft, value);
        for (int v : {value - 1, value, value + 1})
          if (v >= 0) out.push_back({{test->compareLeft, v}});
      }
    if (all.size() > 1) out.push_back(all);
    return out;
  }
};

TEST_F(SpeakersInViewTest, EverySpeakerOfTheStoryIsInViewAndClearOfTheDialogueBox) {
  const std::vector<Staged> events = StoryEvents();
  ASSERT_GT(events.size(), 30u) << "the story's events were not found";
  std::set<std::string> linesShown;
  int checked = 0;
  for (const Staged& ev : events)
    for (const auto& vars : Branches(ev.file))
      for (Vec2 at : ev.standAt) {
        std::string what = fmt::format("{} in {} ({}), hero at {:.1f},{:.1f}", ev.file, ev.area,
                                       ev.hero ? "Corwin" : "Nessa", at.x, at.y);
        for (const auto& [name, value] : vars) what += fmt::format(", {} = {}", name, value);
        SCOPED_TRACE(what);
        Begin(ev.area, ev.hero, vars);
        auto* settings = SceneVars::Find();
        if (!ev.opening && settings) {  // another event's area, entered without its opening
          settings->dialogueOnMain = settings->dialogueOnMainCorwin = settings->dialogueOnMainNessa = TextAsset{};
        }
        Step();
        Place(at);
        auto* runner = Engine::FindObjectOfType<DialogueHandler>();
        ASSERT_NE(runner, nullptr);
        if (!ev.opening) {
          Step(30);
          // A place on a way out takes the hero away, not to a talk: let the way out finish.
          if (DialogueTeleportActor::IsTeleporting) {
            for (int i = 0; i < 60 * 600 && DialogueTeleportActor::IsTeleporting; ++i) Step();
            continue;
          }
          runner->StartEvent(TextAsset::Load(ev.file));
        }
        int lineAt = -1, settled = 0;
        bool lineChecked = false;
        Vec3 lastCamera(0);
        bool started = false, ended = false;
        for (int frame = 0; frame < 60 * 90; ++frame) {
          Step();
          started = started || DialogueHandler::IS_RUNNING;
          if (started && !DialogueHandler::IS_RUNNING) {
            ended = true;
            break;
          }
          if (!DialogueHandler::IS_RUNNING || !runner->currentDialogue) continue;
          const int id = runner->CurrentID();
          if (id < 0 || size_t(id) >= runner->currentDialogue->items.size()) continue;
          auto* item = runner->currentDialogue->items[size_t(id)].get();
          if (dynamic_cast<DialogueChoice*>(item) && DialogueChoice::SELECTED_CHOICE == -1) {
            runner->SetChoice(0);
            continue;
          }
          auto* line = dynamic_cast<DialogueString*>(item);
          if (!line || line->completed) continue;
          // A touch held from the line's start shows it whole; let go once it shows (and the
          // camera has panned), then a new touch moves on.
          if (lineAt != id) {
            lineAt = id;
            settled = 0;
            lineChecked = false;
            Input::ScriptPointer(true, kTouch);
            continue;
          }
          if (lineChecked) {
            Input::ScriptPointer(true, kTouch);
            continue;
          }
          Camera* camera = Camera::main();
          ASSERT_NE(camera, nullptr);
          const Vec3 c = camera->transform().position();
          settled = glm::length(c - lastCamera) < 1e-4f ? settled + 1 : 0;
          lastCamera = c;
          if (runner->MessageText() != line->ComposeText() || settled < 20) continue;  // slid in, panned
          Input::ScriptPointer(false, kTouch);

          const UIRect box = runner->messageBoxContainer->GetComponent<RectTransform>()->ScreenRect();
          const UIRect screen{{0, 0}, {float(camera->pixelWidth()), float(camera->pixelHeight())}};
          const auto cast = speakers::Cast(runner->currentDialogue.get(), line->characterName);
          for (Entity* who : cast) {
            const UIRect r = speakers::ScreenRect(*who, *camera);
            if (r.Empty()) continue;
            // The one who speaks and whoever is addressed are both in view.
            EXPECT_TRUE(r.min.x >= screen.min.x - 1 && r.max.x <= screen.max.x + 1 && r.min.y >= screen.min.y - 1 &&
                        r.max.y <= screen.max.y + 1)
                << "line " << id << " (" << line->characterName << "): " << who->name << " is off screen";
            EXPECT_TRUE(r.Intersect(box).Empty())
                << "line " << id << " (" << line->characterName << "): " << who->name << " is under the dialogue box";
          }
          linesShown.insert(fmt::format("{}:{}", ev.file, id));
          ++checked;
          lineChecked = true;
        }
        Input::ScriptPointer(false, kTouch);
        EXPECT_TRUE(ended)
            << "the event did not end; it holds at line " << runner->CurrentID() << ": "
            << (runner->currentDialogue && runner->CurrentID() >= 0 &&
                        size_t(runner->CurrentID()) < runner->currentDialogue->items.size()
                    ? runner->currentDialogue->items[size_t(runner->CurrentID())]->ToString()
                    : std::string("?"));
      }
  // Every line of every event was shown at least once.
  for (const Staged& ev : events) {
    const auto holder = EventFile::Read(TextAsset::Load(ev.file).text, ev.file);
    for (size_t i = 0; i < holder.items.size(); ++i)
      if (dynamic_cast<DialogueString*>(holder.items[i].get())) {
        EXPECT_TRUE(linesShown.count(fmt::format("{}:{}", ev.file, i))) << ev.file << " line " << i << " never showed";
      }
  }
  EXPECT_GT(checked, 100);
}

}  // namespace
}  // namespace halvik::test
