// Reading event files: pugixml parses, one field reader fills each command from its element.
#include "events/EventFile.h"

#include "events/NumberText.h"
#include "platform/core/Files.h"
#include "platform/core/Log.h"
#include "platform/core/Resources.h"

#include <fmt/format.h>
#include <pugixml.hpp>

#include <algorithm>

namespace halvik {
namespace {

// Single-whitespace mode keeps blank text when it is an element's only content, so a string field
// of one space reads as " " and not as empty. Embedding stores text in the element itself, not in
// a child node.
constexpr unsigned kParseOptions = pugi::parse_default | pugi::parse_ws_pcdata_single | pugi::parse_embed_pcdata;

// Holds a view and a reference, so the text and the file name must outlive it. The text has to be
// the one handed to the parser, or offsets would give wrong lines.
struct Source {
  std::string_view text;  // the parsed text, for turning offsets into lines
  const std::string& file;

  [[noreturn]] void Fail(ptrdiff_t offset, const std::string& problem) const {
    throw EventFileError(fmt::format("{}:{}: {}", file, PlaceInText(text, offset).line, problem));
  }
};

std::string Quoted(std::string_view s) {
  if (s.size() > 40) return fmt::format("\"{}...\"", s.substr(0, 40));
  return fmt::format("\"{}\"", s);
}

// One command element as the field reader sees it: the element (node 0) and the elements
// below it that stored fields use, down to an entry's fields (a choice's "gotoLine").
struct Tree {
  // Links are indices, not pointers, because the vector moves its nodes when it grows. This value
  // marks the end of a chain or an absent node.
  static constexpr uint32_t NONE = UINT32_MAX;
  // Levels count from the command: 0 is the command, 1 a field, 2 a list entry, 3 an entry's
  // field. Elements below level 3 are not recorded.
  static constexpr size_t DEPTH = 3;
  struct Node {
    // Points into the parsed document, which must therefore outlive the tree.
    std::string_view name;
    pugi::xml_node el;
    uint32_t firstChild = NONE;
    uint32_t lastChild = NONE;
    uint32_t next = NONE;
  };
  std::vector<Node> nodes;

  std::string_view Text(uint32_t i) const { return nodes[i].el.text().get(); }
  ptrdiff_t Offset(uint32_t i) const { return nodes[i].el.offset_debug(); }

  void Clear() { nodes.clear(); }
  // Appends a node and links it as the parent's last child, so siblings keep file order. lastChild
  // saves walking the chain on each append.
  uint32_t Add(uint32_t parent, pugi::xml_node el) {
    auto i = uint32_t(nodes.size());
    nodes.push_back({el.name(), el, NONE, NONE, NONE});
    if (parent != NONE) {
      // Taken only after the push_back above, which may move the nodes and would leave an earlier
      // reference dangling.
      Node& p = nodes[parent];
      if (p.lastChild == NONE) p.firstChild = i;
      else nodes[p.lastChild].next = i;
      p.lastChild = i;
    }
    return i;
  }
  void AddElement(uint32_t parent, pugi::xml_node el, size_t depth) {
    uint32_t i = Add(parent, el);
    if (depth == DEPTH) return;
    for (pugi::xml_node c = el.first_child(); c; c = c.next_sibling())
      if (c.type() == pugi::node_element) AddElement(i, c, depth + 1);
  }
  // With duplicate names the first one in file order wins.
  uint32_t ChildNamed(uint32_t parent, std::string_view name) const {
    for (uint32_t c = nodes[parent].firstChild; c != NONE; c = nodes[c].next)
      if (nodes[c].name == name) return c;
    return NONE;
  }
};

// The children of a command, looked up by field name. Fields are asked for in declared order,
// which is the order files store them in, so each search starts after the last match and
// goes round.
struct Children {
  const Tree* tree = nullptr;
  // Where the next search starts. It is NONE only when the command has no child elements.
  uint32_t next = Tree::NONE;
  // Must run after the tree is filled and again for each command, since it takes the start
  // position from node 0.
  void Of(const Tree& t) {
    tree = &t;
    next = t.nodes[0].firstChild;
  }
  // The first loop runs from the start position to the end, the second from the first child up to
  // that position, so no child is tested twice. With children a, b, c and b just matched, asking
  // for a tests c, then a. A failed search leaves the position alone, so a missing field costs one
  // full round but does not disturb the next lookup.
  uint32_t Find(std::string_view name) {
    const auto& nodes = tree->nodes;
    const uint32_t start = next;
    for (uint32_t c = start; c != Tree::NONE; c = nodes[c].next)
      if (nodes[c].name == name) return Took(c);
    for (uint32_t c = nodes[0].firstChild; c != start; c = nodes[c].next)
      if (nodes[c].name == name) return Took(c);
    return Tree::NONE;
  }

 private:
  uint32_t Took(uint32_t c) {
    next = tree->nodes[c].next;
    if (next == Tree::NONE) next = tree->nodes[0].firstChild;
    return c;
  }
};

// VisitFields of a command calls back one overload per field. Each looks up its element through
// Children and leaves the value untouched when there is none; text that does not parse throws
// through Bad.
class Reader final : public EventFields {
 public:
  Reader(const Source& src, const Tree& tree, Children& children, std::string_view type)
      : src_(src), t_(tree), children_(children), type_(type) {}

  void Field(std::string_view name, int32_t& v) override {
    if (auto c = children_.Find(name); c != NONE) v = Int(c, name);
  }
  void Field(std::string_view name, float& v) override {
    if (auto c = children_.Find(name); c != NONE) v = Float(c, name);
  }
  void Field(std::string_view name, bool& v) override {
    if (auto c = children_.Find(name); c != NONE)
      if (!NumberText::ParseXmlBool(Text(c), v)) Bad(c, name, "is not true or false");
  }
  void Field(std::string_view name, std::string& v) override {
    if (auto c = children_.Find(name); c != NONE) v = Text(c);
  }
  void Field(std::string_view name, char16_t& v) override {
    if (auto c = children_.Find(name); c != NONE) {
      int32_t code = 0;
      // The range is checked before narrowing, as 65536 would otherwise wrap to 0. The text is a
      // number: "65" gives the letter A.
      if (!NumberText::ParseInt(Text(c), code) || code < 0 || code > 0xFFFF)
        Bad(c, name, "is not a character code (0 to 65535)");
      v = char16_t(code);
    }
  }
  void Field(std::string_view name, Vec3& v) override {
    if (auto c = children_.Find(name); c != NONE) v = Vector(c);
  }
  void Field(std::string_view name, std::vector<Choice>& v) override {
    auto list = children_.Find(name);
    if (list == NONE) return;
    // Reached only when the list element exists, so an empty list element empties the vector while
    // an absent one keeps its initial entries.
    v.clear();
    v.reserve(Count(list, "Choice"));
    for (uint32_t e = t_.nodes[list].firstChild; e != NONE; e = t_.nodes[e].next) {
      if (t_.nodes[e].name != "Choice") continue;
      // Starts from a default Choice, so an entry lacking one of its two fields keeps that field's
      // default.
      Choice& choice = v.emplace_back();
      if (auto s = t_.ChildNamed(e, "choiceStr"); s != NONE) choice.choiceStr = Text(s);
      if (auto g = t_.ChildNamed(e, "gotoLine"); g != NONE) choice.gotoLine = Int(g, "gotoLine");
    }
  }
  void Field(std::string_view name, std::vector<std::string>& v) override {
    auto list = children_.Find(name);
    if (list == NONE) return;
    v.clear();
    v.reserve(Count(list, "string"));
    // An empty "string" element still adds an empty entry, which keeps the positions of those
    // after it.
    for (uint32_t e = t_.nodes[list].firstChild; e != NONE; e = t_.nodes[e].next)
      if (t_.nodes[e].name == "string") v.emplace_back(Text(e));
  }
  void Field(std::string_view name, std::vector<Vec3>& v) override {
    auto list = children_.Find(name);
    if (list == NONE) return;
    v.clear();
    v.reserve(Count(list, "Vector3"));
    for (uint32_t e = t_.nodes[list].firstChild; e != NONE; e = t_.nodes[e].next)
      if (t_.nodes[e].name == "Vector3") v.push_back(Vector(e));
  }
  // The value stored is the name's position in info.names, so the third name gives 2. The match is
  // case-sensitive, after trimming.
  void Enum(std::string_view name, int& v, const EnumInfo& info) override {
    auto c = children_.Find(name);
    if (c == NONE) return;
    std::string_view text = NumberText::Trim(Text(c));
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
  static constexpr uint32_t NONE = Tree::NONE;
  std::string_view Text(uint32_t c) const { return t_.Text(c); }
  size_t Count(uint32_t list, std::string_view entry) const {
    size_t n = 0;
    for (uint32_t e = t_.nodes[list].firstChild; e != NONE; e = t_.nodes[e].next) n += t_.nodes[e].name == entry;
    return n;
  }
  // Never returns, so callers use the parsed value straight after the check. A bad gotoLine of
  // "abc" in a command of type T ends as: T: "gotoLine" is not an integer: "abc", after the file
  // and line.
  [[noreturn]] void Bad(uint32_t c, std::string_view name, const std::string& what) const {
    src_.Fail(t_.Offset(c), fmt::format("{}: \"{}\" {}: {}", type_, name, what, Quoted(Text(c))));
  }
  int32_t Int(uint32_t c, std::string_view name) const {
    int32_t v = 0;
    if (!NumberText::ParseInt(Text(c), v)) Bad(c, name, "is not an integer");
    return v;
  }
  float Float(uint32_t c, std::string_view name) const {
    float v = 0;
    if (!NumberText::ParseXmlFloat(Text(c), v)) Bad(c, name, "is not a number");
    return v;
  }
  // Starts from zero, not from the field's present value: an element holding only y = 2 gives 0,
  // 2, 0.
  Vec3 Vector(uint32_t c) const {
    Vec3 v{0, 0, 0};
    if (auto x = t_.ChildNamed(c, "x"); x != NONE) v.x = Float(x, "x");
    if (auto y = t_.ChildNamed(c, "y"); y != NONE) v.y = Float(y, "y");
    if (auto z = t_.ChildNamed(c, "z"); z != NONE) v.z = Float(z, "z");
    return v;
  }

  const Source& src_;
  const Tree& t_;
  // Not const, because each Find moves the search position.
  Children& children_;
  std::string_view type_;
};

// Splits a code point into six-bit groups behind a lead byte that tells the length. 0x20AC takes
// the three-byte branch and gives E2 82 AC.
void AppendUtf8(std::string& out, uint32_t c) {
  if (c < 0x80) {
    out += char(c);
  } else if (c < 0x800) {
    out += char(0xC0 | (c >> 6));
    out += char(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += char(0xE0 | (c >> 12));
    out += char(0x80 | ((c >> 6) & 0x3F));
    out += char(0x80 | (c & 0x3F));
  } else {
    out += char(0xF0 | (c >> 18));
    out += char(0x80 | ((c >> 12) & 0x3F));
    out += char(0x80 | ((c >> 6) & 0x3F));
    out += char(0x80 | (c & 0x3F));
  }
}

// The text as UTF-8 without a byte order mark; UTF-16 files are converted.
std::string_view Normalise(std::string_view text, std::string& storage) {
  auto starts = [&](std::string_view bom) { return text.substr(0, bom.size()) == bom; };
  if (starts("\xEF\xBB\xBF")) return text.substr(3);
  bool le = starts("\xFF\xFE"), be = starts("\xFE\xFF");
  if (!le && !be) return text;
  storage.clear();
  auto unit = [&](size_t i) -> uint32_t {
    // The casts keep bytes from 0x80 up from being sign-extended where char is signed.
    auto a = uint8_t(text[i]), b = uint8_t(text[i + 1]);
    return le ? (a | (b << 8)) : ((a << 8) | b);
  };
  // Starts behind the two-byte mark. A lone last byte does not form a unit and is dropped.
  for (size_t i = 2; i + 1 < text.size(); i += 2) {
    uint32_t c = unit(i);
    if (c >= 0xD800 && c <= 0xDBFF && i + 3 < text.size()) {
      uint32_t lo = unit(i + 2);
      if (lo >= 0xDC00 && lo <= 0xDFFF) {
        // Joins a surrogate pair: D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600. The extra
        // step below skips the second half.
        c = 0x10000 + ((c - 0xD800) << 10) + (lo - 0xDC00);
        i += 2;
      }
    }
    AppendUtf8(storage, c);
  }
  return storage;
}

bool Named(pugi::xml_node n, std::string_view name) {
  return n.type() == pugi::node_element && name == n.name();
}

// Gives a null node, which tests false, when nothing matches.
pugi::xml_node ChildNamed(pugi::xml_node parent, std::string_view name) {
  for (pugi::xml_node c = parent.first_child(); c; c = c.next_sibling())
    if (Named(c, name)) return c;
  return {};
}

// The attribute that carries the type: "xsi:type", or whatever prefix the root binds to the
// schema-instance namespace.
std::string TypeAttributeName(pugi::xml_node root) {
  for (pugi::xml_attribute a = root.first_attribute(); a; a = a.next_attribute()) {
    std::string_view name = a.name();
    // Comparing with a string_view compares the characters, not pointers. A root with xmlns:i
    // bound to that namespace yields "i:type".
    if (name.substr(0, 6) == "xmlns:" && a.value() == EventFile::XSI_NAMESPACE)
      return std::string(name.substr(6)) + ":type";
  }
  return "xsi:type";
}

}  // namespace

unsigned EventFile::XmlParseOptions() { return kParseOptions; }

// Normalises the text, parses it, then turns each DialogueItem into a command in file order. The
// first problem throws, so a caller never gets a partly filled holder.
DialogueHolder EventFile::Read(std::string_view rawText, const std::string& fileName) {
  std::string storage;
  const Source src{Normalise(rawText, storage), fileName};
  pugi::xml_document doc;
  // The encoding is fixed because the text is UTF-8 by now, whatever a converted file's
  // declaration says.
  auto result = doc.load_buffer(src.text.data(), src.text.size(), kParseOptions, pugi::encoding_utf8);
  if (!result)
    throw EventFileError(fmt::format("{}:{}: not well-formed XML: {}", src.file, PlaceInText(src.text, result.offset).line,
                                     result.description()));
  pugi::xml_node root = doc.document_element();
  if (!Named(root, "DialogueHolder"))
    src.Fail(root.offset_debug(), fmt::format("the root element is \"{}\", not \"DialogueHolder\"", root.name()));

  DialogueHolder holder;
  pugi::xml_node items = ChildNamed(root, "items");
  // A root without "items" is a valid, empty holder.
  if (!items) return holder;
  const std::string typeAttr = TypeAttributeName(root);
  // Shared by all commands, so the node storage is reused from one to the next.
  Tree tree;
  Children children;
  for (pugi::xml_node el = items.first_child(); el; el = el.next_sibling()) {
    if (!Named(el, "DialogueItem")) continue;  // not an entry of the list: ignored
    pugi::xml_attribute type = el.attribute(typeAttr.c_str());
    if (!type)
      src.Fail(el.offset_debug(), fmt::format("a \"DialogueItem\" without {} naming its command", typeAttr));
    std::shared_ptr<DialogueItem> item = MakeSharedCommand(type.value());
    if (!item) src.Fail(el.offset_debug(), fmt::format("unknown command type \"{}\"", type.value()));
    // The order matters: the tree is emptied and refilled, then Children is pointed at its new
    // first child, and only then may the fields be visited.
    tree.Clear();
    tree.AddElement(Tree::NONE, el, 0);
    children.Of(tree);
    Reader reader(src, tree, children, item->TypeName());
    item->VisitFields(reader);
    holder.items.push_back(std::move(item));
  }
  return holder;
}

DialogueHolder EventFile::ReadAsset(std::string_view path) {
  auto file = Resources::Find(path, {".xml"});
  if (!file) throw EventFileError(fmt::format("assets/{}: no such event file", path));
  std::string name = Resources::DisplayName(*file);
  std::string text;
  // Turns a read failure into the error type that Read throws too, so callers handle one type.
  try {
    text = files::ReadText(*file);
  } catch (const FileError& e) {
    throw EventFileError(e.what());
  }
  return Read(text, name);
}

}  // namespace halvik
