#pragma once
// The story-variable catalogue: names beginning with "%" for indexes of the current record's
// gameVars, and the story titles the save slots show. Built once, never changed.
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace halvik {

class VarsDB {
 public:
  // The one catalogue. Built during static initialisation: do not use it from another
  // file's static initialiser.
  static const VarsDB instance;

  // Story titles, indexed by the value of "%story".
  const std::vector<std::string> storyValues;

  // The value in the current record (GameDataHolder::instance), or 0 for an unknown name.
  int GetVarValue(std::string_view id) const;
  // Writes into the current record; an unknown name is ignored.
  void SetVarValue(std::string_view varName, int valueY) const;
  // The gameVars index of a name, or -1. Names compare exactly.
  int GetVarID(std::string_view id) const;
  // Every name, in catalogue order.
  std::vector<std::string> GetAllVarNames() const;

  // The title for a "%story" value; values past either end read as the nearest title, so a
  // slot from a later or broken story still shows one.
  const std::string& GetStoryTitle(int story) const;

 private:
  VarsDB();

  std::vector<std::pair<std::string, int>> vars;  // catalogue order
};

}  // namespace halvik
