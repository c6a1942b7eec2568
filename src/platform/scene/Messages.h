#pragma once
// Named messages: a component lists its handlers once, in a table of name and member.
//
//   bool PlayerHealth::HandleMessage(std::string_view name, const MessageArg& arg) {
//     static const MessageTable<PlayerHealth> table{
//         {"Damage", &PlayerHealth::Damage},   // void Damage(const DamageMessage&)
//         {"OnDeath", &PlayerHealth::OnDeath}, // void OnDeath()
//     };
//     return table.Call(*this, name, arg) || Component::HandleMessage(name, arg);
//   }
#include <any>
#include <functional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace halvik {

using MessageArg = std::any;

void ReportMessageArgMismatch(std::string_view name, const MessageArg& arg);

template <class T>
class MessageTable {
 public:
  struct Entry {
    std::string name;
    std::function<void(T&, const MessageArg&)> call;

    Entry(std::string n, void (T::*member)()) : name(std::move(n)), call([member](T& self, const MessageArg&) { (self.*member)(); }) {}

    template <class A>
    Entry(std::string n, void (T::*member)(A)) : name(std::move(n)) {
      using V = std::remove_cvref_t<A>;
      call = [member, nm = name](T& self, const MessageArg& arg) {
        if (const V* v = std::any_cast<V>(&arg)) {
          (self.*member)(*v);
        } else if constexpr (std::is_arithmetic_v<V>) {
          // Numbers may arrive as any arithmetic type (event files store floats).
          if (auto* i = std::any_cast<int>(&arg)) (self.*member)(V(*i));
          else if (auto* f = std::any_cast<float>(&arg)) (self.*member)(V(*f));
          else if (auto* d = std::any_cast<double>(&arg)) (self.*member)(V(*d));
          else if (!arg.has_value()) (self.*member)(V{});
          else ReportMessageArgMismatch(nm, arg);
        } else if (!arg.has_value() && std::is_default_constructible_v<V>) {
          (self.*member)(V{});
        } else {
          ReportMessageArgMismatch(nm, arg);
        }
      };
    }
  };

  MessageTable(std::initializer_list<Entry> entries) : entries_(entries) {}

  bool Call(T& self, std::string_view name, const MessageArg& arg) const {
    for (const Entry& e : entries_)
      if (e.name == name) {
        e.call(self, arg);
        return true;
      }
    return false;
  }

 private:
  std::vector<Entry> entries_;
};

}  // namespace halvik
