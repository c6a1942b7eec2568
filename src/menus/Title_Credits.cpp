/*
 * Splits the credits text anew each time the panel is enabled, starting at the first page;
 * OffsetPage moves the page number and ShowPage brings it back into range.
 */
#include "menus/Title_Credits.h"

#include "platform/scene/FieldTable.h"

namespace halvik {

void Title_Credits::Fields(FieldTable<Title_Credits>& t) {
  t.Add("creditsTxt", &Title_Credits::creditsTxt);          // text asset, "credits.txt"
  t.Add("creditsContent", &Title_Credits::creditsContent);  // Label showing one page
}

bool Title_Credits::HandleMessage(std::string_view name, const MessageArg& arg) {
  static const MessageTable<Title_Credits> table{
      {"OffsetPage", &Title_Credits::OffsetPage},
  };
  return table.Call(*this, name, arg) || Component::HandleMessage(name, arg);
}

// Starts with one page, so the result is never empty: "A*B*" gives "A", "B" and an empty third
// page.
std::vector<std::string> Title_Credits::SplitPages(const std::string& text) {
  std::vector<std::string> pages(1);
  for (char c : text) {
    if (c == '*') pages.emplace_back();
    else pages.back() += c;
  }
  return pages;
}

void Title_Credits::OnEnable() {
  divides_ = SplitPages(creditsTxt.text);
  pageID_ = 0;
  ShowPage();
}

void Title_Credits::ShowPage() {
  const int count = int(divides_.size());
  if (count == 0) return;
  // Jumps to the far end instead of counting the excess: with 3 pages, -1 becomes 2, and both 3
  // and 5 become 0.
  if (pageID_ < 0) pageID_ = count - 1;
  if (pageID_ >= count) pageID_ = 0;
  if (creditsContent) creditsContent->SetText(divides_[size_t(pageID_)]);
}

void Title_Credits::OffsetPage(int off) {
  pageID_ += off;
  ShowPage();
}

}  // namespace halvik
