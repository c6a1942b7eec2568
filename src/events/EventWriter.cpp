// Writing event files as a .NET-style XML serialiser does: declaration, namespaces, fields in
// declared order.
#include "events/EventFile.h"

#include "events/NumberText.h"

#include <fmt/format.h>
#include <pugixml.hpp>

#include <sstream>

namespace halvik {
namespace {

// Appends one child element to el_ for each field it is handed, so the order in which VisitFields
// calls it is the order in the file. The values come by non-const reference, but nothing here
// assigns to them.
class Writer final : public EventFields {
 public:
  explicit Writer(pugi::xml_node el) : el_(el) {}
  void Field(std::string_view name, int32_t& v) override { Put(name, fmt::format("{}", v)); }
  void Field(std::string_view name, float& v) override { Put(name, NumberText::FormatXmlFloat(v)); }
  void Field(std::string_view name, bool& v) override { Put(name, v ? "true" : "false"); }
  void Field(std::string_view name, std::string& v) override { Put(name, v); }
  // Written as its code number, not as a character: 'A' becomes 65.
  void Field(std::string_view name, char16_t& v) override { Put(name, fmt::format("{}", int(v))); }
  void Field(std::string_view name, Vec3& v) override { PutVector(Child(el_, name), v); }
  void Field(std::string_view name, std::vector<Choice>& v) override {
    auto list = Child(el_, name);
    for (auto& c : v) {
      auto e = list.append_child("Choice");
      Text(e.append_child("choiceStr"), c.choiceStr);
      Text(e.append_child("gotoLine"), fmt::format("{}", c.gotoLine));
    }
  }
  void Field(std::string_view name, std::vector<std::string>& v) override {
    auto list = Child(el_, name);
    for (auto& s : v) Text(list.append_child("string"), s);
  }
  void Field(std::string_view name, std::vector<Vec3>& v) override {
    auto list = Child(el_, name);
    for (auto& p : v) PutVector(list.append_child("Vector3"), p);
  }
  // A value that has a name is written by that name, any other as its number. With three names, 1
  // gives names[1], while 3 and -1 are written as "3" and "-1", so the value is not lost.
  void Enum(std::string_view name, int& v, const EnumInfo& info) override {
    if (v >= 0 && size_t(v) < info.names.size()) Put(name, info.names[size_t(v)]);
    else Put(name, fmt::format("{}", v));
  }

 private:
  static pugi::xml_node Child(pugi::xml_node parent, std::string_view name) {
    return parent.append_child(std::string(name).c_str());
  }
  // Empty text adds no text node, but the element itself has already been appended by the caller
  // and stays in the file. The copy to std::string supplies the terminating zero that set_value
  // needs and a string_view does not promise.
  static void Text(pugi::xml_node e, std::string_view text) {
    if (!text.empty()) e.append_child(pugi::node_pcdata).set_value(std::string(text).c_str());
  }
  void Put(std::string_view name, std::string_view text) { Text(Child(el_, name), text); }
  static void PutVector(pugi::xml_node e, const Vec3& v) {
    Text(e.append_child("x"), NumberText::FormatXmlFloat(v.x));
    Text(e.append_child("y"), NumberText::FormatXmlFloat(v.y));
    Text(e.append_child("z"), NumberText::FormatXmlFloat(v.z));
  }
  pugi::xml_node el_;
};

}  // namespace

std::string EventFile::Write(const DialogueHolder& holder) {
  pugi::xml_document doc;
  // The declaration has to be appended before the root, since XML allows it only at the very
  // start.
  auto decl = doc.append_child(pugi::node_declaration);
  decl.append_attribute("version") = "1.0";
  decl.append_attribute("encoding") = "utf-8";
  auto root = doc.append_child("DialogueHolder");
  root.append_attribute("xmlns:xsi") = std::string(XSI_NAMESPACE).c_str();
  root.append_attribute("xmlns:xsd") = std::string(XSD_NAMESPACE).c_str();
  auto items = root.append_child("items");
  for (const auto& item : holder.items) {
    // Empty slots are left out, so the file can hold fewer items than the holder.
    if (!item) continue;
    auto el = items.append_child("DialogueItem");
    // Every item element has the same tag, so this attribute is what tells the concrete types
    // apart. Its prefix is bound by the xmlns:xsi attribute on the root.
    el.append_attribute("xsi:type") = std::string(item->TypeName()).c_str();
    Writer writer(el);
    item->VisitFields(writer);
  }
  std::ostringstream out;
  doc.save(out, "  ", pugi::format_default, pugi::encoding_utf8);
  // A carriage return in a text would read back as a line feed (XML normalises line ends);
  // written as a character reference it stays. The writer itself puts none in the layout.
  std::string text = out.str();
  std::string escaped;
  escaped.reserve(text.size());
  // Done on the saved text, because an ampersand put into a node's value before saving would
  // itself be escaped to "&amp;".
  for (char c : text) {
    if (c == '\r') escaped += "&#13;";
    else escaped += c;
  }
  return escaped;
}

}  // namespace halvik
