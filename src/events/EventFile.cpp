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

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <algorithm>
#include <array>
#include <charconv>
#include <cstring>
#include <deque>
#include <functional>
#include <optional>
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
//
// Two readers fill commands through one field reader. The direct reader walks the text once
// and covers the XML that serialisers write: a declaration, elements, attributes, character
// references, line ends. Anything else (comments, CDATA, a doctype, mixed content, unusual
// references, any error) it hands to the document reader, pugixml's tree, which is the one
// that decides what is accepted and words every error.

// Names are short and compared often: whole words at a time instead of a call to memcmp.
uint64_t Load8(const char* p) {
  uint64_t v;
  std::memcpy(&v, p, 8);
  return v;
}
uint32_t Load4(const char* p) {
  uint32_t v;
  std::memcpy(&v, p, 4);
  return v;
}
[[gnu::always_inline]] inline bool Equal(std::string_view a, std::string_view b) {
  const size_t n = a.size();
  if (n != b.size()) return false;
  const char *x = a.data(), *y = b.data();
  if (n >= 8) {
    for (size_t i = 0; i + 8 < n; i += 8)
      if (Load8(x + i) != Load8(y + i)) return false;
    return Load8(x + n - 8) == Load8(y + n - 8);
  }
  if (n >= 4) return Load4(x) == Load4(y) && Load4(x + n - 4) == Load4(y + n - 4);
  for (size_t i = 0; i < n; ++i)
    if (x[i] != y[i]) return false;
  return true;
}

struct Source {
  std::string_view text;  // the parsed text, for turning offsets into lines
  const std::string& file;

  int LineOf(ptrdiff_t offset) const {
    if (offset < 0) return 1;
    size_t end = std::min(size_t(offset), text.size());
    return 1 + int(std::count(text.begin(), text.begin() + ptrdiff_t(end), '\n'));
  }
  [[noreturn]] void Fail(ptrdiff_t offset, const std::string& problem) const {
    throw EventFileError(fmt::format("{}:{}: {}", file, LineOf(offset), problem));
  }
};

std::string Quoted(std::string_view s) {
  if (s.size() > 40) return fmt::format("\"{}...\"", s.substr(0, 40));
  return fmt::format("\"{}\"", s);
}

// One command element as the field reader sees it: the element (node 0) and the elements
// below it that stored fields use, down to an entry's fields (a choice's "gotoLine"), each
// with its text as XML gives it ("" for an element that holds elements).
struct Tree {
  static constexpr uint32_t NONE = UINT32_MAX;
  static constexpr size_t DEPTH = 3;
  struct Node {
    std::string_view name;
    std::string_view text;
    uint32_t firstChild = NONE;
    uint32_t lastChild = NONE;
    uint32_t next = NONE;
    ptrdiff_t offset = 0;  // of the element's name, for error lines
  };
  std::vector<Node> nodes;
  // The document reader's elements, one per node: their texts and offsets are asked of
  // pugixml only when a field needs them.
  std::vector<pugi::xml_node> dom;

  std::string_view Text(uint32_t i) const { return dom.empty() ? nodes[i].text : std::string_view(dom[i].text().get()); }
  ptrdiff_t Offset(uint32_t i) const { return dom.empty() ? nodes[i].offset : dom[i].offset_debug(); }
  std::deque<std::string> decoded;  // texts that references or line ends changed

  void Clear() {
    nodes.clear();
    dom.clear();
    decoded.clear();
  }
  uint32_t Add(uint32_t parent, std::string_view name, ptrdiff_t offset) {
    auto i = uint32_t(nodes.size());
    nodes.push_back({name, {}, NONE, NONE, NONE, offset});
    if (parent != NONE) {
      Node& p = nodes[parent];
      if (p.lastChild == NONE) p.firstChild = i;
      else nodes[p.lastChild].next = i;
      p.lastChild = i;
    }
    return i;
  }
  uint32_t ChildNamed(uint32_t parent, std::string_view name) const {
    for (uint32_t c = nodes[parent].firstChild; c != NONE; c = nodes[c].next)
      if (Equal(nodes[c].name, name)) return c;
    return NONE;
  }
};

// The children of a command, looked up by field name. Fields are asked for in declared order,
// which is the order files store them in, so each search starts after the last match and
// goes round.
struct Children {
  const Tree* tree = nullptr;
  uint32_t next = Tree::NONE;
  void Of(const Tree& t) {
    tree = &t;
    next = t.nodes[0].firstChild;
  }
  uint32_t Find(std::string_view name) {
    const auto& nodes = tree->nodes;
    const uint32_t start = next;
    for (uint32_t c = start; c != Tree::NONE; c = nodes[c].next)
      if (Equal(nodes[c].name, name)) return Took(c);
    for (uint32_t c = nodes[0].firstChild; c != start; c = nodes[c].next)
      if (Equal(nodes[c].name, name)) return Took(c);
    return Tree::NONE;
  }

 private:
  uint32_t Took(uint32_t c) {
    next = tree->nodes[c].next;
    if (next == Tree::NONE) next = tree->nodes[0].firstChild;
    return c;
  }
};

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
    v.clear();
    v.reserve(Count(list, "Choice"));
    for (uint32_t e = t_.nodes[list].firstChild; e != NONE; e = t_.nodes[e].next) {
      if (!Equal(t_.nodes[e].name, "Choice")) continue;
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
    for (uint32_t e = t_.nodes[list].firstChild; e != NONE; e = t_.nodes[e].next)
      if (Equal(t_.nodes[e].name, "string")) v.emplace_back(Text(e));
  }
  void Field(std::string_view name, std::vector<Vec3>& v) override {
    auto list = children_.Find(name);
    if (list == NONE) return;
    v.clear();
    v.reserve(Count(list, "Vector3"));
    for (uint32_t e = t_.nodes[list].firstChild; e != NONE; e = t_.nodes[e].next)
      if (Equal(t_.nodes[e].name, "Vector3")) v.push_back(Vector(e));
  }
  void Enum(std::string_view name, int& v, const EnumInfo& info) override {
    auto c = children_.Find(name);
    if (c == NONE) return;
    std::string_view text = NumberText::Trim(Text(c));
    for (size_t i = 0; i < info.names.size(); ++i)
      if (Equal(info.names[i], text)) {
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
    for (uint32_t e = t_.nodes[list].firstChild; e != NONE; e = t_.nodes[e].next) n += Equal(t_.nodes[e].name, entry);
    return n;
  }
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
  Vec3 Vector(uint32_t c) const {
    Vec3 v{0, 0, 0};
    if (auto x = t_.ChildNamed(c, "x"); x != NONE) v.x = Float(x, "x");
    if (auto y = t_.ChildNamed(c, "y"); y != NONE) v.y = Float(y, "y");
    if (auto z = t_.ChildNamed(c, "z"); z != NONE) v.z = Float(z, "z");
    return v;
  }

  const Source& src_;
  const Tree& t_;
  Children& children_;
  std::string_view type_;
};

// Every type name is "Dialogue" and a word; its length and the word's first two letters tell
// the 18 apart, so one comparison confirms the match.
constexpr uint32_t TypeKey(std::string_view name) {
  return name.size() < 10 ? 0 : uint32_t(name.size()) << 16 | uint32_t(uint8_t(name[8])) << 8 | uint8_t(name[9]);
}
constexpr auto kTypeKeys = [] {
  std::array<uint32_t, std::size(kCommands)> keys{};
  for (size_t i = 0; i < keys.size(); ++i) keys[i] = TypeKey(kCommands[i].name);
  return keys;
}();
static_assert([] {
  for (size_t i = 0; i < kTypeKeys.size(); ++i)
    for (size_t j = i + 1; j < kTypeKeys.size(); ++j)
      if (kTypeKeys[i] == kTypeKeys[j]) return false;
  return true;
}(), "two command type names share a key");

const CommandType* CommandNamed(std::string_view typeName) {
  const uint32_t key = TypeKey(typeName);
  for (size_t i = 0; i < kTypeKeys.size(); ++i)
    if (kTypeKeys[i] == key) return Equal(kCommands[i].name, typeName) ? &kCommands[i] : nullptr;
  return nullptr;
}

// Fills a command from its tree; a value that does not read is an EventFileError.
void ReadFields(DialogueItem& item, const Source& src, const Tree& tree, Children& children) {
  children.Of(tree);
  Reader reader(src, tree, children, item.TypeName());
  item.VisitFields(reader);
}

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
    AppendUtf8(storage, c);
  }
  return storage;
}

// The attribute that carries the type: "xsi:type", or whatever prefix the root binds to the
// schema-instance namespace.
template <class Attributes>
std::string TypeAttributeName(const Attributes& attributes) {
  for (const auto& [name, value] : attributes)
    if (name.substr(0, 6) == "xmlns:" && value == EventFile::XSI_NAMESPACE)
      return std::string(name.substr(6)) + ":type";
  return "xsi:type";
}

// --- the document reader

constexpr unsigned kParseOptions = pugi::parse_default | pugi::parse_ws_pcdata_single | pugi::parse_embed_pcdata;

bool Named(pugi::xml_node n, std::string_view name) {
  return n.type() == pugi::node_element && name == n.name();
}

pugi::xml_node ChildNamed(pugi::xml_node parent, std::string_view name) {
  for (pugi::xml_node c = parent.first_child(); c; c = c.next_sibling())
    if (Named(c, name)) return c;
  return {};
}

void AddElement(Tree& t, uint32_t parent, pugi::xml_node el, size_t depth) {
  uint32_t i = t.Add(parent, el.name(), 0);
  t.dom.push_back(el);
  if (depth == Tree::DEPTH) return;
  for (pugi::xml_node c = el.first_child(); c; c = c.next_sibling())
    if (c.type() == pugi::node_element) AddElement(t, i, c, depth + 1);
}

DialogueHolder DocumentRead(const Source& src) {
  pugi::xml_document doc;
  auto result = doc.load_buffer(src.text.data(), src.text.size(), kParseOptions, pugi::encoding_utf8);
  if (!result)
    throw EventFileError(fmt::format("{}:{}: not well-formed XML: {}", src.file, src.LineOf(result.offset),
                                     result.description()));
  pugi::xml_node root = doc.document_element();
  if (!Named(root, "DialogueHolder"))
    src.Fail(root.offset_debug(), fmt::format("the root element is \"{}\", not \"DialogueHolder\"", root.name()));

  DialogueHolder holder;
  pugi::xml_node items = ChildNamed(root, "items");
  if (!items) return holder;
  std::vector<std::pair<std::string_view, std::string_view>> rootAttributes;
  for (pugi::xml_attribute a = root.first_attribute(); a; a = a.next_attribute())
    rootAttributes.emplace_back(a.name(), a.value());
  const std::string typeAttr = TypeAttributeName(rootAttributes);
  Tree tree;
  Children children;
  for (pugi::xml_node el = items.first_child(); el; el = el.next_sibling()) {
    if (!Named(el, "DialogueItem")) continue;  // not an entry of the list: ignored
    pugi::xml_attribute type = el.attribute(typeAttr.c_str());
    if (!type)
      src.Fail(el.offset_debug(), fmt::format("a \"DialogueItem\" without {} naming its command", typeAttr));
    const CommandType* command = CommandNamed(type.value());
    if (!command) src.Fail(el.offset_debug(), fmt::format("unknown command type \"{}\"", type.value()));
    std::shared_ptr<DialogueItem> item = command->makeShared();
    tree.Clear();
    AddElement(tree, Tree::NONE, el, 0);
    ReadFields(*item, src, tree, children);
    holder.items.push_back(std::move(item));
  }
  return holder;
}

// --- the direct reader

// Names in plain ASCII, [A-Za-z_:][A-Za-z0-9_:.-]*; anything wider goes to the document reader.
enum : uint8_t { kNameStart = 1, kNameChar = 2 };
constexpr auto kNameClass = [] {
  std::array<uint8_t, 256> k{};
  for (int c = 0; c < 256; ++c) {
    bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || c == ':';
    bool other = (c >= '0' && c <= '9') || c == '-' || c == '.';
    k[size_t(c)] = uint8_t((letter ? kNameStart | kNameChar : 0) | (other ? kNameChar : 0));
  }
  return k;
}();

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// Elements are short and many, so the scans look at 16 bytes at a time where the machine
// allows: a byte loop that stops after a few bytes, at a different place each time, costs
// more in missed branches than in the bytes it reads.
#if defined(__SSE2__)
class Block {
 public:
  static constexpr ptrdiff_t SIZE = 16;
  static constexpr unsigned ALL = 0xFFFF;
  explicit Block(const char* p) : v_(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p))) {}
  unsigned Space() const { return Mask(Or(Or(Eq(' '), Eq('\t')), Or(Eq('\n'), Eq('\r')))); }
  unsigned Tag() const { return Mask(Eq('<')); }
  // Where plain text stops besides a tag: a reference, a carriage return or a NUL.
  unsigned Rewrite() const { return Mask(Or(Eq('&'), Or(Eq('\r'), Eq('\0')))); }
  unsigned NameChar() const {
    __m128i letter = InRange(_mm_or_si128(v_, _mm_set1_epi8(0x20)), 'a', 26);
    __m128i other = Or(InRange(v_, '0', 10), InRange(v_, '-', 2));  // digits, '-' and '.'
    return Mask(Or(Or(letter, other), Or(Eq('_'), Eq(':'))));
  }
  unsigned Same(const Block& o) const { return Mask(_mm_cmpeq_epi8(v_, o.v_)); }
  unsigned ValueStop(char quote) const {
    __m128i breaks = Or(Or(Eq('\t'), Eq('\n')), Or(Eq('\r'), Eq('\0')));
    return Mask(Or(Or(Eq(quote), breaks), Or(Eq('&'), Eq('<'))));
  }

 private:
  __m128i Eq(char c) const { return _mm_cmpeq_epi8(v_, _mm_set1_epi8(c)); }
  static __m128i Or(__m128i a, __m128i b) { return _mm_or_si128(a, b); }
  static unsigned Mask(__m128i m) { return unsigned(_mm_movemask_epi8(m)); }
  // Bytes from lo to lo + n - 1, moved so that lo is the smallest signed byte.
  static __m128i InRange(__m128i x, char lo, int n) {
    __m128i moved = _mm_add_epi8(x, _mm_set1_epi8(char(-128 - lo)));
    return _mm_cmplt_epi8(moved, _mm_set1_epi8(char(-128 + n)));
  }
  __m128i v_;
};
unsigned Below(ptrdiff_t n) { return n >= Block::SIZE ? Block::ALL : (1u << n) - 1; }
#endif

class DirectReader {
 public:
  explicit DirectReader(const Source& src)
      : src_(src), begin_(src.text.data()), end_(src.text.data() + src.text.size()), p_(begin_) {}

  // The event, or false when the text is left to the document reader.
  bool Read(DialogueHolder& holder) {
    if (!Prolog()) return false;
    std::string_view name;
    bool empty = false;
    attributes_.clear();
    if (!StartTag(name, &attributes_, empty) || name != "DialogueHolder") return false;
    typeAttr_ = TypeAttributeName(attributes_);
    if (!empty && !RootContent(name, holder)) return false;
    SkipSpace();
    return p_ == end_;
  }

 private:
  using Attributes = std::vector<std::pair<std::string_view, std::string_view>>;

  // An optional declaration at the very start, then white space up to the root's name.
  bool Prolog() {
    std::string_view s = src_.text;
    if (s.substr(0, 5) == "<?xml" && s.size() > 5 && IsSpace(s[5])) {
      size_t close = s.find("?>", 5);
      if (close == std::string_view::npos || s.substr(0, close).find('\0') != std::string_view::npos) return false;
      p_ = begin_ + close + 2;
    }
    SkipSpace();
    if (end_ - p_ < 2 || *p_ != '<') return false;
    ++p_;
    return true;
  }

  bool SkipSpace() {
    const char* q = p_;
    while (q < end_ && IsSpace(*q)) ++q;
    bool skipped = q != p_;
    p_ = q;
    return skipped;
  }

  const char* NameEnd(const char* q) const {
#if defined(__SSE2__)
    for (; end_ - q >= Block::SIZE; q += Block::SIZE)
      if (unsigned stop = ~Block(q).NameChar() & Block::ALL) return q + __builtin_ctz(stop);
#endif
    while (q < end_ && (kNameClass[uint8_t(*q)] & kNameChar)) ++q;
    return q;
  }

  bool Name(std::string_view& out) {
    if (p_ >= end_ || !(kNameClass[uint8_t(*p_)] & kNameStart)) return false;
    const char* q = NameEnd(p_ + 1);
    out = std::string_view(p_, size_t(q - p_));
    p_ = q;
    return true;
  }

  // From just after "<" to just after ">" or "/>".
  bool StartTag(std::string_view& name, Attributes* attributes, bool& empty) {
    if (!Name(name)) return false;
    for (;;) {
      bool space = p_ < end_ && IsSpace(*p_) && SkipSpace();
      if (p_ >= end_) return false;
      if (*p_ == '>') {
        ++p_;
        empty = false;
        return true;
      }
      if (*p_ == '/') {
        if (end_ - p_ < 2 || p_[1] != '>') return false;
        p_ += 2;
        empty = true;
        return true;
      }
      std::string_view attribute;
      if (!space || !Name(attribute)) return false;
      SkipSpace();
      if (p_ >= end_ || *p_ != '=') return false;
      ++p_;
      SkipSpace();
      if (p_ >= end_ || (*p_ != '"' && *p_ != '\'')) return false;
      char quote = *p_++;
      const char* q = ValueEnd(p_, quote);
      // Values the document reader would rewrite (references, white space) are left to it.
      if (q == end_ || *q != quote) return false;
      if (attributes) attributes->emplace_back(attribute, std::string_view(p_, size_t(q - p_)));
      p_ = q + 1;
    }
  }

  // The closing quote of an attribute value, or the first byte that the direct reader leaves
  // to the document reader: a reference, a "<", a NUL or white space other than a space.
  const char* ValueEnd(const char* q, char quote) const {
    auto stops = [quote](char c) {
      return c == quote || c == '&' || c == '<' || c == '\0' || c == '\t' || c == '\n' || c == '\r';
    };
#if defined(__SSE2__)
    for (; end_ - q >= Block::SIZE; q += Block::SIZE)
      if (unsigned stop = Block(q).ValueStop(quote)) return q + __builtin_ctz(stop);
#endif
    while (q < end_ && !stops(*q)) ++q;
    return q;
  }

  bool InText(const char* p) const {
    return std::less_equal<const char*>()(begin_, p) && std::less<const char*>()(p, end_);
  }

  // From just after "</" to just after ">". `name` is the start tag's, in the text, so that
  // 16 bytes from it can be read when the text goes on that far.
  bool EndTag(std::string_view name) {
    const size_t n = name.size();
    if (size_t(end_ - p_) <= n) return false;
    bool same = true;
#if defined(__SSE2__)
    if (ptrdiff_t(n) <= Block::SIZE && end_ - p_ >= Block::SIZE && InText(name.data()) &&
        end_ - name.data() >= Block::SIZE) {
      unsigned want = Below(ptrdiff_t(n));
      same = (Block(p_).Same(Block(name.data())) & want) == want;
    } else
#endif
    {
      for (size_t i = 0; i < n && same; ++i) same = p_[i] == name[i];
    }
    if (!same || (kNameClass[uint8_t(p_[n])] & kNameChar)) return false;
    p_ += n;
    if (*p_ != '>') {
      SkipSpace();
      if (p_ >= end_ || *p_ != '>') return false;
    }
    ++p_;
    return true;
  }

  // Text up to the next "<", and whether it holds anything to rewrite. False at a NUL, which
  // ends the document reader's text early, or at the end of input, inside an open element.
  bool TextRun(bool& rewrite) {
    const char* q = p_;
    rewrite = false;
#if defined(__SSE2__)
    for (; end_ - q >= Block::SIZE; q += Block::SIZE) {
      Block b(q);
      unsigned tag = b.Tag(), other = b.Rewrite();
      if (!(tag | other)) continue;
      // Anything to rewrite before the tag is rare: the byte loop below judges it.
      if (other & (tag ^ (tag - 1))) break;
      p_ = q + __builtin_ctz(tag);
      return end_ - p_ >= 2;
    }
#endif
    for (; q < end_ && *q != '<'; ++q) {
      if (*q == '\0') return false;
      rewrite |= *q == '&' || *q == '\r';
    }
    p_ = q;
    return end_ - q >= 2;
  }

  // Whether a run of text (before `p_`) is white space only.
  bool SpaceOnly(const char* q) const {
#if defined(__SSE2__)
    for (; q < p_ && end_ - q >= Block::SIZE; q += Block::SIZE)
      if (~Block(q).Space() & Below(p_ - q)) return false;
#endif
    for (; q < p_; ++q)
      if (!IsSpace(*q)) return false;
    return true;
  }

  // The text of an element as XML gives it: line ends as "\n", the five entities and
  // character references replaced. False for a reference the document reader should judge.
  static bool Decode(std::string_view raw, std::string& out) {
    out.clear();
    out.reserve(raw.size());
    for (size_t i = 0; i < raw.size(); ++i) {
      char c = raw[i];
      if (c == '\r') {
        out += '\n';
        if (i + 1 < raw.size() && raw[i + 1] == '\n') ++i;
        continue;
      }
      if (c != '&') {
        out += c;
        continue;
      }
      size_t semi = raw.find(';', i);
      if (semi == std::string_view::npos || semi - i > 10) return false;
      std::string_view ref = raw.substr(i + 1, semi - i - 1);
      i = semi;
      if (ref == "lt") out += '<';
      else if (ref == "gt") out += '>';
      else if (ref == "amp") out += '&';
      else if (ref == "quot") out += '"';
      else if (ref == "apos") out += '\'';
      else if (ref.size() > 1 && ref[0] == '#') {
        bool hex = ref[1] == 'x';
        std::string_view digits = ref.substr(hex ? 2 : 1);
        uint32_t code = 0;
        auto [last, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), code, hex ? 16 : 10);
        if (digits.empty() || digits[0] == '+' || digits[0] == '-' || ec != std::errc() ||
            last != digits.data() + digits.size())
          return false;
        if (code == 0 || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return false;
        AppendUtf8(out, code);
      } else {
        return false;
      }
    }
    return true;
  }

  struct Open {
    std::string_view name;
    uint32_t node;  // Tree::NONE below the depth fields use, or in a skipped element
    bool hasChildren;
  };

  // The content of an open element up to and with its end tag. Its elements go into `tree`
  // below `node`, as deep as fields use them.
  bool Content(Tree& tree, std::string_view name, uint32_t node) {
    open_.clear();
    open_.push_back({name, node, false});
    while (!open_.empty()) {
      const char* text = p_;
      bool rewrite = false;
      if (!TextRun(rewrite)) return false;
      Open& top = open_.back();
      char next = p_[1];
      if (next == '/') {
        if (top.hasChildren) {
          if (!SpaceOnly(text)) return false;  // text beside elements
        } else if (top.node != Tree::NONE && !SetText(tree, top.node, text, rewrite)) {
          return false;
        }
        p_ += 2;
        if (!EndTag(top.name)) return false;
        open_.pop_back();
        continue;
      }
      if (next == '!' || next == '?' || !SpaceOnly(text)) return false;
      top.hasChildren = true;
      ++p_;
      ptrdiff_t at = p_ - begin_;
      std::string_view childName;
      bool empty = false;
      if (!StartTag(childName, nullptr, empty)) return false;
      uint32_t child = Tree::NONE;
      if (top.node != Tree::NONE && open_.size() <= Tree::DEPTH) child = tree.Add(top.node, childName, at);
      if (empty) continue;
      // Most elements hold only text: read it and the end tag here.
      text = p_;
      if (!TextRun(rewrite)) return false;
      if (p_[1] == '/') {
        if (child != Tree::NONE && !SetText(tree, child, text, rewrite)) return false;
        p_ += 2;
        if (!EndTag(childName)) return false;
        continue;
      }
      if (p_[1] == '!' || p_[1] == '?' || !SpaceOnly(text)) return false;
      open_.push_back({childName, child, false});
      p_ = text;  // the loop reads the white space again, cheaply, before the child
    }
    return true;
  }

  bool SetText(Tree& tree, uint32_t node, const char* text, bool rewrite) {
    std::string_view raw(text, size_t(p_ - text));
    if (rewrite) {
      if (!Decode(raw, tree.decoded.emplace_back())) return false;
      raw = tree.decoded.back();
    }
    tree.nodes[node].text = raw;
    return true;
  }

  // Up to the next tag inside an element that holds only elements: false for text, a
  // comment, a CDATA section or an instruction; `closing` at the element's own end tag.
  bool NextTag(bool& closing) {
    const char* text = p_;
    bool rewrite = false;
    if (!TextRun(rewrite) || !SpaceOnly(text)) return false;
    char next = p_[1];
    if (next == '!' || next == '?') return false;
    closing = next == '/';
    p_ += closing ? 2 : 1;
    return true;
  }

  // The root's content: the first "items" is the list; other elements are only checked.
  bool RootContent(std::string_view rootName, DialogueHolder& holder) {
    bool listed = false;
    for (;;) {
      bool closing = false;
      if (!NextTag(closing)) return false;
      if (closing) return EndTag(rootName);
      std::string_view name;
      bool empty = false;
      if (!StartTag(name, nullptr, empty)) return false;
      if (name == "items" && !listed) {
        listed = true;
        if (!empty && !Items(name, holder)) return false;
      } else if (!empty && !Content(tree_, name, Tree::NONE)) {
        return false;
      }
    }
  }

  bool Items(std::string_view listName, DialogueHolder& holder) {
    for (;;) {
      bool closing = false;
      if (!NextTag(closing)) return false;
      if (closing) return EndTag(listName);
      ptrdiff_t at = p_ - begin_;
      std::string_view name;
      bool empty = false;
      attributes_.clear();
      if (!StartTag(name, &attributes_, empty)) return false;
      if (name != "DialogueItem") {
        if (!empty && !Content(tree_, name, Tree::NONE)) return false;
        continue;
      }
      const CommandType* command = nullptr;
      for (const auto& [attribute, value] : attributes_)
        if (Equal(attribute, typeAttr_)) {
          command = CommandNamed(value);
          break;
        }
      if (!command) return false;
      std::shared_ptr<DialogueItem> item = command->makeShared();
      tree_.Clear();
      tree_.Add(Tree::NONE, name, at);
      if (!empty && !Content(tree_, name, 0)) return false;
      ReadFields(*item, src_, tree_, children_);
      holder.items.push_back(std::move(item));
    }
  }

  const Source& src_;
  const char* begin_;
  const char* end_;
  const char* p_;
  std::string typeAttr_;
  Attributes attributes_;
  std::vector<Open> open_;
  Tree tree_;
  Children children_;
};

std::optional<DialogueHolder> DirectRead(const Source& src) {
  DialogueHolder holder;
  try {
    if (!DirectReader(src).Read(holder)) return std::nullopt;
  } catch (const EventFileError&) {
    return std::nullopt;  // the document reader words the error
  }
  return holder;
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
  Source src{Normalise(rawText, storage), fileName};
  if (auto holder = DirectRead(src)) return std::move(*holder);
  return DocumentRead(src);
}

std::optional<DialogueHolder> EventFile::ReadDirect(std::string_view rawText, const std::string& fileName) {
  std::string storage;
  return DirectRead(Source{Normalise(rawText, storage), fileName});
}

DialogueHolder EventFile::ReadDocument(std::string_view rawText, const std::string& fileName) {
  std::string storage;
  return DocumentRead(Source{Normalise(rawText, storage), fileName});
}

unsigned EventFile::XmlParseOptions() { return kParseOptions; }

DialogueHolder EventFile::ReadAsset(std::string_view path) {
  auto file = Resources::Find(path, {".xml"});
  if (!file) throw EventFileError(fmt::format("assets/{}: no such event file", path));
  std::string name = Resources::DisplayName(*file);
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
