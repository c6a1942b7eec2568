#pragma once
// The title's credits: the text asset split into pages at every "*" (empty pieces are pages
// too), one page shown at a time, paging forward and back with wrap-around.
//
// Data fields:
//   "creditsTxt"      text asset path, "credits.txt"
//   "creditsContent"  {"entity": path} the Label that shows the page
//
// Button bindings: "OffsetPage" (int: +1 forward, -1 back).
#include "events/TextAsset.h"
#include "platform/scene/Component.h"
#include "platform/scene/FieldTypes.h"
#include "platform/ui/Label.h"

#include <string>
#include <vector>

namespace halvik {

class Title_Credits : public Component {
 public:
  TextAsset creditsTxt;
  Ref<Label> creditsContent;

  static void Fields(FieldTable<Title_Credits>& t);
  bool HandleMessage(std::string_view name, const MessageArg& arg) override;
  void OnEnable() override;

  void OffsetPage(int off);
  void ShowPage();

  int pageID() const { return pageID_; }
  const std::vector<std::string>& divides() const { return divides_; }
  static std::vector<std::string> SplitPages(const std::string& text);

 private:
  std::vector<std::string> divides_;
  int pageID_ = 0;
};

}  // namespace halvik
