#include "events/EventFile.h"

#include "events/DialogueAddOrRemoveItem.h"
#include "events/DialogueAimCamera.h"
#include "events/DialogueAnimation.h"
#include "events/DialogueChoice.h"
#include "events/DialogueEnd.h"
#include "events/DialogueFlash.h"
#include "events/DialogueGameOver.h"
#include "events/DialogueGoTo.h"
#include "events/DialogueIfThen.h"
#include "events/DialogueMoveActor.h"
#include "events/DialoguePlaySound.h"
#include "events/DialogueSaveGame.h"
#include "events/DialogueSendMessage.h"
#include "events/DialogueSetActive.h"
#include "events/DialogueSetVar.h"
#include "events/DialogueString.h"
#include "events/DialogueTeleportActor.h"
#include "events/DialogueWait.h"
#include "events/NumberText.h"
#include "platform/core/Files.h"
#include "platform/core/Resources.h"

#include <fmt/format.h>
#include <pugixml.hpp>

#include <algorithm>
#include <charconv>
#include <sstream>

namespace halvik {
namespace {

using MakeFn = std::unique_ptr<DialogueItem> (*)();
using MakeSharedFn = std::shared_ptr<DialogueItem> (*)();
template <class T>
std::unique_ptr<DialogueItem> Make() {
  return std::make_unique<T>();
}
template <class T>
std::shared_ptr<DialogueItem> MakeShared() {
  return std::make_shared<T>();
}

struct CommandType {
  std::string_view name;
  MakeFn make;
  MakeSharedFn makeShared;
};

// The order the file format declares the commands in.
constexpr CommandType kCommands[] = {
    {DialogueString::kTypeName, &Make<DialogueString>, &MakeShared<DialogueString>},
    {DialogueEnd::kTypeName, &Make<DialogueEnd>, &MakeShared<DialogueEnd>},
    {DialogueMoveActor::kTypeName, &Make<DialogueMoveActor>, &MakeShared<DialogueMoveActor>},
    {DialogueAnimation::kTypeName, &Make<DialogueAnimation>, &MakeShared<DialogueAnimation>},
    {DialogueGoTo::kTypeName, &Make<DialogueGoTo>, &MakeShared<DialogueGoTo>},
    {DialogueIfThen::kTypeName, &Make<DialogueIfThen>, &MakeShared<DialogueIfThen>},
    {DialogueSetVar::kTypeName, &Make<DialogueSetVar>, &MakeShared<DialogueSetVar>},
    {DialogueWait::kTypeName, &Make<DialogueWait>, &MakeShared<DialogueWait>},
    {DialogueChoice::kTypeName, &Make<DialogueChoice>, &MakeShared<DialogueChoice>},
    {DialogueSetActive::kTypeName, &Make<DialogueSetActive>, &MakeShared<DialogueSetActive>},
    {DialogueSendMessage::kTypeName, &Make<DialogueSendMessage>, &MakeShared<DialogueSendMessage>},
    {DialogueAimCamera::kTypeName, &Make<DialogueAimCamera>, &MakeShared<DialogueAimCamera>},
    {DialogueFlash::kTypeName, &Make<DialogueFlash>, &MakeShared<DialogueFlash>},
    {DialogueTeleportActor::kTypeName, &Make<DialogueTeleportActor>, &MakeShared<DialogueTeleportActor>},
    {DialogueAddOrRemoveItem::kTypeName, &Make<DialogueAddOrRemoveItem>, &MakeShared<DialogueAddOrRemoveItem>},
    {DialogueGameOver::kTypeName, &Make<DialogueGameOver>, &MakeShared<DialogueGameOver>},
    {DialoguePlaySound::kTypeName, &Make<DialoguePlaySound>, &MakeShared<DialoguePlaySound>},
    {DialogueSaveGame::kTypeName, &Make<DialogueSaveGame>, &MakeShared<DialogueSaveGame>},
};

constexpr auto kTypeNames = [] {
  std::array<std::string_view, std::size(kCommands)> names{};
  for (size_t i = 0; i < names.size(); ++i) names[i] = kCommands[i].name;
  return names;
}();

// --- reading

struct Source {
  std::string_view text;  // the parsed text, for turning offsets into lines
  const std::string& file;

  int LineOf(ptrdiff_t offset) const {
    if (offset < 0) return 1;
    size_t end = std::min(size_t(offset), text.size());
    return 1 + int(std::count(text.begin(), text.begin() + ptrdiff_t(end), '\n'));
  }
  [[noreturn]] void Fail(pugi::xml_node at, const std::string& problem) const {
    throw EventFileError(fmt::format("{}:{}: {}", file, LineOf(at.offset_debug()), problem));
  }
};

bool Named(pugi::xml_node n, std::string_view name) {
  return n.type() == pugi::node_element && name == n.name();
}

pugi::xml_node ChildNamed(pugi::xml_node parent, std::string_view name) {
  for (pugi::xml_node c = parent.first_child(); c; c = c.next_sibling())
    if (Named(c, name)) return c;
  return {};
}

std::string_view TextOf(pugi::xml_node el) { return el.text().get(); }

std::string Quoted(std::string_view s) {
  if (s.size() > 40) return fmt::format("\"{}...\"", s.substr(0, 40));
  return fmt::format("\"{}\"", s);
}

// The element children of a command, named once, so each field lookup is a short scan.
// Fields are asked for in declared order, which is the order files store them in, so the
// scan starts where the last match was.
struct Children {
  std::vector<std::pair<std::string_view, pugi::xml_node>> list;
  mutable size_t next = 0;
  void Of(pugi::xml_node el) {
    list.clear();
    next = 0;
    for (pugi::xml_node c = el.first_child(); c; c = c.next_sibling())
      if (c.type() == pugi::node_element) list.emplace_back(c.name(), c);
  }
  pugi::xml_node Find(std::string_view name) const {
    const size_t n = list.size();
    for (size_t k = 0; k < n; ++k) {
      size_t i = next + k < n ? next + k : next + k - n;
      if (list[i].first == name) {
        next = i + 1;
        return list[i].second;
      }
    }
    return {};
  }
};

class Reader final : public EventFields {
 public:
  Reader(const Source& src, const Children& children, std::string_view type)
      : src_(src), children_(children), type_(type) {}

  void Field(std::string_view name, int32_t& v) override {
    if (auto c = children_.Find(name)) v = Int(c, name);
  }
  void Field(std::string_view name, float& v) override {
    if (auto c = children_.Find(name)) v = Float(c, name);
  }
  void Field(std::string_view name, bool& v) override {
    if (auto c = children_.Find(name))
      if (!NumberText::ParseXmlBool(TextOf(c), v)) Bad(c, name, "is not true or false");
  }
  void Field(std::string_view name, std::string& v) override {
    if (auto c = children_.Find(name)) v = TextOf(c);
  }
  void Field(std::string_view name, char16_t& v) override {
    if (auto c = children_.Find(name)) {
      int32_t code = 0;
      if (!NumberText::ParseInt(TextOf(c), code) || code < 0 || code > 0xFFFF)
        Bad(c, name, "is not a character code (0 to 65535)");
      v = char16_t(code);
    }
  }
  void Field(std::string_view name, Vec3& v) override {
    if (auto c = children_.Find(name)) v = Vector(c);
  }
  void Field(std::string_view name, std::vector<Choice>& v) override {
    auto list = children_.Find(name);
    if (!list) return;
    v.clear();
    for (pugi::xml_node e = list.first_child(); e; e = e.next_sibling()) {
      if (!Named(e, "Choice")) continue;
      Choice choice;
      if (auto s = ChildNamed(e, "choiceStr")) choice.choiceStr = TextOf(s);
      if (auto g = ChildNamed(e, "gotoLine")) choice.gotoLine = Int(g, "gotoLine");
      v.push_back(std::move(choice));
    }
  }
  void Field(std::string_view name, std::vector<std::string>& v) override {
    auto list = children_.Find(name);
    if (!list) return;
    v.clear();
    for (pugi::xml_node e = list.first_child(); e; e = e.next_sibling())
      if (Named(e, "string")) v.emplace_back(TextOf(e));
  }
  void Field(std::string_view name, std::vector<Vec3>& v) override {
    auto list = children_.Find(name);
    if (!list) return;
    v.clear();
    for (pugi::xml_node e = list.first_child(); e; e = e.next_sibling())
      if (Named(e, "Vector3")) v.push_back(Vector(e));
  }
  void Enum(std::string_view name, int& v, const EnumInfo& info) override {
    auto c = children_.Find(name);
    if (!c) return;
    std::string_view text = NumberText::Trim(TextOf(c));
    for (size_t i = 0; i < info.names.size(); ++i)
      if (info.names[i] == text) {
        v = int(i);
        return;
      }
    std::string names;
    for (auto n : info.names) names += (names.empty() ? "" : ", ") + std::string(n);
    Bad(c, name, "is not a member of " + std::string(info.typeName) + " (" + names + ")");
  }

 private:
  [[noreturn]] void Bad(pugi::xml_node c, std::string_view name, const std::string& what) const {
    src_.Fail(c, fmt::format("{}: \"{}\" {}: {}", type_, name, what, Quoted(TextOf(c))));
  }
  int32_t Int(pugi::xml_node c, std::string_view name) const {
    int32_t v = 0;
    if (!NumberText::ParseInt(TextOf(c), v)) Bad(c, name, "is not an integer");
    return v;
  }
  float Float(pugi::xml_node c, std::string_view name) const {
    float v = 0;
    if (!NumberText::ParseXmlFloat(TextOf(c), v)) Bad(c, name, "is not a number");
    return v;
  }
  Vec3 Vector(pugi::xml_node c) const {
    Vec3 v{0, 0, 0};
    if (auto x = ChildNamed(c, "x")) v.x = Float(x, "x");
    if (auto y = ChildNamed(c, "y")) v.y = Float(y, "y");
    if (auto z = ChildNamed(c, "z")) v.z = Float(z, "z");
    return v;
  }

  const Source& src_;
  const Children& children_;
  std::string_view type_;
};

// The text as UTF-8 without a byte order mark; UTF-16 files are converted.
std::string_view Normalise(std::string_view text, std::string& storage) {
  auto starts = [&](std::string_view bom) { return text.substr(0, bom.size()) == bom; };
  if (starts("\xEF\xBB\xBF")) return text.substr(3);
  bool le = starts("\xFF\xFE"), be = starts("\xFE\xFF");
  if (!le && !be) return text;
  storage.clear();
  auto unit = [&](size_t i) -> uint32_t {
    auto a = uint8_t(text[i]), b = uint8_t(text[i + 1]);
    return le ? (a | (b << 8)) : ((a << 8) | b);
  };
  for (size_t i = 2; i + 1 < text.size(); i += 2) {
    uint32_t c = unit(i);
    if (c >= 0xD800 && c <= 0xDBFF && i + 3 < text.size()) {
      uint32_t lo = unit(i + 2);
      if (lo >= 0xDC00 && lo <= 0xDFFF) {
        c = 0x10000 + ((c - 0xD800) << 10) + (lo - 0xDC00);
        i += 2;
      }
    }
    if (c < 0x80) {
      storage += char(c);
    } else if (c < 0x800) {
      storage += char(0xC0 | (c >> 6));
      storage += char(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
      storage += char(0xE0 | (c >> 12));
      storage += char(0x80 | ((c >> 6) & 0x3F));
      storage += char(0x80 | (c & 0x3F));
    } else {
      storage += char(0xF0 | (c >> 18));
      storage += char(0x80 | ((c >> 12) & 0x3F));
      storage += char(0x80 | ((c >> 6) & 0x3F));
      storage += char(0x80 | (c & 0x3F));
    }
  }
  return storage;
}

// The attribute that carries the type: "xsi:type", or whatever prefix the root binds to the
// schema-instance namespace.
std::string TypeAttributeName(pugi::xml_node root) {
  for (pugi::xml_attribute a = root.first_attribute(); a; a = a.next_attribute()) {
    std::string_view n = a.name();
    if (n.substr(0, 6) == "xmlns:" && a.value() == EventFile::XSI_NAMESPACE)
      return std::string(n.substr(6)) + ":type";
  }
  return "xsi:type";
}

// --- writing

class Writer final : public EventFields {
 public:
  explicit Writer(pugi::xml_node el) : el_(el) {}
  void Field(std::string_view name, int32_t& v) override { Put(name, fmt::format("{}", v)); }
  void Field(std::string_view name, float& v) override { Put(name, NumberText::FormatXmlFloat(v)); }
  void Field(std::string_view name, bool& v) override { Put(name, v ? "true" : "false"); }
  void Field(std::string_view name, std::string& v) override { Put(name, v); }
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
  void Enum(std::string_view name, int& v, const EnumInfo& info) override {
    if (v >= 0 && size_t(v) < info.names.size()) Put(name, info.names[size_t(v)]);
    else Put(name, fmt::format("{}", v));
  }

 private:
  static pugi::xml_node Child(pugi::xml_node parent, std::string_view name) {
    return parent.append_child(std::string(name).c_str());
  }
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

std::span<const std::string_view> EventFile::TypeNames() { return kTypeNames; }

std::unique_ptr<DialogueItem> EventFile::MakeCommand(std::string_view typeName) {
  for (const auto& c : kCommands)
    if (c.name == typeName) return c.make();
  return nullptr;
}

DialogueHolder EventFile::Read(std::string_view rawText, const std::string& fileName) {
  std::string storage;
  std::string_view text = Normalise(rawText, storage);
  Source src{text, fileName};

  pugi::xml_document doc;
  auto result = doc.load_buffer(text.data(), text.size(), pugi::parse_default | pugi::parse_ws_pcdata_single | pugi::parse_embed_pcdata,
                                pugi::encoding_utf8);
  if (!result)
    throw EventFileError(fmt::format("{}:{}: not well-formed XML: {}", fileName, src.LineOf(result.offset),
                                     result.description()));
  pugi::xml_node root = doc.document_element();
  if (!Named(root, "DialogueHolder"))
    src.Fail(root, fmt::format("the root element is \"{}\", not \"DialogueHolder\"", root.name()));

  DialogueHolder holder;
  pugi::xml_node items = ChildNamed(root, "items");
  if (!items) return holder;
  const std::string typeAttr = TypeAttributeName(root);
  Children children;
  for (pugi::xml_node el = items.first_child(); el; el = el.next_sibling()) {
    if (el.type() != pugi::node_element) continue;
    if (!Named(el, "DialogueItem")) continue;  // not an entry of the list: ignored
    pugi::xml_attribute type = el.attribute(typeAttr.c_str());
    if (!type) src.Fail(el, fmt::format("a \"DialogueItem\" without {} naming its command", typeAttr));
    std::string_view typeName = type.value();
    std::shared_ptr<DialogueItem> item;
    for (const auto& c : kCommands)
      if (c.name == typeName) {
        item = c.makeShared();
        break;
      }
    if (!item) src.Fail(el, fmt::format("unknown command type \"{}\"", typeName));
    children.Of(el);
    Reader reader(src, children, item->TypeName());
    item->VisitFields(reader);
    holder.items.push_back(std::move(item));
  }
  return holder;
}

DialogueHolder EventFile::ReadAsset(std::string_view path) {
  auto file = Resources::Find(path, {".xml"});
  if (!file) throw EventFileError(fmt::format("assets/{}: no such event file", path));
  std::string name = "assets/" + file->lexically_relative(Resources::Root()).generic_string();
  std::string text;
  try {
    text = files::ReadText(*file);
  } catch (const FileError& e) {
    throw EventFileError(e.what());
  }
  return Read(text, name);
}

std::string EventFile::Write(const DialogueHolder& holder) {
  pugi::xml_document doc;
  auto decl = doc.append_child(pugi::node_declaration);
  decl.append_attribute("version") = "1.0";
  decl.append_attribute("encoding") = "utf-8";
  auto root = doc.append_child("DialogueHolder");
  root.append_attribute("xmlns:xsi") = std::string(XSI_NAMESPACE).c_str();
  root.append_attribute("xmlns:xsd") = std::string(XSD_NAMESPACE).c_str();
  auto items = root.append_child("items");
  for (const auto& item : holder.items) {
    if (!item) continue;
    auto el = items.append_child("DialogueItem");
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
  for (char c : text) {
    if (c == '\r') escaped += "&#13;";
    else escaped += c;
  }
  return escaped;
}

}  // namespace halvik
