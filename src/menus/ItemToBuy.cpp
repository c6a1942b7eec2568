#include "menus/ItemToBuy.h"

#include "state/ItemDB.h"
#include <nlohmann/json.hpp>

namespace halvik {

void ReadValue(const Json& j, ItemToBuy& out, FieldContext& ctx) {
  if (!j.is_object()) throw FieldError("expects {\"itemID\": \"5\", \"itemCount\": 3, \"price\": 25}");
  out = ItemToBuy{};
  for (const auto& [key, value] : j.items()) {
    if (key == "itemID") ReadValue(value, out.itemID, ctx);
    else if (key == "itemCount") ReadValue(value, out.itemCount, ctx);
    else if (key == "price") ReadValue(value, out.price, ctx);
    else throw FieldError("unknown key \"" + key + "\" (expects \"itemID\", \"itemCount\", \"price\")");
  }
  // A ware of no items or a negative price would take items or pay gold: refuse it in data.
  if (out.itemCount < 1) throw FieldError("\"itemCount\" must be at least 1");
  if (out.price < 0) throw FieldError("\"price\" must not be negative");
  if (out.itemID == u'0' || !ItemDB::instance.GetItem(out.itemID))
    throw FieldError("\"itemID\" names no item of the catalogue");
}

}  // namespace halvik
