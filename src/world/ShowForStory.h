#pragma once
// Shows the renderers of its entity only while a story variable lies in [from, until): the
// burning woods' charred trees, smoke and sky give way to green ones once the fire is out.
// Only drawing changes; colliders stay as they are. Checked every frame, so a story event
// changes the look at once.
//
// Data fields:
//   "varName"  story variable, default "%story"
//   "from"     shown from this value on, default 0
//   "until"    hidden from this value on, default 1000000
#include "platform/scene/Component.h"
#include "platform/scene/FieldTypes.h"

#include <string>

namespace halvik {

class ShowForStory : public Component {
 public:
  static void Fields(FieldTable<ShowForStory>& t);

  std::string varName = "%story";
  int from = 0;
  int until = 1000000;

  bool Shown() const;
  // Whether the story variable lies in [from, until).
  static bool InRange(const std::string& varName, int from, int until);

  void Start() override;
  void Update() override;

 private:
  void Apply();
  int applied_ = -1;  // -1 before the first look, then 0 hidden, 1 shown
};

}  // namespace halvik
