/*
 * Switches the entity's renderers on or off by the value of a story variable. Start and Update
 * both go through Apply, which compares the wanted state with the last one applied and touches the
 * renderers only when it differs.
 */
#include "world/ShowForStory.h"

#include "platform/render/Renderer.h"
#include "platform/scene/FieldTable.h"
#include "state/VarsDB.h"

namespace halvik {

void ShowForStory::Fields(FieldTable<ShowForStory>& t) {
  t.Add("varName", &ShowForStory::varName);  // story variable, default "%story"
  t.Add("from", &ShowForStory::from);        // int, default 0
  t.Add("until", &ShowForStory::until);      // int, default 1000000
}

bool ShowForStory::InRange(const std::string& varName, int from, int until) {
  const int v = VarsDB::instance.GetVarValue(varName);
  // With from 3 and until 5, the values 3 and 4 show and 5 hides, so a second entity starting from
  // 5 takes over without overlap.
  return v >= from && v < until;
}

bool ShowForStory::Shown() const { return InRange(varName, from, until); }

void ShowForStory::Start() { Apply(); }

void ShowForStory::Update() { Apply(); }

void ShowForStory::Apply() {
  const int shown = Shown() ? 1 : 0;
  // The initial -1 equals neither 0 nor 1, so the first call gets past this test and sets the
  // renderers even when they should be hidden.
  if (shown == applied_) return;
  applied_ = shown;
  for (auto& c : entity().components())
    if (auto* r = dynamic_cast<Renderer*>(c.get())) r->SetEnabled(shown == 1);
}

}  // namespace halvik
