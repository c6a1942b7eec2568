#pragma once
// An event: its commands in line order, line 0 first.
#include "events/DialogueItem.h"

#include <memory>
#include <vector>

namespace halvik {

struct DialogueHolder {
  std::vector<std::shared_ptr<DialogueItem>> items;
};

}  // namespace halvik
