/*
 * Turns tagged text into positioned runs in two passes. Parser consumes tags and produces tokens
 * carrying their style, colour and character index; Layouter then measures those tokens, groups
 * them into words, breaks lines and emits runs. Character indices are fixed during parsing, so
 * spaces dropped at a line break still count and VisibleText can cut a run by index alone.
 * PlainText and CharacterCount need just the first pass and touch no font.
 */
#include "platform/ui/RichText.h"

#include "platform/core/Log.h"
#include "platform/core/ResetHooks.h"
#include "platform/ui/Fonts.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <set>

namespace halvik {
namespace {

enum class Kind { Text, Space, Newline, Sprite };

// A stretch of input with one style and colour. `chars` counts code points rather than bytes, and
// `firstChar` is the index of the first one in the whole text, with tags left out.
struct Token {
  Kind kind = Kind::Text;
  std::string text;  // Text: letters; Space: " "
  int style = 0;
  bool hasColor = false;
  Color color;
  std::string sheet;
  std::string frameName;
  int spriteIndex = -1;
  int chars = 0;
  int firstChar = 0;
};

// Reads the length from the lead byte alone: 0xE2 shifted right by 4 is 0xE, so three bytes.
// Continuation bytes aren't checked and the result can run past the end of the string, so callers
// that slice must clamp it.
size_t Utf8Length(unsigned char lead) {
  if (lead < 0x80) return 1;
  if ((lead >> 5) == 0x6) return 2;
  if ((lead >> 4) == 0xE) return 3;
  if ((lead >> 3) == 0x1E) return 4;
  return 1;  // a stray byte counts as one character
}

std::string Lower(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = char(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

std::string_view Trim(std::string_view s) {
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
  return s;
}

std::string Unquote(std::string_view s) {
  s = Trim(s);
  // A lone quote character is kept, since the size test demands an opening and a closing one.
  if (s.size() >= 2 && (s.front() == '"' || s.front() == '\'') && s.back() == s.front()) s = s.substr(1, s.size() - 2);
  return std::string(s);
}

// Accepts plain digits without a sign. On failure `out` keeps its old value, which lets callers go
// on to treat the text as a name.
bool ParseInt(std::string_view s, int& out) {
  s = Trim(s);
  if (s.empty()) return false;
  int v = 0;
  for (char c : s) {
    if (c < '0' || c > '9') return false;
    v = v * 10 + (c - '0');
    // Stopping above 1000000 inside the loop keeps `v` far from integer overflow however many
    // digits follow.
    if (v > 1000000) return false;
  }
  out = v;
  return true;
}

// key=value pairs after a tag name: values may be quoted and hold spaces.
std::vector<std::pair<std::string, std::string>> Attributes(std::string_view s) {
  // A key without "=" gets an empty value. Spaces around "=" are not skipped, so `index = 3` does
  // not yield index with the value 3.
  std::vector<std::pair<std::string, std::string>> out;
  size_t i = 0;
  while (i < s.size()) {
    while (i < s.size() && s[i] == ' ') ++i;
    size_t keyStart = i;
    while (i < s.size() && s[i] != '=' && s[i] != ' ') ++i;
    std::string key = Lower(s.substr(keyStart, i - keyStart));
    std::string value;
    if (i < s.size() && s[i] == '=') {
      ++i;
      if (i < s.size() && (s[i] == '"' || s[i] == '\'')) {
        char q = s[i++];
        size_t end = s.find(q, i);
        if (end == std::string_view::npos) end = s.size();
        value = std::string(s.substr(i, end - i));
        // After an unclosed quote this is one past the size; the loop conditions compare with `<`,
        // so the scan just ends.
        i = end + 1;
      } else {
        size_t start = i;
        while (i < s.size() && s[i] != ' ') ++i;
        value = std::string(s.substr(start, i - start));
      }
    }
    if (!key.empty()) out.emplace_back(std::move(key), std::move(value));
  }
  return out;
}

// Holds the open tags while tokens are built. Bold and italic are depth counters, so
// `<b><b>x</b>y</b>` keeps y bold, while colours form a stack whose top applies. Keeps a reference
// to the settings, which must outlive it.
struct Parser {
  explicit Parser(const RichTextSettings& s) : settings(s) {}
  const RichTextSettings& settings;
  std::vector<Token> tokens;
  int bold = 0, italic = 0;
  std::vector<Color> colors;
  int chars = 0;

  int Style() const {
    return ((settings.bold || bold > 0) ? Fonts::Bold : 0) | ((settings.italic || italic > 0) ? Fonts::Italic : 0);
  }

  Token Make(Kind kind) const {
    Token t;
    t.kind = kind;
    t.style = Style();
    t.hasColor = !colors.empty();
    if (t.hasColor) t.color = colors.back();
    t.firstChar = chars;
    return t;
  }

  void AddChar(std::string_view ch) {
    // Letters join the last token while kind, style and colour match; otherwise a new token
    // starts. A tag that changes nothing therefore doesn't split the text.
    Token& last = tokens.empty() ? tokens.emplace_back(Make(Kind::Text)) : tokens.back();
    Token probe = Make(Kind::Text);
    if (last.kind != Kind::Text || last.style != probe.style || last.hasColor != probe.hasColor ||
        (probe.hasColor && !(last.color == probe.color))) {
      tokens.push_back(probe);
    }
    tokens.back().text += ch;
    tokens.back().chars += 1;
    ++chars;
  }

  void Add(Kind kind, std::string text = {}) {
    Token t = Make(kind);
    t.text = std::move(text);
    t.chars = 1;
    ++chars;
    tokens.push_back(std::move(t));
  }

  // Applies a tag; false when it is not one we know (then it shows as text).
  bool Tag(std::string_view raw) {
    std::string_view body = Trim(raw);
    std::string lower = Lower(body);
    if (lower == "b") return ++bold, true;
    if (lower == "/b") return bold = std::max(0, bold - 1), true;
    if (lower == "i") return ++italic, true;
    if (lower == "/i") return italic = std::max(0, italic - 1), true;
    if (lower == "br" || lower == "br/" || lower == "br /") return Add(Kind::Newline, "\n"), true;
    if (lower == "/color") {
      if (!colors.empty()) colors.pop_back();
      return true;
    }
    if (lower.rfind("color", 0) == 0) {
      std::string_view rest = Trim(body.substr(5));
      // Rejects longer names that merely begin with "color", such as `<colorful>`, which then show
      // as text.
      if (rest.empty() || rest[0] != '=') return false;
      auto c = Color::Parse(Unquote(rest.substr(1)));
      if (!c) return false;
      colors.push_back(*c);
      return true;
    }
    if (lower.rfind("sprite", 0) == 0 && (lower.size() == 6 || lower[6] == '=' || lower[6] == ' ')) {
      Token t = Make(Kind::Sprite);
      t.sheet = settings.defaultSpriteSheet;
      std::string_view rest = body.substr(6);
      if (!rest.empty() && rest[0] == '=') {
        // <sprite="Sheet" ...> or <sprite=3>
        auto attrs = Attributes(std::string("sprite") + std::string(rest));
        // Prefixing the word "sprite" makes the tag's own value the first attribute: `="Icons"
        // index=3` becomes sprite=Icons, index=3. A numeric value is a frame index in the default
        // sheet, anything else a sheet name.
        std::string value = attrs.empty() ? "" : attrs[0].second;
        int index;
        if (ParseInt(value, index)) t.spriteIndex = index;
        else t.sheet = value;
        rest = {};
        for (size_t i = 1; i < attrs.size(); ++i) {
          // An index that isn't a number falls through to the last branch and rejects the whole
          // tag. The token hasn't been added yet, so rejection leaves no trace and the tag shows
          // as text.
          if (attrs[i].first == "index" && ParseInt(attrs[i].second, index)) t.spriteIndex = index;
          else if (attrs[i].first == "name") t.frameName = attrs[i].second;
          else if (attrs[i].first != "tint") return false;
        }
      } else {
        for (auto& [k, v] : Attributes(rest)) {
          int index;
          if (k == "index" && ParseInt(v, index)) t.spriteIndex = index;
          else if (k == "name") t.frameName = v;
          else if (k != "tint") return false;
        }
      }
      if (t.spriteIndex < 0 && t.frameName.empty()) t.spriteIndex = 0;
      // The index stays non-negative even for a named frame, because isSprite() uses it to
      // recognise an icon whose sprite wasn't found.
      if (t.spriteIndex < 0) t.spriteIndex = 0;  // resolved by name at layout
      t.chars = 1;
      ++chars;
      tokens.push_back(std::move(t));
      return true;
    }
    return false;
  }

  void Parse(std::string_view text) {
    size_t i = 0;
    while (i < text.size()) {
      char c = text[i];
      if (c == '<' && settings.richText) {
        size_t close = text.find('>', i + 1);
        // If the tag is refused, the "<" falls through to AddChar as an ordinary letter and
        // scanning resumes right after it, so a valid tag later in the text is still found.
        if (close != std::string_view::npos && Tag(text.substr(i + 1, close - i - 1))) {
          i = close + 1;
          continue;
        }
      }
      if (c == '\n') {
        Add(Kind::Newline, "\n");
        ++i;
      } else if (c == '\r') {
        // Carriage returns are dropped without being counted, so a CR LF pair makes one line
        // break.
        ++i;
      } else if (c == ' ' || c == '\t') {
        Add(Kind::Space, " ");
        ++i;
      } else {
        // The clamp stops a sequence cut off at the end of the text from reading beyond it.
        size_t n = std::min(Utf8Length(static_cast<unsigned char>(c)), text.size() - i);
        AddChar(text.substr(i, n));
        i += n;
      }
    }
  }
};

// Missing icons are reported once each (until the next Engine::Reset).
std::set<std::string>& Reported() {
  static std::set<std::string> reported;
  return reported;
}
// Exists for its initialiser, which registers the reset hook during static initialisation.
const bool resetRegistered = RegisterReset([] { Reported().clear(); });

// Returns null for a missing sheet or frame, and layout carries on with an icon of no width. A
// sheet that fails to load is remembered by its name and a missing frame as sheet#frame, so
// repeated layouts don't flood the log.
const Sprite* FindIcon(const Token& t) {
  std::set<std::string>& reported = Reported();
  const SpriteSheet* sheet = nullptr;
  try {
    sheet = SpriteSheet::Get(t.sheet);
  } catch (const DataError& e) {
    if (reported.insert(t.sheet).second) Log::Error(e.what());
    return nullptr;
  }
  if (!sheet) return nullptr;
  const Sprite* s = t.frameName.empty() ? sheet->Frame(t.spriteIndex) : sheet->Find(t.frameName);
  if (!s) {
    std::string key = t.sheet + "#" + (t.frameName.empty() ? std::to_string(t.spriteIndex) : t.frameName);
    if (reported.insert(key).second)
      Log::Errorf("Rich text: the sprite sheet \"{}\" has no icon {}", t.sheet,
                  t.frameName.empty() ? std::to_string(t.spriteIndex) : "\"" + t.frameName + "\"");
  }
  return s;
}

struct Layouter {
  explicit Layouter(const RichTextSettings& s) : settings(s) {}
  const RichTextSettings& settings;
  RichTextLayout out;
  TTF_Font* fonts[4] = {};
  float fontHeight = 0;
  float x = 0;
  int line = 0;

  TTF_Font* Font(int style) {
    style &= 3;
    // Fonts are fetched on first use per style, so plain text never requests the bold or italic
    // face.
    if (!fonts[style]) fonts[style] = Fonts::Get(settings.font, style, settings.pixelSize);
    return fonts[style];
  }

  float Width(const Token& t) {
    if (t.kind == Kind::Sprite) return IconSize(t).x;
    return float(Fonts::Measure(Font(t.style), t.text).x);
  }

  glm::vec2 IconSize(const Token& t) {
    const Sprite* s = FindIcon(t);
    if (!s || s->rect.w <= 0) return {0, 0};
    float h = std::round(fontHeight * 0.9f);
    // Keeps the frame's aspect ratio: with a font height of 20 and a 32 x 16 frame, the height is
    // 18 and the width 36, plus 2 for the air. PlaceIcon takes the 2 off again and shifts the icon
    // by 1.
    return {std::round(h * float(s->rect.z) / float(s->rect.w)) + 2, h};  // a pixel of air each side
  }

  void NewLine() {
    // A provisional width that may include trailing spaces; Run replaces it once all runs are
    // placed.
    out.lineWidths.push_back(x);
    ++line;
    x = 0;
  }

  void PlaceText(const Token& t, std::string_view text, int firstChar, int chars, float width) {
    if (!out.runs.empty()) {
      RichTextRun& last = out.runs.back();
      // Extends the previous run when style, colour and line match and both pixels and character
      // indices are contiguous, so "ab", " " and "cd" become one run. The index check matters
      // because VisibleText assumes a run's characters are consecutive.
      if (!last.isSprite() && last.line == line && last.style == t.style && last.hasColor == t.hasColor &&
          (!t.hasColor || last.color == t.color) && std::abs(last.position.x + last.size.x - x) < 0.5f &&
          last.firstChar + last.charCount == firstChar) {
        last.text += text;
        last.size.x += width;
        last.charCount += chars;
        x += width;
        return;
      }
    }
    RichTextRun r;
    r.text = std::string(text);
    r.style = t.style;
    r.hasColor = t.hasColor;
    r.color = t.color;
    r.position = {x, float(line) * out.lineHeight};
    r.size = {width, fontHeight};
    r.line = line;
    r.firstChar = firstChar;
    r.charCount = chars;
    out.runs.push_back(std::move(r));
    x += width;
  }

  void PlaceIcon(const Token& t) {
    RichTextRun r;
    r.sprite = FindIcon(t);
    r.sheet = t.sheet;
    r.spriteIndex = t.spriteIndex;
    r.hasColor = t.hasColor;
    r.color = t.color;
    glm::vec2 size = IconSize(t);
    // A missing icon has zero size and gets no air, yet still gets a run, so its character index
    // stays accounted for.
    r.position = {x + (size.x > 0 ? 1 : 0), float(line) * out.lineHeight + (fontHeight - size.y) * 0.5f};
    r.size = {std::max(size.x - 2, 0.0f), size.y};
    r.line = line;
    r.firstChar = t.firstChar;
    r.charCount = 1;
    out.runs.push_back(std::move(r));
    x += size.x;
  }

  // A word wider than the whole line: broken between characters.
  void PlaceBroken(const std::vector<const Token*>& word) {
    for (const Token* t : word) {
      if (t->kind == Kind::Sprite) {
        float w = Width(*t);
        if (x > 0 && x + w > settings.wrapWidth) NewLine();
        PlaceIcon(*t);
        continue;
      }
      size_t i = 0;
      int index = t->firstChar;
      while (i < t->text.size()) {
        size_t n = std::min(Utf8Length(static_cast<unsigned char>(t->text[i])), t->text.size() - i);
        std::string_view ch(t->text.data() + i, n);
        float w = float(Fonts::Measure(Font(t->style), ch).x);
        // The `x > 0` test lets a character wider than the line stand at its start; without it an
        // empty line would come first.
        if (x > 0 && x + w > settings.wrapWidth) NewLine();
        PlaceText(*t, ch, index, 1, w);
        i += n;
        ++index;
      }
    }
  }

  void Run(const std::vector<Token>& tokens, int totalChars) {
    // Set before the font check, so the count is valid even when the font is missing.
    out.characterCount = totalChars;
    TTF_Font* base = Font(0);
    if (!base) {
      out.fontMissing = true;
      return;
    }
    // The regular face supplies the height and line skip for all styles, so bold or italic text
    // doesn't change the line spacing.
    fontHeight = float(Fonts::Height(base));
    out.lineHeight = std::round(float(Fonts::LineSkip(base)) * std::max(settings.lineSpacing, 0.0f));
    // Empty text returns with a line height but no line widths and a zero size.
    if (tokens.empty()) return;
    const bool wrap = settings.wrapWidth > 0;
    std::vector<const Token*> spaces;
    float spaceWidth = 0;
    size_t i = 0;
    while (i < tokens.size()) {
      const Token& t = tokens[i];
      if (t.kind == Kind::Newline) {
        // Pending spaces before a line break are discarded, though their indices remain used.
        spaces.clear();
        spaceWidth = 0;
        NewLine();
        ++i;
        continue;
      }
      if (t.kind == Kind::Space) {
        // Spaces wait until the next word is measured, since whether they are drawn depends on
        // whether that word fits.
        spaces.push_back(&t);
        spaceWidth += Width(t);
        ++i;
        continue;
      }
      std::vector<const Token*> word;
      float wordWidth = 0;
      // Neighbouring text and icon tokens form one word, so a colour or style change in mid-word
      // gives no chance to break there.
      while (i < tokens.size() && (tokens[i].kind == Kind::Text || tokens[i].kind == Kind::Sprite)) {
        word.push_back(&tokens[i]);
        wordWidth += Width(tokens[i]);
        ++i;
      }
      // With a wrap width of 100, x at 70, a space of 5 and a word of 30, the total of 105 moves
      // the word to a new line. At the start of a line `x` is 0, so no break happens and leading
      // spaces are kept.
      if (wrap && x > 0 && x + spaceWidth + wordWidth > settings.wrapWidth) {
        NewLine();  // the spaces at the break are not drawn
      } else {
        for (const Token* s : spaces) PlaceText(*s, s->text, s->firstChar, 1, Width(*s));
      }
      spaces.clear();
      spaceWidth = 0;
      // Tests the word by itself: if it can't fit even on an empty line, it is split between
      // characters.
      if (wrap && wordWidth > settings.wrapWidth) {
        PlaceBroken(word);
        continue;
      }
      for (const Token* w : word) {
        if (w->kind == Kind::Sprite) PlaceIcon(*w);
        else PlaceText(*w, w->text, w->firstChar, w->chars, Width(*w));
      }
    }
    // Spaces at the very end still take room (a typing cursor may follow them).
    for (const Token* s : spaces) PlaceText(*s, s->text, s->firstChar, 1, Width(*s));
    // Line widths leave out spaces at a line's end.
    out.lineWidths.push_back(x);
    // Recomputes the widths from the runs, because merged runs can end in spaces that must not
    // affect alignment.
    for (size_t l = 0; l < out.lineWidths.size(); ++l) {
      float w = 0;
      for (const RichTextRun& r : out.runs) {
        if (r.line != int(l)) continue;
        float end = r.position.x + r.size.x;
        if (!r.isSprite()) {
          std::string_view trimmed = r.text;
          while (!trimmed.empty() && trimmed.back() == ' ') trimmed.remove_suffix(1);
          // A run of nothing but spaces adds no width, so a line holding just spaces measures 0.
          if (trimmed.empty()) continue;
          end = r.position.x + float(Fonts::Measure(Font(r.style), trimmed).x);
        }
        w = std::max(w, end);
      }
      out.lineWidths[l] = w;
    }
    float width = 0;
    for (float w : out.lineWidths) width = std::max(width, w);
    // The last line adds its font height rather than a full line height: three lines with a line
    // height of 28 and a font height of 24 give 2 * 28 + 24 = 80. The push above guarantees at
    // least one line, so the subtraction can't wrap.
    out.size = {width, float(out.lineWidths.size() - 1) * out.lineHeight + fontHeight};
  }
};

}  // namespace

int RichText::CodePoints(std::string_view s) {
  int n = 0;
  // Stray bytes count one each, as in the parser, and a sequence cut off at the end also counts as
  // one.
  for (size_t i = 0; i < s.size(); i += Utf8Length(static_cast<unsigned char>(s[i]))) ++n;
  return n;
}

RichTextLayout RichText::Layout(std::string_view text, const RichTextSettings& settings) {
  Parser p(settings);
  p.Parse(text);
  Layouter l(settings);
  // The layouter's word lists point into p.tokens, so the parser must stay alive and unchanged
  // during Run.
  l.Run(p.tokens, p.chars);
  return std::move(l.out);
}

std::string RichText::PlainText(std::string_view text) {
  RichTextSettings s;
  Parser p(s);
  p.Parse(text);
  std::string out;
  // Newline tokens carry their own "\n", while a tab has already become a single space in the
  // parser.
  for (const Token& t : p.tokens) out += t.kind == Kind::Sprite ? " " : t.text;
  return out;
}

int RichText::CharacterCount(std::string_view text) {
  RichTextSettings s;
  Parser p(s);
  p.Parse(text);
  return p.chars;
}

std::string_view RichText::VisibleText(const RichTextRun& run, int maxVisible) {
  if (maxVisible < 0 || run.firstChar + run.charCount <= maxVisible) return run.text;
  if (run.firstChar >= maxVisible) return {};
  size_t bytes = 0;
  // Steps over whole code points to find the byte cut: a run with firstChar 5 and 4 characters at
  // maxVisible 7 shows its first two. The view points into the run's text and is valid only while
  // that string lives unchanged.
  for (int k = run.firstChar; k < maxVisible && bytes < run.text.size(); ++k)
    bytes += Utf8Length(static_cast<unsigned char>(run.text[bytes]));
  return std::string_view(run.text).substr(0, std::min(bytes, run.text.size()));
}

}  // namespace halvik
