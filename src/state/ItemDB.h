#pragma once
// The item catalogue: what each item identifier is called, whether it survives use and the
// magic it costs. Built once, never changed.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace halvik {

class ItemDB {
 public:
  struct Dat {
    bool reusable;           // false: each use takes one from the inventory count
    std::string nameOfItem;
    std::string description;  // display text only
    int32_t requiredMP;       // magic needed and spent per use; 0 for none

    Dat(bool reusable, std::string nameOfItem, std::string description, int32_t requiredMP)
        : reusable(reusable), nameOfItem(std::move(nameOfItem)),
          description(std::move(description)), requiredMP(requiredMP) {}
  };

  // The one catalogue. Built during static initialisation: do not use it from another
  // file's static initialiser.
  static const ItemDB instance;

  // The entry, or nullptr when id is not in the catalogue.
  const Dat* GetItem(char16_t id) const;
  // Field lookups. An id outside the catalogue logs a warning (once per id) and reads as
  // "???", "Unknown item", reusable, no magic.
  const std::string& GetItemName(char16_t id) const;
  const std::string& GetItemDesc(char16_t id) const;
  bool GetItemReusable(char16_t id) const;
  int GetItemMP(char16_t id) const;

  // Every identifier, in catalogue order.
  std::vector<char16_t> GetAllItemIds() const;

 private:
  ItemDB();
  const Dat& Lookup(char16_t id) const;

  std::vector<std::pair<char16_t, Dat>> datam;  // catalogue order; small enough to walk
};

}  // namespace halvik
