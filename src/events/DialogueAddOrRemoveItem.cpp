/*
 * Changes the item count between two lookups of the same item, so later commands can compare the
 * two variables, and completes one frame after the change.
 */
#include "events/DialogueAddOrRemoveItem.h"

#include "events/DialogueHandler.h"
#include "state/GameDataHolder.h"
#include "state/Item.h"

namespace halvik {

Routine DialogueAddOrRemoveItem::Run() {
  co_await DialogueItem::Run();
  GameData& record = GameDataHolder::instance;
  DialogueHandler::SetVar("%exist_before", float(record.ItemExists(itemID)));
  record.AddItem(itemID, addItem);
  DialogueHandler::SetVar("%exist_after", float(record.ItemExists(itemID)));
  co_await NextFrame();
  completed = true;
}

void DialogueAddOrRemoveItem::DrawEditor(EditorGui& gui) {
  addItem = IntField(gui, "Offset amount", addItem);
  gui.Label("Item ID");
  std::string text = gui.TextField(ItemIdText(itemID), 1);
  // The field holds exactly one character; emptied, it keeps the last item.
  if (!text.empty()) {
    auto c = static_cast<unsigned char>(text[0]);
    char32_t code = c;
    if (c >= 0xC0 && text.size() >= 2) {
      // Joins the payload bits of a UTF-8 sequence into one code: the bytes C3 A9 give (3 << 6) |
      // 0x29 = 0xE9. Three-byte sequences add four higher bits.
      if (c < 0xE0) code = ((c & 0x1F) << 6) | (text[1] & 0x3F);
      else if (text.size() >= 3) code = ((c & 0x0F) << 12) | ((text[1] & 0x3F) << 6) | (text[2] & 0x3F);
    }
    if (code <= 0xFFFF) itemID = char16_t(code);
  }
}

}  // namespace halvik
