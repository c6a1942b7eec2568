#pragma once
// Gives the current hero items or takes them away, and reports in "%exist_before" and
// "%exist_after" which slot held the item before and after.
#include "events/DialogueItem.h"

namespace halvik {

class DialogueAddOrRemoveItem : public DialogueCommand<DialogueAddOrRemoveItem> {
 public:
  static constexpr std::string_view kTypeName = "DialogueAddOrRemoveItem";
  int32_t addItem = 1;       // how many to add; negative removes
  char16_t itemID = u'0';    // item identifier; a character code in event files

  Routine Run() override;
  void DrawEditor(EditorGui& gui) override;
  void VisitFields(EventFields& f) override {
    f.Field("addItem", addItem);
    f.Field("itemID", itemID);
  }
};

}  // namespace halvik
