/*
 * Turns a JSON object from scene data into a teleport command. ReadValue makes a command with its
 * defaults and has it visit its own fields; JsonFields looks up each visited name in the object,
 * overwrites the value if the key is there, and notes the name as known. The search for unknown
 * keys has to follow the visit, because the known names are gathered during it.
 */
#include "world/TeleportData.h"


#include <fmt/format.h>

#include <set>
#include <nlohmann/json.hpp>
#include "platform/scene/FieldTable.h"

namespace halvik {

namespace {

// Reads the stored fields of a command from a JSON object.
class JsonFields final : public EventFields {
 public:
  JsonFields(const Json& j, FieldContext& ctx) : j_(j), ctx_(ctx) {}

  void Field(std::string_view name, int32_t& v) override { Read(name, v); }
  void Field(std::string_view name, float& v) override { Read(name, v); }
  void Field(std::string_view name, bool& v) override { Read(name, v); }
  void Field(std::string_view name, std::string& v) override { Read(name, v); }
  void Field(std::string_view name, char16_t& v) override { Read(name, v); }
  void Field(std::string_view name, Vec3& v) override { Read(name, v); }
  void Field(std::string_view name, std::vector<Choice>&) override { Unsupported(name); }
  void Field(std::string_view name, std::vector<std::string>& v) override { Read(name, v); }
  void Field(std::string_view name, std::vector<Vec3>& v) override { Read(name, v); }
  void Enum(std::string_view name, int& value, const EnumInfo& info) override {
    known_.insert(std::string(name));
    auto it = j_.find(std::string(name));
    if (it == j_.end()) return;
    // An enum may be written as an index or as a name. With three members, 0 to 2 are taken and 3
    // or -1 throws, so no value outside the member list reaches the command.
    if (it->is_number_integer()) {
      int v = it->get<int>();
      if (v < 0 || v >= int(info.names.size())) throw FieldError(fmt::format("\"{}\": no member {}", name, v));
      value = v;
      return;
    }
    if (it->is_string())
      for (size_t i = 0; i < info.names.size(); ++i)
        if (info.names[i] == it->get<std::string>()) {
          value = int(i);
          return;
        }
    // Reached by a string that matches no member and by values that are neither integer nor
    // string; the error lists the accepted names.
    std::string names;
    for (auto n : info.names) names += (names.empty() ? "" : ", ") + std::string(n);
    throw FieldError(fmt::format("\"{}\" expects one of {}", name, names));
  }

  void CheckUnknown() const {
    for (auto it = j_.begin(); it != j_.end(); ++it)
      if (!known_.count(it.key())) throw FieldError(fmt::format("unknown teleport field \"{}\"", it.key()));
  }

 private:
  template <class V>
  void Read(std::string_view name, V& v) {
    known_.insert(std::string(name));
    auto it = j_.find(std::string(name));
    // Returning without touching v is what keeps the command's default for a missing or null key.
    if (it == j_.end() || it->is_null()) return;
    try {
      ReadValue(*it, v, ctx_);
    } catch (const FieldError& e) {
      // Rethrown with the field's name in front, since the inner error does not know which key it
      // was reading.
      throw FieldError(fmt::format("\"{}\" {}", name, e.what()));
    }
  }
  void Unsupported(std::string_view name) {
    known_.insert(std::string(name));
    if (j_.contains(std::string(name))) throw FieldError(fmt::format("\"{}\" cannot be set in scene data", name));
  }

  // Held by reference, so the JSON value and the context must outlive this reader.
  const Json& j_;
  FieldContext& ctx_;
  std::set<std::string, std::less<>> known_;
};

}  // namespace

void ReadValue(const Json& j, TeleportCommand& out, FieldContext& ctx) {
  if (j.is_null()) {
    out = nullptr;
    return;
  }
  if (!j.is_object()) throw FieldError("expects a teleport as {\"sceneToMoveTo\": ..., \"positionToMoveTo\": [x, y, z], \"trans\": ...}");
  auto command = std::make_shared<DialogueTeleportActor>();
  JsonFields fields(j, ctx);
  command->VisitFields(fields);
  fields.CheckUnknown();
  // Assigned only after all checks have passed: if a field throws, out keeps the command it had.
  out = std::move(command);
}

}  // namespace halvik
