/*
 * Turns story-variable names into slots of the current record's gameVars, and story numbers into
 * titles. Reads and writes both go through the name lookup, so an unknown name reads as 0 and a
 * write to it is dropped. The catalogue holds no values itself: they live in
 * GameDataHolder::instance, which is why even the setter can be const.
 */
#include "state/VarsDB.h"

#include "state/GameDataHolder.h"

#include <algorithm>

namespace halvik {

const VarsDB VarsDB::instance;

// Each number is a position in gameVars, so changing one would make a record already filled give
// another variable's value.
VarsDB::VarsDB()
    : storyValues{"Well, well, well!",
                  "The burning forest",
                  "Doll in the cave",
                  "Nessa leaves Liora!",
                  "King Valdric departs!",
                  "The Goblin's Castle",
                  "The Frozen Land",
                  "Obtained Key Of Zeth!",
                  "Tazor's Dragon Mountain",
                  "Is Corwin in Morrow?",
                  "Where is my queen?",
                  "My queen went south?",
                  "Ismere is saved!"},
      vars{{"%story", 0},
           {"%keys_HalvikTemple", 1},
           {"%worldMapTutorial", 2},
           {"%gotValdricSupplies", 3},
           {"%keys_Goblin", 4},
           {"%waterMSG", 5},
           {"%dragon1_Tazor", 6},
           {"%dragon2_Tazor", 7},
           {"%keys_MorrowCave", 8},
           {"%keys_Ismere", 9}} {}

int VarsDB::GetVarID(std::string_view id) const {
  for (const auto& [name, index] : vars)
    if (name == id) return index;
  return -1;
}

int VarsDB::GetVarValue(std::string_view id) const {
  int index = GetVarID(id);
  return index < 0 ? 0 : GameDataHolder::instance.gameVars[size_t(index)];
}

void VarsDB::SetVarValue(std::string_view varName, int valueY) const {
  int index = GetVarID(varName);
  if (index >= 0) GameDataHolder::instance.gameVars[size_t(index)] = valueY;
}

std::vector<std::string> VarsDB::GetAllVarNames() const {
  std::vector<std::string> names;
  for (const auto& entry : vars) names.push_back(entry.first);
  return names;
}

const std::string& VarsDB::GetStoryTitle(int story) const {
  // With 13 titles the last index is 12: a story of 20 reads as "Ismere is saved!" and -1 as
  // "Well, well, well!".
  return storyValues[size_t(std::clamp(story, 0, int(storyValues.size()) - 1))];
}

}  // namespace halvik
