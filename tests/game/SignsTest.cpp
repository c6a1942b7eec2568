// The story's signs: an arrow sign at a way out to the world map points out of the area, and a
// sign that names what lies east or west names exits that lie that way.
#include "StoryAreas.h"

#include "events/DialogueString.h"
#include "events/EventFile.h"
#include "events/Speakers.h"
#include "platform/render/SpriteRenderer.h"
#include "player/TileBounds.h"
#include "world/NPC.h"
#include "world/ReturnToWorldMap.h"
#include "world/TeleportRegion.h"

#include <algorithm>
#include <cctype>

namespace halvik::test {
namespace {

std::string Lower(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return char(std::tolower(c)); });
  return s;
}

// What the sign says after "East:" or "West:", up to the end of its sentence; "" without it.
std::string Heading(const std::string& text, const std::string& direction) {
  const size_t at = text.find(direction + ":");
  if (at == std::string::npos) return "";
  const size_t from = at + direction.size() + 1;
  return Lower(text.substr(from, text.find_first_of(".;\n", from) - from));
}

class SignsTest : public StoryAreaTest {};

TEST_F(SignsTest, SignsPointToTheExitsTheyName) {
  int arrows = 0, headings = 0;
  for (const auto& [area, heroes] : kAreas) {
    if (area == "WorldMap") continue;
    SCOPED_TRACE(area);
    Begin(area, heroes.front(), {});
    Step();
    const float left = TileBounds::topLeft.x, right = TileBounds::bottomRight.x;
    struct Exit {
      std::string name;
      float x;
    };
    std::vector<Exit> exits;
    for (auto* door : Engine::FindObjectsOfType<TeleportRegion>()) exits.push_back({Lower(door->areaText), door->transform().position().x});
    for (auto* back : Engine::FindObjectsOfType<ReturnToWorldMap>()) {
      const float x = back->transform().position().x;
      exits.push_back({"world map", x});
      if (auto* sign = back->GetComponent<SpriteRenderer>()) {
        ++arrows;
        const bool pointsLeft = sign->flipX;  // the arrow is drawn pointing right
        EXPECT_EQ(pointsLeft, x - left < right - x) << "the arrow sign at x " << x << " points into the area";
      }
    }
    for (auto* npc : Engine::FindObjectsOfType<NPC>()) {
      if (!npc->dialogue) continue;
      const auto holder = EventFile::Read(npc->dialogue.text, npc->dialogue.name);
      std::string said;
      for (const auto& item : holder.items)
        if (auto* line = dynamic_cast<DialogueString*>(item.get())) said += speakers::NameOf(line->textToDisplay) + "\n";
      const float x = npc->transform().position().x;
      for (const std::string direction : {"East", "West"}) {
        const std::string heading = Heading(said, direction);
        if (heading.empty()) continue;
        ++headings;
        bool named = false;
        for (const Exit& e : exits)
          if (!e.name.empty() && heading.find(e.name) != std::string::npos) {
            named = true;
            EXPECT_EQ(e.x > x, direction == "East")
                << npc->dialogue.name << " says " << direction << ": \"" << heading << "\", but " << e.name << " lies the other way";
          }
        EXPECT_TRUE(named) << npc->dialogue.name << " says " << direction << ": \"" << heading << "\", which names no exit here";
      }
    }
  }
  EXPECT_GE(arrows, 7);
  EXPECT_GE(headings, 6);
}

}  // namespace
}  // namespace halvik::test
