#pragma once
// Event variables: names to 32-bit floats, kept in the order names were first put in.
// Replacing a value keeps the entry's place; that order is the order of substitution.
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace halvik {

class VariableTable {
 public:
  void Set(const std::string& name, float value);
  bool TryGet(std::string_view name, float& out) const;
  float Get(std::string_view name) const;  // 0 when the name is not in the table
  bool Contains(std::string_view name) const;
  void Clear();
  size_t size() const { return entries_.size(); }
  const std::vector<std::pair<std::string, float>>& entries() const { return entries_; }

 private:
  std::vector<std::pair<std::string, float>> entries_;
  std::unordered_map<std::string, size_t> index_;
};

}  // namespace halvik
