/*
 * Turns a game record into compact JSON text and back. Writing appends straight to one string.
 * Reading parses the text into a JSON tree, and a Reader then copies it member by member over a
 * new record, so anything absent keeps its starting value. Damage is handled in two ways: a value
 * of the wrong type or size throws SaveError, while missing, unknown or out-of-range game values
 * are corrected and described in the caller's repairs list. Range checks run after a hero's
 * members are read, because some limits depend on other members.
 */
#include "state/SaveFormat.h"

#include "platform/core/CharConv.h"
#include "platform/core/Files.h"
#include "platform/core/Log.h"
#include "state/ItemDB.h"
#include "state/SaveError.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <span>

namespace halvik {
namespace {

using json = nlohmann::json;

// ---- writing ----
// Written by hand rather than through a JSON tree: building and freeing a tree of 200 small
// objects costs ten times the text itself, and saves happen in play.

void WriteString(std::string& out, const std::string& text) {
  // Broken UTF-8 in a scene name must not stop the save.
  out += json(text).dump(-1, ' ', false, json::error_handler_t::replace);
}

// The longest value, -2147483648, takes 11 characters, so the buffer cannot run out. to_chars
// writes no terminator, hence the append up to the returned end.
void WriteInt(std::string& out, int32_t value) {
  char buf[16];
  out.append(buf, std::to_chars(buf, buf + sizeof buf, value).ptr);
}

// The float's shortest decimal, which reads back (as a double rounded to float) to the same
// float for every finite float but one pair (+-7.038531e-26, where the two roundings part);
// those are written as the exact value. NaN and infinities have no JSON form: null.
void WriteFloat(std::string& out, float f) {
  // On loading, Member treats null like an absent value, so such a coordinate comes back as 0 with
  // a repair line.
  if (!std::isfinite(f)) {
    out += "null";
    return;
  }
  char buf[48];
  char* end = charconv::ToChars(buf, buf + sizeof buf, f).ptr;
  double d = 0;
  charconv::FromChars(buf, end, d);
  if (float(d) != f) end = charconv::ToChars(buf, buf + sizeof buf, double(f)).ptr;
  out.append(buf, end);
  // A whole number such as 20 becomes 20.0 so that it stays a floating-point number in JSON. Text
  // with an exponent, such as 1e+20, is left alone because 1e+20.0 would not parse.
  if (std::string_view(buf, size_t(end - buf)).find_first_of(".e") == std::string_view::npos) out += ".0";
}

template <size_t N>
void WriteIntArray(std::string& out, const std::array<int32_t, N>& values) {
  out += '[';
  for (size_t i = 0; i < N; ++i) {
    if (i) out += ',';
    WriteInt(out, values[i]);
  }
  out += ']';
}

// The names spelled here must match those in ReadHero and HERO_MEMBERS. A member written but not
// listed there would be reported as unknown on the next load, and one written but not read would
// lose its value.
void WriteHero(std::string& out, const Hero& h) {
  out += "{\"XP\":";
  WriteInt(out, h.XP);
  out += ",\"level\":";
  WriteInt(out, h.level);
  out += ",\"hpUpgrades\":";
  WriteInt(out, h.hpUpgrades);
  out += ",\"mpUpgrades\":";
  WriteInt(out, h.mpUpgrades);
  out += ",\"minHP\":";
  WriteInt(out, h.minHP);
  out += ",\"minMP\":";
  WriteInt(out, h.minMP);
  out += ",\"gold\":";
  WriteInt(out, h.gold);
  out += ",\"handItems\":";
  WriteIntArray(out, h.handItems);
  out += ",\"currentScene\":";
  WriteString(out, h.currentScene);
  out += ",\"currentPosition\":{\"x\":";
  WriteFloat(out, h.currentPosition.x);
  out += ",\"y\":";
  WriteFloat(out, h.currentPosition.y);
  out += "},\"items\":[";
  for (size_t i = 0; i < h.items.size(); ++i) {
    out += i ? ",{\"id\":" : "{\"id\":";
    // The identifier is stored as its character code, so u'A' is written as 65 and a free slot as
    // 48.
    WriteInt(out, int32_t(h.items[i].id));
    out += ",\"count\":";
    WriteInt(out, h.items[i].count);
    out += '}';
  }
  out += "]}";
}

// ---- reading ----

const char* const HERO_MEMBERS[] = {"XP", "level", "hpUpgrades", "mpUpgrades", "minHP", "minMP",
                                    "gold", "handItems", "currentScene", "currentPosition", "items"};
const char* const POSITION_MEMBERS[] = {"x", "y"};
const char* const ITEM_MEMBERS[] = {"id", "count"};
// Used twice: to recognise a game record by at least one of these names, and to report names
// outside the list.
const char* const RECORD_MEMBERS[] = {"nessaStats", "corwinStats", "currentHero", "gameVars",
                                      "healthMagicUpgrades", "chests", "locks", "keys"};

// Checks and copies one parsed record. Fail ends the read by throwing; Repair notes a correction
// and lets it continue. Both put the source name in front of their message. The source string and
// the repairs list are held by reference and must outlive the Reader.
class Reader {
 public:
  Reader(const std::string& source, std::vector<std::string>& repairs) : source_(source), repairs_(repairs) {}

  [[noreturn]] void Fail(const std::string& where, const std::string& what) const {
    throw SaveError(SaveError::REASON::NotRecord, fmt::format("{}: {}: {}", source_, where, what));
  }
  void Repair(const std::string& what) { repairs_.push_back(fmt::format("{}: {}", source_, what)); }

  // The member, or nullptr when it is absent or null (the caller keeps the new-record value).
  template <class Describe>
  const json* Member(const json& object, const char* name, const std::string& where, Describe fresh) {
    // The fresh callable runs just on the two repair paths, so no default text is built for a
    // member that is present.
    auto it = object.find(name);
    if (it == object.end()) {
      Repair(fmt::format("{} missing; set to {}", where, fresh()));
      return nullptr;
    }
    if (it->is_null()) {
      Repair(fmt::format("{} was null; set to {}", where, fresh()));
      return nullptr;
    }
    return &*it;
  }

  // Unknown members are reported but not kept in the record, so the next save of that record
  // leaves them out.
  void WarnUnknown(const json& object, std::span<const char* const> known, const std::string& where) {
    for (auto it = object.begin(); it != object.end(); ++it) {
      if (std::none_of(known.begin(), known.end(), [&](const char* k) { return it.key() == k; }))
        Repair(fmt::format("{}: unknown member \"{}\" ignored", where, it.key()));
    }
  }

  // The unsigned test must come first because is_number_integer is also true for unsigned values.
  // A number above the 64-bit signed range would otherwise wrap in get<int64_t> before the range
  // check saw it.
  int32_t Int(const json& v, const std::string& where) const {
    if (v.is_number_unsigned()) {
      uint64_t u = v.get<uint64_t>();
      if (u > uint64_t(INT32_MAX)) Fail(where, fmt::format("{} does not fit a 32-bit integer", u));
      return int32_t(u);
    }
    if (v.is_number_integer()) {
      int64_t i = v.get<int64_t>();
      if (i < INT32_MIN || i > INT32_MAX) Fail(where, fmt::format("{} does not fit a 32-bit integer", i));
      return int32_t(i);
    }
    if (v.is_number_float()) {
      // Hand-edited files may say 20.0; a fraction is not a count.
      double d = v.get<double>();
      // Both 32-bit limits are exact as doubles, so a value that passes can be cast without
      // overflow. 20.0 gives 20, while 20.5 and 3000000000.0 fail.
      if (!(d == std::trunc(d)) || d < INT32_MIN || d > INT32_MAX)
        Fail(where, fmt::format("{} is not a 32-bit integer", v.dump()));
      return int32_t(d);
    }
    Fail(where, fmt::format("expected an integer, found {}", v.type_name()));
  }

  float Float(const json& v, const std::string& where) const {
    if (!v.is_number()) Fail(where, fmt::format("expected a number, found {}", v.type_name()));
    double d = v.get<double>();
    // Anything below the midpoint between FLT_MAX and 2^128 rounds to a finite float.
    if (!(std::fabs(d) < 0x1.ffffffp127)) Fail(where, fmt::format("{} is outside the range of a float", v.dump()));
    return float(d);
  }

  // The reference points into the parsed tree, so callers must copy the text if it is to outlive
  // that tree.
  const std::string& String(const json& v, const std::string& where) const {
    if (!v.is_string()) Fail(where, fmt::format("expected a string, found {}", v.type_name()));
    return v.get_ref<const std::string&>();
  }

  const json::array_t& Array(const json& v, const std::string& where) const {
    if (!v.is_array()) Fail(where, fmt::format("expected an array, found {}", v.type_name()));
    return v.get_ref<const json::array_t&>();
  }

  void RequireObject(const json& v, const std::string& where) const {
    if (!v.is_object()) Fail(where, fmt::format("expected an object, found {}", v.type_name()));
  }

  // The field must already hold its default: that value appears in the repair line and stays in
  // place when the member is missing or null. The prefix and name form the path in messages, such
  // as nessaStats.gold.
  void ReadIntMember(const json& object, const char* name, const std::string& prefix, int32_t& field) {
    std::string where = prefix + name;
    if (const json* v = Member(object, name, where, [&] { return std::to_string(field); })) field = Int(*v, where);
  }

  // Story values, flag strings and the hands are fixed-size: a short array is padded with
  // the new-record value, a long one cut.
  template <size_t N>
  void ReadIntArray(const json& v, const std::string& where, std::array<int32_t, N>& out, int32_t pad) {
    const auto& arr = Array(v, where);
    // Entries past N are never looked at, so a wrong type there does not fail the load. For the
    // hands, [3] becomes [3, -1].
    for (size_t i = 0; i < N; ++i) out[i] = i < arr.size() ? Int(arr[i], fmt::format("{}[{}]", where, i)) : pad;
    if (arr.size() != N)
      Repair(fmt::format("{} had {} entries, not {}; {}", where, arr.size(), N,
                         arr.size() < N ? fmt::format("filled with {}", pad) : "extra entries dropped"));
  }

  void ReadFlags(const json& object, const char* name, std::string& field) {
    const json* v = Member(object, name, name, [] { return "all not done"; });
    if (!v) return;
    // Works on a copy, and the field is replaced once the text is fully repaired. Characters are
    // checked before the length, so bad ones beyond the cut still count in the message. For
    // example, "1x" becomes "10" and is then filled to 100 characters.
    std::string flags = String(*v, name);
    int replaced = 0;
    for (char& c : flags) {
      if (c != GameData::FLAG_NOT_DONE && c != GameData::FLAG_DONE) {
        c = GameData::FLAG_NOT_DONE;
        ++replaced;
      }
    }
    if (replaced)
      Repair(fmt::format("{}: {} characters other than \"0\" and \"1\" set to \"0\"", name, replaced));
    if (flags.size() != size_t(GameData::FLAG_COUNT)) {
      Repair(fmt::format("{} had {} characters, not {}; {}", name, flags.size(), GameData::FLAG_COUNT,
                         flags.size() < size_t(GameData::FLAG_COUNT) ? "filled with \"0\"" : "cut"));
      flags.resize(size_t(GameData::FLAG_COUNT), GameData::FLAG_NOT_DONE);
    }
    field = std::move(flags);
  }

  // The common case, checked without building any message: {"id": known item, "count": n}.
  static bool WellFormedItem(const json& v, Item& out) {
    // Exactly two members, with both names found below, proves there is no unknown member to
    // report. A false result is not an error by itself: the caller sends the value to ReadItem,
    // which repairs it or throws.
    if (!v.is_object() || v.size() != 2) return false;
    auto id = v.find("id");
    auto count = v.find("count");
    if (id == v.end() || count == v.end() || !id->is_number_integer() || !count->is_number_integer()) return false;
    // An unsigned value too large for int64_t turns negative here, fails the range test and
    // reaches Int through ReadItem, where it throws.
    int64_t i = id->get<int64_t>(), c = count->get<int64_t>();
    if (i < 0 || i > 0xFFFF || c < 0 || c > INT32_MAX || !ItemDB::instance.GetItem(char16_t(i))) return false;
    out = Item{char16_t(i), int32_t(c)};
    // A free slot must have count 0 and a used one must not. Code 48 with count 0 passes; code 65
    // with count 0 does not. The output is already filled in by then, so callers must ignore it
    // when the result is false.
    return out.IsFree() == (c == 0);
  }

  // The slower path, with a message for each problem. Missing members take their value from the
  // fresh slot: {"id":65} becomes one Royal Sword at index 0, but at index 5 the count defaults to
  // 0 and the slot is freed.
  Item ReadItem(const json& v, const std::string& where, const Item& fresh) {
    RequireObject(v, where);
    Item item = fresh;
    int32_t id = item.id;
    ReadIntMember(v, "id", where + ".", id);
    ReadIntMember(v, "count", where + ".", item.count);
    WarnUnknown(v, ITEM_MEMBERS, where);
    // The range is tested on the 32-bit value before the cast; 70000 would otherwise shrink to
    // 4464 and be looked up as a different code.
    if (id < 0 || id > 0xFFFF || !ItemDB::instance.GetItem(char16_t(id))) {
      Repair(fmt::format("{}: item code {} is not in the item catalogue; slot freed", where, id));
      return Item{};
    }
    item.id = char16_t(id);
    if (item.IsFree() && item.count != 0) {
      Repair(fmt::format("{}: free slot had count {}; set to 0", where, item.count));
      item.count = 0;
    } else if (!item.IsFree() && item.count <= 0) {
      Repair(fmt::format("{}: item {} had count {}; slot freed", where, ItemIdText(item.id), item.count));
      item = Item{};
    }
    return item;
  }

  // Needs hero.handItems to be read already, since items from an overlong list must not land in a
  // slot that a hand points at.
  void ReadItems(const json& v, const std::string& where, Hero& hero) {
    const auto& arr = Array(v, where);
    const Hero fresh;
    std::vector<Item> read;
    read.reserve(arr.size());
    for (size_t i = 0; i < arr.size(); ++i) {
      Item item;
      if (WellFormedItem(arr[i], item))
        read.push_back(item);
      else
        read.push_back(ReadItem(arr[i], fmt::format("{}[{}]", where, i), i < fresh.items.size() ? fresh.items[i] : Item{}));
    }

    const size_t slots = hero.items.size();
    // Slots keep their positions because the hands refer to them by index. Padding uses free
    // slots, not the starting inventory, so an empty list leaves the hero without the first sword,
    // whereas a missing list keeps it.
    for (size_t i = 0; i < slots; ++i) hero.items[i] = i < read.size() ? read[i] : Item{};
    if (read.size() < slots) {
      Repair(fmt::format("{} had {} slots, not {}; filled with free slots", where, read.size(), slots));
      return;
    }
    if (read.size() == slots) return;
    Repair(fmt::format("{} had {} slots, not {}", where, read.size(), slots));
    // Items past the last slot move into free slots that no hand points at; the rest are lost.
    size_t hole = 0;
    // The search position carries over between items and never moves back, because a filled slot
    // does not become free again. If slots 4 and 5 are free and a hand points at 4, entry 99 goes
    // to slot 5. Filling slot 4 would put the item in that hand unasked.
    for (size_t i = slots; i < read.size(); ++i) {
      if (read[i].IsFree()) continue;
      auto handHolds = [&](size_t s) {
        return std::find(hero.handItems.begin(), hero.handItems.end(), int32_t(s)) != hero.handItems.end();
      };
      while (hole < slots && (!hero.items[hole].IsFree() || handHolds(hole))) ++hole;
      if (hole < slots) {
        hero.items[hole] = read[i];
        Repair(fmt::format("{}[{}] ({} x{}) moved to slot {}", where, i, ItemIdText(read[i].id), read[i].count, hole));
      } else {
        Repair(fmt::format("{}[{}] ({} x{}) dropped: no free slot", where, i, ItemIdText(read[i].id), read[i].count));
      }
    }
  }

  void NotNegative(int32_t& field, const std::string& where) {
    if (field < 0) {
      Repair(fmt::format("{} was {}; set to 0", where, field));
      field = 0;
    }
  }

  // The order matters: hands are read before items, and upgrade counts are corrected before the
  // points whose maximum they decide.
  void ReadHero(const json& v, const std::string& where, Hero& hero) {
    RequireObject(v, where);
    const std::string p = where + ".";
    ReadIntMember(v, "XP", p, hero.XP);
    ReadIntMember(v, "level", p, hero.level);
    ReadIntMember(v, "hpUpgrades", p, hero.hpUpgrades);
    ReadIntMember(v, "mpUpgrades", p, hero.mpUpgrades);
    ReadIntMember(v, "minHP", p, hero.minHP);
    ReadIntMember(v, "minMP", p, hero.minMP);
    ReadIntMember(v, "gold", p, hero.gold);
    if (const json* h = Member(v, "handItems", p + "handItems", [&] {
          return fmt::format("[{}, {}]", hero.handItems[0], hero.handItems[1]);
        }))
      ReadIntArray(*h, p + "handItems", hero.handItems, Hero::NO_ITEM);
    if (const json* s = Member(v, "currentScene", p + "currentScene", [&] { return '"' + hero.currentScene + '"'; }))
      hero.currentScene = String(*s, p + "currentScene");
    if (const json* pos = Member(v, "currentPosition", p + "currentPosition", [] { return "(0, 0)"; })) {
      const std::string w = p + "currentPosition";
      RequireObject(*pos, w);
      // The coordinates are read independently, so a missing y becomes 0 and leaves x as saved.
      if (const json* x = Member(*pos, "x", w + ".x", [] { return "0"; })) hero.currentPosition.x = Float(*x, w + ".x");
      if (const json* y = Member(*pos, "y", w + ".y", [] { return "0"; })) hero.currentPosition.y = Float(*y, w + ".y");
      WarnUnknown(*pos, POSITION_MEMBERS, w);
    }
    if (const json* items = Member(v, "items", p + "items", [] { return "a new hero's inventory"; }))
      ReadItems(*items, p + "items", hero);
    WarnUnknown(v, HERO_MEMBERS, where);

    // Values the rest of the game could not use.
    NotNegative(hero.XP, p + "XP");
    NotNegative(hero.level, p + "level");
    NotNegative(hero.hpUpgrades, p + "hpUpgrades");
    NotNegative(hero.mpUpgrades, p + "mpUpgrades");
    // Negative counts were already set to 0, so just the upper limit is left to check. This must
    // happen before the counts are passed to GetMaxHP and GetMaxMP below.
    auto capUpgrades = [&](int32_t& count, const char* name) {
      if (count > SaveFormat::kMaxUpgrades) {
        Repair(fmt::format("{}{} was {}, outside 0..{}; set to {}", p, name, count, SaveFormat::kMaxUpgrades,
                           SaveFormat::kMaxUpgrades));
        count = SaveFormat::kMaxUpgrades;
      }
    };
    capUpgrades(hero.hpUpgrades, "hpUpgrades");
    capUpgrades(hero.mpUpgrades, "mpUpgrades");
    NotNegative(hero.gold, p + "gold");
    for (size_t i = 0; i < hero.handItems.size(); ++i) {
      int32_t& hand = hero.handItems[i];
      // Valid values are -1 for an empty hand and 0 to 98 for a slot.
      if (hand < Hero::NO_ITEM || hand >= Hero::ITEM_SLOTS) {
        Repair(fmt::format("{}handItems[{}] was {}, outside -1..{}; set to -1 (empty hand)", p, i, hand,
                           Hero::ITEM_SLOTS - 1));
        hand = Hero::NO_ITEM;
      }
    }
    // std::clamp needs max to be at least 0. With a maximum of 100, 150 becomes 100 and -5 becomes
    // 0.
    auto clampPoints = [&](int32_t& points, int max, const char* name) {
      int32_t fixed = std::clamp<int32_t>(points, 0, max);
      if (fixed != points) {
        Repair(fmt::format("{}{} was {}, outside 0..{}; set to {}", p, name, points, max, fixed));
        points = fixed;
      }
    };
    clampPoints(hero.minHP, GameData::GetMaxHP(hero.hpUpgrades), "minHP");
    clampPoints(hero.minMP, GameData::GetMaxMP(hero.mpUpgrades), "minMP");
  }

  GameData ReadRecord(const json& root) {
    if (!root.is_object())
      throw SaveError(SaveError::REASON::NotRecord,
                      fmt::format("{}: is not a game record (the text is a JSON {}, not an object)", source_,
                                  root.type_name()));
    // One known name is enough, even with a null value. A text holding just "chests" loads as a
    // new record with those chests and a repair line for each missing member, while {} is refused.
    bool any = std::any_of(std::begin(RECORD_MEMBERS), std::end(RECORD_MEMBERS),
                           [&](const char* m) { return root.contains(m); });
    if (!any)
      throw SaveError(SaveError::REASON::NotRecord,
                      fmt::format("{}: is not a game record (none of its members are there)", source_));

    GameData data;  // members not in the text keep these values
    if (const json* v = Member(root, "nessaStats", "nessaStats", [] { return "a new Nessa"; }))
      ReadHero(*v, "nessaStats", data.nessaStats);
    if (const json* v = Member(root, "corwinStats", "corwinStats", [] { return "a new Corwin"; }))
      ReadHero(*v, "corwinStats", data.corwinStats);
    ReadIntMember(root, "currentHero", "", data.currentHero);
    if (const json* v = Member(root, "gameVars", "gameVars", [] { return "all 0"; }))
      ReadIntArray(*v, "gameVars", data.gameVars, 0);
    ReadFlags(root, "healthMagicUpgrades", data.healthMagicUpgrades);
    ReadFlags(root, "chests", data.chests);
    ReadFlags(root, "locks", data.locks);
    ReadFlags(root, "keys", data.keys);
    WarnUnknown(root, RECORD_MEMBERS, "record");

    if (data.currentHero < 0 || data.currentHero > 3) {
      // Any value but 0 and 2 already plays Corwin; 1 says so without showing a second figure.
      Repair(fmt::format("currentHero was {}, outside 0..3; set to 1 (Corwin)", data.currentHero));
      data.currentHero = 1;
    }
    return data;
  }

 private:
  const std::string& source_;
  std::vector<std::string>& repairs_;
};

}  // namespace

std::string SaveFormat::ToJson(const GameData& data) {
  std::string out;
  // A free slot takes 20 characters with its comma, so 198 of them need about 4000. A fresh record
  // fits without regrowing, and a longer one still works.
  out.reserve(8192);
  out += "{\"nessaStats\":";
  WriteHero(out, data.nessaStats);
  out += ",\"corwinStats\":";
  WriteHero(out, data.corwinStats);
  out += ",\"currentHero\":";
  WriteInt(out, data.currentHero);
  out += ",\"gameVars\":";
  WriteIntArray(out, data.gameVars);
  out += ",\"healthMagicUpgrades\":";
  WriteString(out, data.healthMagicUpgrades);
  out += ",\"chests\":";
  WriteString(out, data.chests);
  out += ",\"locks\":";
  WriteString(out, data.locks);
  out += ",\"keys\":";
  WriteString(out, data.keys);
  out += '}';
  return out;
}

// New lines are appended to repairs without clearing it. On a throw the list may already hold some
// lines from the part that was read.
GameData SaveFormat::FromJson(std::string_view text, const std::string& source, std::vector<std::string>& repairs) {
  json root;
  try {
    root = json::parse(text);
  } catch (const json::parse_error& e) {
    // e.byte counts the bytes read, so the offending byte is the one before it.
    const auto [line, column] = PlaceInText(text, std::ptrdiff_t(e.byte) - 1);
    std::string what = e.what();
    // The library's text up to the first colon and space holds its exception tag and its own
    // position, which the line and column computed above replace.
    if (auto colon = what.find(": "); colon != std::string::npos) what = what.substr(colon + 2);
    throw SaveError(SaveError::REASON::NotJson,
                    fmt::format("{}:{}:{}: not valid JSON: {}", source, line, column, what));
  } catch (const json::out_of_range& e) {
    // A number past double range ("1e309") is refused by the parser with no position.
    std::string what = e.what();
    // This message carries a bracketed exception tag but no position, so just the tag is cut off.
    if (auto bracket = what.find("] "); bracket != std::string::npos) what = what.substr(bracket + 2);
    throw SaveError(SaveError::REASON::NotJson, fmt::format("{}: not valid JSON: {}", source, what));
  }
  Reader reader(source, repairs);
  return reader.ReadRecord(root);
}

GameData SaveFormat::ReadFile(const std::filesystem::path& path, std::vector<std::string>& repairs) {
  std::error_code ec;
  // With ec passed, a failed status query does not throw. Failures other than a missing path go on
  // to ReadText, whose FileError becomes Unreadable.
  auto status = std::filesystem::status(path, ec);
  if (status.type() == std::filesystem::file_type::not_found)
    throw SaveError(SaveError::REASON::Missing, fmt::format("{}: no such save file", path.string()));
  // Tests the status already fetched, so the path is not queried a second time.
  if (std::filesystem::is_directory(status))
    throw SaveError(SaveError::REASON::Unreadable, fmt::format("{}: is a folder, not a save file", path.string()));
  std::string text;
  try {
    text = files::ReadText(path);
  } catch (const FileError& e) {
    throw SaveError(SaveError::REASON::Unreadable, e.what());
  }
  return FromJson(text, path.string(), repairs);
}

}  // namespace halvik
