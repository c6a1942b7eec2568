#pragma once
// One ware of a shop: which item, how many one purchase gives, and its price in gold.
// In data: {"itemID": "5", "itemCount": 3, "price": 25}.
#include "platform/scene/FieldTypes.h"

#include <cstdint>

namespace halvik {

struct ItemToBuy {
  char16_t itemID = u'0';
  int itemCount = 1;
  int price = 0;
};

void ReadValue(const Json& j, ItemToBuy& out, FieldContext& ctx);

}  // namespace halvik
