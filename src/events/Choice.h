#pragma once
// One answer of a choice command: its text and the line it jumps to.
#include <cstdint>
#include <string>

namespace halvik {

struct Choice {
  std::string choiceStr;  // the answer's text, shown as written
  int32_t gotoLine = 0;   // line to jump to; -1 goes on with the line after the choice

  bool operator==(const Choice&) const = default;
};

}  // namespace halvik
