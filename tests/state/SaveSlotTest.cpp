/*
 * Tests how a game record travels to and from its slot file: the JSON text, the repairs made on
 * load, the errors raised and what is left after a failed save or delete. Saving turns the current
 * record into text and puts it in place through a temporary file; loading parses the text, repairs
 * what it can and then replaces the current record. Damage that cannot be repaired raises a
 * SaveError with a reason, and the record in memory stays as it was. Tests either go through
 * GameDataHolder and real files or call SaveFormat directly on text.
 */
#include "state/GameDataHolder.h"
#include "state/SaveError.h"
#include "state/SaveFormat.h"

#include "StateTest.h"

#include <nlohmann/json.hpp>

#include <cfloat>
#include <cmath>
#include <cstring>
#include <functional>
#include <random>

namespace halvik {
namespace {

using ordered_json = nlohmann::ordered_json;

class SaveSlotTest : public StateTest {
 protected:
  // Puts raw text in a slot without going through SaveFile, so a test can store content that a
  // save would not produce.
  static void WriteSlot(int slot, const std::string& text) { DataFolder::WriteText(GameDataHolder::SlotFileName(slot), text); }
  // A valid record as editable JSON. The ordered type keeps the members in their written order.
  static ordered_json NewRecordJson() { return ordered_json::parse(SaveFormat::ToJson(GameData())); }

  // A record with something other than the default in every saved field.
  static GameData BusyRecord() {
    GameData d;
    d.currentHero = 3;
    // Runs from -1000 up to 2663, so both signs occur; the last two entries are then replaced by
    // the limits of a 32-bit integer.
    for (int i = 0; i < GameData::VAR_COUNT; ++i) d.gameVars[size_t(i)] = i * 37 - 1000;
    d.gameVars[99] = INT32_MIN;
    d.gameVars[98] = INT32_MAX;
    d.healthMagicUpgrades[0] = '1';
    d.chests[99] = '1';
    d.locks[50] = '1';
    d.keys = std::string(100, '1');
    // Leaves out '0', which marks a free slot and may not carry a count.
    const char16_t ids[] = {u'A', u'B', u'C', u'D', u'1', u'2', u'3', u'4', u'5', u'6', u'7', u'8', u'a', u'b', u'c', u'd', u'e', u'f'};
    int n = 0;
    for (Hero* h : {&d.nessaStats, &d.corwinStats}) {
      ++n;
      h->XP = 55 * n;
      h->level = 7 + n;
      h->hpUpgrades = 4 * n;
      h->mpUpgrades = 3 * n;
      // Points must stay within the hero's maximum, or the load would repair them and the round
      // trip would differ. Nessa has 4 HP upgrades and so 121 of 135 HP; her 3 MP upgrades allow
      // exactly the 26 MP she gets here.
      h->minHP = 120 + n;
      h->minMP = 25 + n;
      h->gold = 123456 * n;
      // 98 is the last inventory slot and so the highest value a hand may hold.
      h->handItems = {98, 17 * n};
      h->currentScene = n == 1 ? "WorldMap" : "Ismere_Castle2";
      h->currentPosition = {-12.3456789f * float(n), 0.1f + float(n)};
      // Mixes free and used slots: for Nessa, n is 1 and slots 4, 9, 14 and so on are free. The
      // count i * n + 1 is at least 1, as a used slot with count 0 would be repaired on load.
      for (int i = 0; i < Hero::ITEM_SLOTS; ++i)
        h->items[size_t(i)] = (i + n) % 5 == 0 ? Item{} : Item{ids[size_t(i) % std::size(ids)], i * n + 1};
    }
    return d;
  }

  // Parses text without touching the disk. The file name is there for the messages, and the
  // repairs come back in the caller's list instead of the log.
  static GameData Parse(const std::string& text, std::vector<std::string>& repairs) {
    return SaveFormat::FromJson(text, "test.dat", repairs);
  }

  // For loads that are meant to fail: returns the reason and keeps the message for the caller to
  // check. A load that succeeds fails the test, and the value returned then is one that no load
  // test here expects.
  static SaveError::REASON LoadReason(int slot) {
    try {
      GameDataHolder::LoadFile(slot);
    } catch (const SaveError& e) {
      lastMessage = e.what();
      return e.Reason();
    }
    // ADD_FAILURE does not return, unlike FAIL, which cannot be used in a function that returns a
    // value.
    ADD_FAILURE() << "slot " << slot << " loaded";
    return SaveError::REASON::DeleteFailed;
  }
  // Static so that LoadReason can set it. It holds the message of the latest failed load, so read
  // it right after that call.
  static inline std::string lastMessage;
};

TEST_F(SaveSlotTest, SavedAndReloadedRecordIsTheSameFieldForField) {
  const GameData busy = BusyRecord();
  GameDataHolder::instance = busy;
  GameDataHolder::SaveFile(2);
  EXPECT_TRUE(std::filesystem::is_regular_file(DataFolder::Path() / "file2.dat"));
  EXPECT_TRUE(Log::Contains("Saved file2.dat"));

  // Clears the record and picks another slot number, so that a match below can come from nothing
  // but the file.
  GameDataHolder::NewFile();
  GameDataHolder::fileID = 5;
  GameDataHolder::LoadFile(2);
  EXPECT_EQ(GameDataHolder::instance, busy);
  EXPECT_EQ(GameDataHolder::fileID, 5);  // loading does not choose the slot being played
  // BusyRecord stays inside the legal ranges, so a repair here would mean that a good value was
  // taken for a bad one.
  EXPECT_EQ(Log::Count("warning"), 0);
  EXPECT_FALSE(Log::Contains("repair"));

  // A new record also survives unchanged, and saving again writes the same text.
  GameDataHolder::NewFile();
  GameDataHolder::SaveFile(0);
  const std::string first = DataFolder::ReadText("file0.dat");
  GameDataHolder::LoadFile(0);
  EXPECT_EQ(GameDataHolder::instance, GameData());
  GameDataHolder::SaveFile(0);
  // Saving a loaded record gives the same text again, so repeated saves do not let values drift.
  EXPECT_EQ(DataFolder::ReadText("file0.dat"), first);
}

TEST_F(SaveSlotTest, SlotTextIsCompactJsonInDeclaredOrder) {
  const std::string text = SaveFormat::ToJson(GameData());
  EXPECT_EQ(text.find_first_of(" \n\t"), std::string::npos);
  // Searching backwards from position 0 can match at the start alone, which makes this a prefix
  // test. Item ids are stored as character codes: 65 is 'A' and 48 is '0'.
  EXPECT_EQ(text.rfind(
                R"({"nessaStats":{"XP":0,"level":0,"hpUpgrades":0,"mpUpgrades":0,"minHP":100,"minMP":20,"gold":20,)"
                R"("handItems":[0,-1],"currentScene":"Halvik_House1","currentPosition":{"x":0.0,"y":0.0},)"
                R"("items":[{"id":65,"count":1},{"id":48,"count":0},)",
                0),
            0u)
      << text.substr(0, 300);
  // Parsed into the ordered type, because the plain JSON type sorts its keys and would hide the
  // order in the file.
  const ordered_json j = ordered_json::parse(text);
  std::vector<std::string> keys;
  for (const auto& [key, value] : j.items()) keys.push_back(key);
  EXPECT_EQ(keys, (std::vector<std::string>{"nessaStats", "corwinStats", "currentHero", "gameVars",
                                            "healthMagicUpgrades", "chests", "locks", "keys"}));
  EXPECT_EQ(j["corwinStats"]["items"].size(), 99u);
  EXPECT_EQ(j["gameVars"].size(), 100u);
  EXPECT_EQ(j["corwinStats"]["currentScene"], "0");
  EXPECT_EQ(j["keys"], std::string(100, '0'));
}

TEST_F(SaveSlotTest, FloatsAreWrittenShortAndReadBackExactly) {
  // Edge cases first: both zeros, the smallest subnormal, the ends of the float range, and
  // 16777216, above which floats can no longer hold each whole number.
  std::vector<float> values = {0.0f, -0.0f, 0.1f, -3.75f, 2.5f, 1e-45f, FLT_MIN, FLT_MAX, -FLT_MAX, 16777216.0f,
                               123456.789f, 1.0f / 3.0f, 7.038531e-26f, -7.038531e-26f};
  // A fixed seed gives the same values on each run, so a failure can be repeated.
  std::mt19937 rng(12345);
  for (int i = 0; i < 600; ++i) {
    // Random bit patterns reach tiny and huge magnitudes alike, which random numbers from a range
    // would hardly do.
    uint32_t bits = rng();
    float f;
    std::memcpy(&f, &bits, sizeof f);
    // NaN and the infinities are skipped, as JSON has no number for them.
    if (std::isfinite(f)) values.push_back(f);
  }
  std::vector<std::string> repairs;
  // Compares bytes, because == treats 0 and -0 as equal.
  auto same = [](float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0; };  // so -0 stays -0
  for (size_t i = 0; i < values.size(); i += 4) {
    float v[4];
    // A record has room for four floats, two for each hero. The index is held at the last value to
    // fill up the final round: with 14 values it would take 12, 13, 13 and 13.
    for (size_t k = 0; k < 4; ++k) v[k] = values[std::min(i + k, values.size() - 1)];
    GameData d;
    d.nessaStats.currentPosition = {v[0], v[1]};
    d.corwinStats.currentPosition = {v[2], v[3]};
    GameData back = Parse(SaveFormat::ToJson(d), repairs);
    EXPECT_TRUE(same(back.nessaStats.currentPosition.x, v[0])) << v[0];
    EXPECT_TRUE(same(back.nessaStats.currentPosition.y, v[1])) << v[1];
    EXPECT_TRUE(same(back.corwinStats.currentPosition.x, v[2])) << v[2];
    EXPECT_TRUE(same(back.corwinStats.currentPosition.y, v[3])) << v[3];
  }
  EXPECT_TRUE(repairs.empty());

  GameData d;
  d.nessaStats.currentPosition = {0.1f, -12.25f};
  // A float widened to double would print as 0.10000000149011612; the text must have the shortest
  // form that still reads back as the same float.
  EXPECT_NE(SaveFormat::ToJson(d).find(R"("currentPosition":{"x":0.1,"y":-12.25})"), std::string::npos);
}

TEST_F(SaveSlotTest, MissingMembersTakeTheNewRecordsValues) {
  std::vector<std::string> repairs;
  GameData d = Parse(R"({"currentHero":1,"nessaStats":{"gold":5,"items":[{"id":66}]},"chests":"1"})", repairs);
  // Starts from a new record and changes what the text sets, so the comparison also covers each
  // member the text leaves out.
  GameData expected;
  expected.currentHero = 1;
  expected.nessaStats.gold = 5;
  expected.nessaStats.items[0] = Item{u'B', 1};  // slot 0's count is a new hero's
  expected.chests = "1" + std::string(99, '0');
  EXPECT_EQ(d, expected);
  // Looks for part of a message, since the order and the number of repairs are not fixed by this
  // test.
  auto mentions = [&](const std::string& text) {
    return std::any_of(repairs.begin(), repairs.end(), [&](const std::string& r) { return r.find(text) != std::string::npos; });
  };
  EXPECT_TRUE(mentions("test.dat: corwinStats missing"));
  EXPECT_TRUE(mentions("nessaStats.currentScene missing; set to \"Halvik_House1\""));
  EXPECT_TRUE(mentions("gameVars missing"));
  EXPECT_TRUE(mentions("nessaStats.items had 1 slots, not 99"));
}

TEST_F(SaveSlotTest, LoadRepairsValuesTheGameCannotUse) {
  // A case edits the JSON of a new record, then checks the loaded record and one piece of the
  // logged text.
  struct Case {
    const char* name;
    std::function<void(ordered_json&)> edit;
    std::function<bool(const GameData&)> repaired;
    const char* logged;
  };
  // Not all repairs clamp. HP of 5000 drops to the maximum of 100 and 161 upgrades to 150, but a
  // hand of 120 becomes -1, an empty hand, since slot 98 might hold something unrelated. Unknown
  // items turn into free slots, and flag characters other than '0' and '1' become '0'.
  const std::vector<Case> cases = {
      {"short flag string", [](ordered_json& j) { j["chests"] = "0101"; },
       [](const GameData& d) { return d.chests == "0101" + std::string(96, '0'); }, "chests had 4 characters, not 100"},
      {"long flag string", [](ordered_json& j) { j["locks"] = std::string(120, '1'); },
       [](const GameData& d) { return d.locks == std::string(100, '1'); }, "locks had 120 characters"},
      {"odd flag characters", [](ordered_json& j) { j["keys"] = "1x" + std::string(98, '1'); },
       [](const GameData& d) { return d.keys == "10" + std::string(98, '1'); }, "keys: 1 characters other than"},
      {"multi-byte flag character", [](ordered_json& j) { j["keys"] = "\xc3\xa9" + std::string(99, '1'); },
       [](const GameData& d) { return d.keys.size() == 100 && d.keys.substr(0, 2) == "00"; }, "keys had 101 characters"},
      {"hand past the inventory", [](ordered_json& j) { j["nessaStats"]["handItems"] = {120, -7}; },
       [](const GameData& d) { return d.nessaStats.handItems == std::array<int32_t, 2>{-1, -1}; },
       "nessaStats.handItems[0] was 120, outside -1..98; set to -1"},
      {"one hand only", [](ordered_json& j) { j["corwinStats"]["handItems"] = {3}; },
       [](const GameData& d) { return d.corwinStats.handItems == std::array<int32_t, 2>{3, -1}; },
       "corwinStats.handItems had 1 entries, not 2"},
      {"short inventory", [](ordered_json& j) {
         auto& items = j["nessaStats"]["items"];
         // Drops slots 50 to 98, which are free in a new record, so refilling them gives back the
         // new hero's inventory.
         items.erase(items.begin() + 50, items.end());
       },
       [](const GameData& d) { return d.nessaStats.items == GameData().nessaStats.items; }, "had 50 slots, not 99"},
      {"long inventory",
       [](ordered_json& j) {
         auto& items = j["nessaStats"]["items"];
         // Becomes index 99, one past the last slot. An item there is moved into the inventory
         // instead of being lost, while the free entry added after it has nothing to move.
         items.push_back({{"id", int('1')}, {"count", 4}});
         items.push_back({{"id", int('0')}, {"count", 0}});
         j["nessaStats"]["handItems"] = {0, 1};  // slot 1 is free but held: it must stay so
       },
       [](const GameData& d) { return d.nessaStats.items[2] == Item{u'1', 4} && d.nessaStats.items[1].IsFree(); },
       "nessaStats.items[99] (1 x4) moved to slot 2"},
      {"unknown currentHero", [](ordered_json& j) { j["currentHero"] = 9; },
       [](const GameData& d) { return d.currentHero == 1; }, "currentHero was 9, outside 0..3; set to 1"},
      {"unknown item", [](ordered_json& j) { j["corwinStats"]["items"][4] = {{"id", 90}, {"count", 2}}; },
       [](const GameData& d) { return d.corwinStats.items[4] == Item{}; }, "corwinStats.items[4]: item code 90 is not"},
      {"item code out of range", [](ordered_json& j) { j["corwinStats"]["items"][5] = {{"id", 70000}, {"count", 2}}; },
       [](const GameData& d) { return d.corwinStats.items[5] == Item{}; }, "item code 70000"},
      {"used slot with no count", [](ordered_json& j) { j["nessaStats"]["items"][0]["count"] = 0; },
       [](const GameData& d) { return d.nessaStats.items[0] == Item{}; }, "nessaStats.items[0]: item A had count 0"},
      {"free slot with a count", [](ordered_json& j) { j["nessaStats"]["items"][3]["count"] = 6; },
       [](const GameData& d) { return d.nessaStats.items[3] == Item{}; }, "free slot had count 6"},
      {"HP above the maximum", [](ordered_json& j) { j["nessaStats"]["minHP"] = 5000; },
       [](const GameData& d) { return d.nessaStats.minHP == 100; }, "nessaStats.minHP was 5000, outside 0..100"},
      {"negative MP", [](ordered_json& j) { j["corwinStats"]["minMP"] = -4; },
       [](const GameData& d) { return d.corwinStats.minMP == 0; }, "corwinStats.minMP was -4"},
      {"negative upgrades", [](ordered_json& j) { j["nessaStats"]["hpUpgrades"] = -3; },
       [](const GameData& d) { return d.nessaStats.hpUpgrades == 0; }, "nessaStats.hpUpgrades was -3; set to 0"},
      {"upgrades past what the game uses", [](ordered_json& j) { j["corwinStats"]["mpUpgrades"] = 161; },
       [](const GameData& d) { return d.corwinStats.mpUpgrades == 150; },
       "corwinStats.mpUpgrades was 161, outside 0..150; set to 150"},
      {"short story values", [](ordered_json& j) { j["gameVars"] = {4, 5}; },
       [](const GameData& d) { return d.gameVars[0] == 4 && d.gameVars[1] == 5 && d.gameVars[2] == 0; },
       "gameVars had 2 entries, not 100"},
      {"position not a number (NaN is written as null)",
       [](ordered_json& j) { j["nessaStats"]["currentPosition"]["x"] = nullptr; },
       [](const GameData& d) { return d.nessaStats.currentPosition.x == 0.0f; }, "currentPosition.x was null"},
      {"unknown member", [](ordered_json& j) { j["nessaStats"]["golf"] = 3; },
       [](const GameData& d) { return d == GameData(); }, "nessaStats: unknown member \"golf\" ignored"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Starts again from a good record, so that the edit is the one thing wrong with the file.
    ordered_json j = NewRecordJson();
    c.edit(j);
    WriteSlot(4, j.dump());
    // Drops the lines of earlier steps, so that the text found below comes from this load.
    Log::ClearCapture();
    GameDataHolder::LoadFile(4);
    EXPECT_TRUE(c.repaired(GameDataHolder::instance));
    EXPECT_TRUE(Log::Contains(c.logged)) << (Log::Captured().empty() ? "" : Log::Captured().front());
    EXPECT_TRUE(Log::Contains("file4.dat"));
    // What was repaired saves and loads again with nothing left to repair.
    GameData repaired = GameDataHolder::instance;
    // Saves the repaired record so that the second load can show the repair was complete: had one
    // repair left another value out of range, that load would log again.
    GameDataHolder::SaveFile(4);
    Log::ClearCapture();
    GameDataHolder::LoadFile(4);
    EXPECT_EQ(GameDataHolder::instance, repaired);
    // The colon matters: repair lines have the file name and a colon in front, as in "test.dat:
    // corwinStats missing".
    EXPECT_EQ(Log::Count("file4.dat:"), 0);
    GameDataHolder::NewFile();
  }
}

TEST_F(SaveSlotTest, ASlotThatCannotBeLoadedRaisesAndKeepsTheCurrentRecord) {
  struct Case {
    const char* name;
    std::function<void()> make;  // writes slot 6 (or not)
    SaveError::REASON reason;
    const char* message;
  };
  // The reason tells apart text that fails to parse and JSON that is no game record. 1e309 is too
  // large for a double and already fails in the parser as NotJson, while 1e300 parses but does not
  // fit a float and gives NotRecord. The 200000 nested arrays must be refused as a wrong top-level
  // value, without running out of stack.
  const std::vector<Case> cases = {
      {"no file", [] {}, SaveError::REASON::Missing, "file6.dat: no such save file"},
      {"a folder", [] { std::filesystem::create_directory(DataFolder::Path() / "file6.dat"); },
       SaveError::REASON::Unreadable, "file6.dat"},
      {"empty file", [] { WriteSlot(6, ""); }, SaveError::REASON::NotJson, "file6.dat:1:1: not valid JSON"},
      {"cut short", [] { WriteSlot(6, "{\n  \"currentHero\": 1,\n  \"gameVars\": [1, 2"); },
       SaveError::REASON::NotJson, "file6.dat:3:"},
      {"garbage on line 2", [] { WriteSlot(6, "{\"currentHero\": 1,\n  oops}"); }, SaveError::REASON::NotJson,
       "file6.dat:2:3: not valid JSON"},
      {"an array", [] { WriteSlot(6, "[1, 2]"); }, SaveError::REASON::NotRecord, "is not a game record"},
      {"null", [] { WriteSlot(6, "null"); }, SaveError::REASON::NotRecord, "is not a game record"},
      {"another object", [] { WriteSlot(6, R"({"volume": 3})"); }, SaveError::REASON::NotRecord, "none of its members"},
      {"a hero that is not an object", [] { WriteSlot(6, R"({"nessaStats": 4})"); }, SaveError::REASON::NotRecord,
       "file6.dat: nessaStats: expected an object, found number"},
      {"gold as text", [] { WriteSlot(6, R"({"corwinStats": {"gold": "lots"}})"); }, SaveError::REASON::NotRecord,
       "corwinStats.gold: expected an integer, found string"},
      {"gold too large", [] { WriteSlot(6, R"({"corwinStats": {"gold": 5000000000}})"); },
       SaveError::REASON::NotRecord, "5000000000 does not fit a 32-bit integer"},
      {"a fractional count", [] { WriteSlot(6, R"({"nessaStats": {"items": [{"id": 65, "count": 1.5}]}})"); },
       SaveError::REASON::NotRecord, "nessaStats.items[0].count: 1.5 is not a 32-bit integer"},
      {"a flag string as a number", [] { WriteSlot(6, R"({"chests": 0})"); }, SaveError::REASON::NotRecord,
       "chests: expected a string"},
      {"a position past float range", [] { WriteSlot(6, R"({"nessaStats": {"currentPosition": {"x": 1e300}}})"); },
       SaveError::REASON::NotRecord, "outside the range of a float"},
      {"a number past double range", [] { WriteSlot(6, R"({"nessaStats": {"gold": 1e309}})"); },
       SaveError::REASON::NotJson, "file6.dat: not valid JSON: number overflow parsing '1e309'"},
      {"deeply nested", [] { WriteSlot(6, std::string(200000, '[') + std::string(200000, ']')); },
       SaveError::REASON::NotRecord, "is not a game record"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The case that makes a folder leaves it under the slot's name, where the next case has to
    // write a file.
    ClearDataFolder();
    c.make();
    // A record full of unusual values, so that a load that changed even part of it before failing
    // would show up in the last check.
    GameDataHolder::instance = BusyRecord();
    EXPECT_EQ(LoadReason(6), c.reason);
    // Has to follow LoadReason, which sets the message.
    EXPECT_NE(lastMessage.find(c.message), std::string::npos) << lastMessage;
    EXPECT_EQ(GameDataHolder::instance, BusyRecord());
  }
}

TEST_F(SaveSlotTest, WholeNumbersWrittenAsFloatsAreAccepted) {
  std::vector<std::string> repairs;
  // Both numbers have no fraction and fit an integer, so they are taken; the 1.5 in the failing
  // cases above is refused.
  GameData d = Parse(R"({"nessaStats": {"gold": 20.0, "level": 3e0}})", repairs);
  EXPECT_EQ(d.nessaStats.gold, 20);
  EXPECT_EQ(d.nessaStats.level, 3);
}

TEST_F(SaveSlotTest, ASaveInterruptedAfterTheTemporaryFileLeavesTheOldSlot) {
  GameDataHolder::instance.nessaStats.gold = 111;
  GameDataHolder::SaveFile(1);
  const std::string old = DataFolder::ReadText("file1.dat");

  GameDataHolder::instance.nessaStats.gold = 222;
  // Taken after the gold changed to 222: a failed save must keep the player's progress in memory,
  // not go back to what the file holds.
  const GameData inMemory = GameDataHolder::instance;
  bool tempWritten = false;
  // Runs once the temporary file is written and before it takes the slot's name. Throwing here
  // stops the save at its most delicate point, and SaveFile passes the error on as a SaveError.
  files::beforeRename = [&](const std::filesystem::path& temp) {
    // A size above zero shows that the new text had reached the temporary file before the failure.
    tempWritten = std::filesystem::file_size(temp) > 0;
    throw FileError(temp.string() + ": simulated crash");
  };
  try {
    GameDataHolder::SaveFile(1);
    FAIL() << "the save reported success";
  } catch (const SaveError& e) {
    EXPECT_EQ(e.Reason(), SaveError::REASON::WriteFailed);
    EXPECT_NE(std::string(e.what()).find("file1.dat"), std::string::npos);
  }
  EXPECT_TRUE(tempWritten);
  EXPECT_EQ(GameDataHolder::instance, inMemory);
  EXPECT_EQ(DataFolder::ReadText("file1.dat"), old);
  // The slot still loads as a record, with the 111 from the first save and not 222.
  EXPECT_EQ(GameDataHolder::ReadSlot(1).nessaStats.gold, 111);

  // The next save, with the disk well again, goes through.
  files::beforeRename = nullptr;
  // Also shows that a temporary file left by the failed attempt does not block a later save.
  GameDataHolder::SaveFile(1);
  EXPECT_EQ(GameDataHolder::ReadSlot(1).nessaStats.gold, 222);
}

TEST_F(SaveSlotTest, ASaveThatCannotReplaceTheSlotRaises) {
  // A folder with something in it stands where the slot file belongs, so the final rename cannot
  // replace it.
  std::filesystem::create_directories(DataFolder::Path() / "file3.dat" / "inside");
  const GameData before = GameDataHolder::instance;
  try {
    GameDataHolder::SaveFile(3);
    FAIL() << "the save reported success";
  } catch (const SaveError& e) {
    EXPECT_EQ(e.Reason(), SaveError::REASON::WriteFailed);
  }
  EXPECT_EQ(GameDataHolder::instance, before);
  // Success may be logged only after the file is in place.
  EXPECT_FALSE(Log::Contains("Saved file3.dat"));
}

TEST_F(SaveSlotTest, DeleteRemovesTheSlotAndToleratesAMissingOne) {
  GameDataHolder::SaveFile(8);
  EXPECT_TRUE(GameDataHolder::SlotExists(8));
  GameDataHolder::DeleteFile(8);
  EXPECT_FALSE(GameDataHolder::SlotExists(8));
  // Deleting a slot that is already gone counts as done, while loading it raises Missing.
  EXPECT_NO_THROW(GameDataHolder::DeleteFile(8));
  EXPECT_EQ(LoadReason(8), SaveError::REASON::Missing);

  // The inner folder is needed: an empty folder could be removed like a file, and the delete would
  // then succeed.
  std::filesystem::create_directories(DataFolder::Path() / "file9.dat" / "inside");
  try {
    GameDataHolder::DeleteFile(9);
    FAIL() << "deleting a folder reported success";
  } catch (const SaveError& e) {
    EXPECT_EQ(e.Reason(), SaveError::REASON::DeleteFailed);
  }
}

TEST_F(SaveSlotTest, SlotPathIsFileNumberDotDatInTheDataFolder) {
  EXPECT_EQ(GameDataHolder::SlotFileName(0), "file0.dat");
  // The number is written without padding, so slot 12 follows the same pattern as slot 0.
  EXPECT_EQ(GameDataHolder::SlotFileName(12), "file12.dat");
  EXPECT_EQ(GameDataHolder::SlotPath(3), DataFolder::Path() / "file3.dat");
}

}  // namespace
}  // namespace halvik
