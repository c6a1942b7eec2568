#pragma once
// The stored fields of a command, visited in declared order. The event file reader and writer
// walk the same list, so a field added to a command is read and written in one place.
#include "events/Choice.h"
#include "platform/scene/FieldTypes.h"
#include "platform/scene/Transform.h"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace halvik {

// An enumeration for event files and the editor: its type name and member names in order.
struct EnumInfo {
  std::string_view typeName;
  std::span<const std::string_view> names;
};

template <class E>
struct EnumTypeName;
// Names an enumeration for data (member names) and for the editor's log line (type name).
#define HALVIK_EVENT_ENUM(E, TYPENAME, ...) \
  HALVIK_ENUM_NAMES(E, __VA_ARGS__);        \
  template <>                               \
  struct EnumTypeName<E> {                  \
    static constexpr std::string_view name = TYPENAME; \
  }

template <NamedEnum E>
EnumInfo EnumInfoOf() {
  if constexpr (requires { EnumTypeName<E>::name; })
    return {EnumTypeName<E>::name, std::span<const std::string_view>(EnumNames<E>::names)};
  else
    return {"enum", std::span<const std::string_view>(EnumNames<E>::names)};
}

class EventFields {
 public:
  virtual ~EventFields() = default;
  virtual void Field(std::string_view name, int32_t& value) = 0;
  virtual void Field(std::string_view name, float& value) = 0;
  virtual void Field(std::string_view name, bool& value) = 0;
  virtual void Field(std::string_view name, std::string& value) = 0;
  virtual void Field(std::string_view name, char16_t& value) = 0;  // a character code in files
  virtual void Field(std::string_view name, Vec3& value) = 0;
  virtual void Field(std::string_view name, std::vector<Choice>& value) = 0;
  virtual void Field(std::string_view name, std::vector<std::string>& value) = 0;
  virtual void Field(std::string_view name, std::vector<Vec3>& value) = 0;
  // An enumeration stored by member name; `value` is the member's position.
  virtual void Enum(std::string_view name, int& value, const EnumInfo& info) = 0;

  template <NamedEnum E>
  void Field(std::string_view name, E& value) {
    int i = int(value);
    Enum(name, i, EnumInfoOf<E>());
    value = E(i);
  }
};

}  // namespace halvik
