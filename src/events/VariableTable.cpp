/*
 * Stores the pairs in entries_, while index_ maps each name to its position there. Positions stay
 * valid because Clear is the only method here that removes entries, and it empties both.
 */
#include "events/VariableTable.h"

namespace halvik {

void VariableTable::Set(const std::string& name, float value) {
  // The size is taken before the append, so a third name gets position 2.
  auto [it, inserted] = index_.try_emplace(name, entries_.size());
  if (inserted) entries_.emplace_back(name, value);
  else entries_[it->second].second = value;
}

bool VariableTable::TryGet(std::string_view name, float& out) const {
  auto it = index_.find(std::string(name));
  if (it == index_.end()) return false;
  out = entries_[it->second].second;
  return true;
}

float VariableTable::Get(std::string_view name) const {
  float v = 0;
  return TryGet(name, v) ? v : 0.0f;
}

bool VariableTable::Contains(std::string_view name) const { return index_.count(std::string(name)) > 0; }

void VariableTable::Clear() {
  entries_.clear();
  index_.clear();
}

}  // namespace halvik
