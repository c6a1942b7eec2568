// The whole story from a new game to the end screen, played by the real game with input
// scripts only: no slot written by hand, no story value set. Each part goes on from the slot
// that the part before saved (see StoryChain.h and the scripts in tests/story/run/).
#include "StoryChain.h"

namespace halvik {
namespace {

using namespace story;

// Slots have to be checked with is_object() before they reach these three helpers. They take the
// slot by const reference, and the const operator[] of nlohmann::json cannot add a missing key: it
// throws on a null value and has no defined result for an absent key.
int Story(const json& slot) { return slot["gameVars"][STORY].get<int>(); }
const json& Nessa(const json& slot) { return slot["nessaStats"]; }
const json& Corwin(const json& slot) { return slot["corwinStats"]; }

// Item count of `item` in a hero's inventory.
int Count(const json& hero, char item) {
  // Items are stored under their character code as a number, so '1' is looked up as 49 and 'C' as
  // 67. Entries with the same id are added up, and an item the hero does not carry gives 0.
  int n = 0;
  for (const json& slot : hero["items"])
    if (slot["id"] == int(item)) n += slot["count"].get<int>();
  return n;
}

TEST(WholeStoryTest, Part01_NewGame) {
  // An empty previous part means a new game, so this is the one test that does not depend on a
  // saved slot. The 120 is a limit on game time, not the expected length.
  Part p = PlayPart("01_NewGame", "", 120);
  EXPECT_EQ(p.played.status, 0) << p.played.log;
  // The newline in "Scene loaded: Halvik\n" ends the scene name. Without it the text would also be
  // the beginning of "Scene loaded: Halvik_House1" and "Scene loaded: HalvikForest", and the visit
  // to the village itself would not be pinned down.
  EXPECT_TRUE(p.played.InOrder({"Saved file0.dat", "Scene loaded: Halvik_House1", kTalk + "\\c[2]Oren", "END EVENT",
                                "Scene loaded: Halvik\n", "Shop opened", "Halvik_Hagen.xml", "Halvik_Pip.xml",
                                "Scene loaded: HalvikForest", kTalk + "\\c[2]Nessa", "Saved file0.dat"}))
      << p.played.log;
  // This is an ASSERT because the lines below index into the slot. A default Part holds a null
  // json there, and reading the story from it would throw and hide the real failure.
  ASSERT_TRUE(p.slot.is_object());
  EXPECT_EQ(Story(p.slot), 1);  // "The burning forest"
  EXPECT_EQ(Nessa(p.slot)["currentScene"], "HalvikForest");
  EXPECT_EQ(Count(Nessa(p.slot), '1'), 2 + 1);  // Oren's potions and the one bought
  // The hero holds 5 gold at the save: 20 less the 15 spent in the shop. Together with the potion
  // count above, this shows that exactly one purchase went through.
  EXPECT_EQ(p.gold, 20 - 15);
}

TEST(WholeStoryTest, Part02_BurningWoods) {
  Part p = PlayPart("02_BurningWoods", "01_NewGame", 180);
  EXPECT_EQ(p.played.status, 0) << p.played.log;
  // The defeat is listed four times on purpose, one entry for each flame that has to fall before
  // the flash and the talk that follow it.
  EXPECT_TRUE(p.played.InOrder({"Scene loaded: HalvikForest", "FlameEnemy defeated", "FlameEnemy defeated",
                                "FlameEnemy defeated", "FlameEnemy defeated", "DialogueFlash", kTalk + "\\c[2]Nessa",
                                "Scene loaded: HalvikTemple1", kTalk + "\\c[2]Nessa", "Saved file0.dat"}))
      << p.played.log;
  ASSERT_TRUE(p.slot.is_object());
  // The story was 1 in the slot this part began with, so it has moved on by one step here.
  EXPECT_EQ(Story(p.slot), 2);  // "Doll in the cave"
  EXPECT_EQ(Nessa(p.slot)["currentScene"], "HalvikTemple1");
}

TEST(WholeStoryTest, Part03_TempleToCorwin) {
  Part p = PlayPart("03_TempleToCorwin", "02_BurningWoods", 240);
  EXPECT_EQ(p.played.status, 0) << p.played.log;
  // Each key is listed before the lock it opens, so a door that opened without its key would break
  // the order. The later entries cover the change of chapter, after which Corwin is the one being
  // played.
  EXPECT_TRUE(p.played.InOrder({"Scene loaded: HalvikTemple1", "Treasure 2 opened", "Damaging SpikerEnemy.  Initial info: 4,Earth",
                                "Key 0 taken", "Lock 0 opened with a key", "Scene loaded: HalvikTemple2", "Key 1 taken",
                                "Lock 1 opened with a key", "Scene loaded: HalvikTemple3", "HalvikTemple2_Shrine.xml",
                                "Scene loaded: Halvik\n", "Halvik_Pip.xml", "Start chapter 2.",
                                "Scene loaded: CastleValdric1", kTalk + "\\c[2]Valdric", "Treasure 4 opened",
                                "CastleValdric1_Bram.xml", "CastleValdric1_Ilse.xml", "Scene loaded: WorldMap",
                                "Saved file0.dat"}))
      << p.played.log;
  ASSERT_TRUE(p.slot.is_object());
  EXPECT_EQ(Story(p.slot), 4);  // "King Valdric departs!"
  EXPECT_EQ(p.hero, "Corwin");
  EXPECT_EQ(Corwin(p.slot)["currentScene"], "WorldMap");
  // A slot carries the stats of both heroes, so Nessa's knives can still be checked although
  // Corwin is the current hero by now.
  EXPECT_EQ(Count(Nessa(p.slot), '5'), 3);  // Pip's knives
  EXPECT_EQ(Count(Corwin(p.slot), 'C'), 1);  // Bram's Boomerang...
  // A hand holds a position in the hero's item list, not an item id, and entry 1 is the right
  // hand. The position must be tested for a negative value before it is used as an index two lines
  // below.
  const int right = Corwin(p.slot)["handItems"][1];
  ASSERT_GE(right, 0);
  EXPECT_EQ(Corwin(p.slot)["items"][right]["id"], int('C'));  // ...in his right hand
  // The locks are one string with a character per lock, '1' meaning opened. The first two
  // characters are locks 0 and 1, the two temple doors from the log above.
  EXPECT_EQ(p.slot["locks"].get<std::string>().substr(0, 2), "11");
}

TEST(WholeStoryTest, Part04_ToTheGoblinsCastle) {
  Part p = PlayPart("04_ToTheGoblinsCastle", "03_TempleToCorwin", 480);
  EXPECT_EQ(p.played.status, 0) << p.played.log;
  // Three full rounds of encounter, battle and return to the map are required before the castle's
  // exit. Listing the return to the map each time shows that the battle was left again and did not
  // end the run.
  EXPECT_TRUE(p.played.InOrder({"Scene loaded: WorldMap", "Encounter!  ", "Scene loaded: Battle", "Scene loaded: WorldMap",
                                "Encounter!  ", "Scene loaded: Battle", "Scene loaded: WorldMap", "Encounter!  ",
                                "Scene loaded: Battle", "Scene loaded: WorldMap", "Exit \"Goblin's Castle\"",
                                "Scene loaded: GoblinCastle1", kTalk + "\\c[2]Corwin", "Saved file0.dat"}))
      << p.played.log;
  // The ordered log says nothing about what happens between two of its entries, so a fall on the
  // way is caught by the death count instead.
  EXPECT_EQ(p.deaths, 0) << "the hero fell in a battle";
  ASSERT_TRUE(p.slot.is_object());
  EXPECT_EQ(Story(p.slot), 4);  // saved just before the castle's words move it on
  EXPECT_EQ(Corwin(p.slot)["currentScene"], "GoblinCastle1");
}

TEST(WholeStoryTest, Part05_GoblinsCastleToNessa) {
  Part p = PlayPart("05_GoblinsCastleToNessa", "04_ToTheGoblinsCastle", 240);
  EXPECT_EQ(p.played.status, 0) << p.played.log;
  // Key and lock numbers do not pair up: here key 3 comes before lock 2 and key 4 before lock 3.
  // Match them by their order in the log, not by number.
  EXPECT_TRUE(p.played.InOrder({"Scene loaded: GoblinCastle1", "Key 3 taken", "Lock 2 opened with a key",
                                "Scene loaded: GoblinCastle2", "Key 4 taken", "Lock 3 opened with a key",
                                "Scene loaded: GoblinCastle3", "GoblinCastle2_Orders.xml", "Saved file0.dat",
                                "Scene loaded: WorldMap", kTalk + "\\c[2]Nessa", "Saved file0.dat"}))
      << p.played.log;
  ASSERT_TRUE(p.slot.is_object());
  // The slot from the part before still had 4, saved ahead of the castle's opening words, so the
  // story moves two steps within this part.
  EXPECT_EQ(Story(p.slot), 6);  // "The Frozen Land"
  EXPECT_EQ(p.hero, "Nessa");
  EXPECT_EQ(Nessa(p.slot)["currentScene"], "WorldMap");
  // Locks 0 and 1 were opened in the temple two parts earlier, and 2 and 3 in this castle.
  // Checking all four shows that opened doors survive the saves in between and the change of hero.
  EXPECT_EQ(p.slot["locks"].get<std::string>().substr(0, 4), "1111");
}

TEST(WholeStoryTest, Part06_ToTheFrozenLand) {
  Part p = PlayPart("06_ToTheFrozenLand", "05_GoblinsCastleToNessa", 480);
  EXPECT_EQ(p.played.status, 0) << p.played.log;
  EXPECT_TRUE(p.played.InOrder({"Scene loaded: WorldMap", "Encounter!  ", "Scene loaded: Battle", "Scene loaded: WorldMap",
                                "Exit \"Frozen Land\"", "Scene loaded: FrozenLand1", kTalk + "\\c[2]Nessa",
                                "Saved file0.dat"}))
      << p.played.log;
  EXPECT_EQ(p.deaths, 0) << "the hero fell in a battle";
  ASSERT_TRUE(p.slot.is_object());
  // The journey itself does not move the story: it is still the 6 that the part before left.
  EXPECT_EQ(Story(p.slot), 6);
  EXPECT_EQ(Nessa(p.slot)["currentScene"], "FrozenLand1");
}

TEST(WholeStoryTest, Part07_FrozenLand) {
  Part p = PlayPart("07_FrozenLand", "06_ToTheFrozenLand", 300);
  EXPECT_EQ(p.played.status, 0) << p.played.log;
  // The first cave appears twice, since the way out leads back through it after the key is taken
  // in the second. Ice has to break on the way in and again on the way back.
  EXPECT_TRUE(p.played.InOrder({"Scene loaded: FrozenLand1", "Treasure 7 opened", "ObstacleIce breaks",
                                "Scene loaded: FrozenLand2", "ObstacleIce breaks", "FrozenLand2_Altar.xml", "Key 5 taken",
                                "Scene loaded: FrozenLand1", "ObstacleIce breaks", "Scene loaded: WorldMap",
                                "Saved file0.dat"}))
      << p.played.log;
  ASSERT_TRUE(p.slot.is_object());
  EXPECT_EQ(Story(p.slot), 7);  // "Obtained Key Of Zeth!"
  EXPECT_EQ(Nessa(p.slot)["currentScene"], "WorldMap");
  // The next part depends on this count, because its log expects the gate's lock to open with a
  // key.
  EXPECT_EQ(p.slot["gameVars"][TEMPLE_KEYS], 1);  // the Key of Zeth, for Tazor's gate
}

TEST(WholeStoryTest, Part08_ToTazorsGate) {
  Part p = PlayPart("08_ToTazorsGate", "07_FrozenLand", 420);
  EXPECT_EQ(p.played.status, 0) << p.played.log;
  // The exit is first offered as LOCKED and then opened with the key from the part before. A gate
  // that stood open from the start would fail here.
  EXPECT_TRUE(p.played.InOrder({"Scene loaded: WorldMap", "Encounter!  ", "Scene loaded: Battle", "Scene loaded: WorldMap",
                                "Exit \"Tazor's Gate\": LOCKED", "Lock 10 opened with a key",
                                "Scene loaded: DragonMountain1", kTalk + "\\c[2]Nessa", "Saved file0.dat"}))
      << p.played.log;
  EXPECT_EQ(p.deaths, 0) << "the hero fell in a battle";
  ASSERT_TRUE(p.slot.is_object());
  EXPECT_EQ(Story(p.slot), 7);  // saved just before the mountain's words move it on
  EXPECT_EQ(Nessa(p.slot)["currentScene"], "DragonMountain1");
}

TEST(WholeStoryTest, Part09_TazorsMountain) {
  // Naming the boss adds the hero's level at this door to the figures that the last part prints.
  Part p = PlayPart("09_TazorsMountain", "08_ToTazorsGate", 240, "Tazor");
  EXPECT_EQ(p.played.status, 0) << p.played.log;
  EXPECT_TRUE(p.played.InOrder({"Scene loaded: DragonMountain1", "Saved file0.dat", "Exit \"ExitDoor\": Summit",
                                "Scene loaded: DragonMountain2", kTalk + "\\c[2]Tazor", "Saved file0.dat"}))
      << p.played.log;
  EXPECT_GE(p.level, 2) << "Nessa comes to Tazor below the level his fight is made for";
  ASSERT_TRUE(p.slot.is_object());
  EXPECT_EQ(Story(p.slot), 8);  // "Tazor's Dragon Mountain"
  EXPECT_EQ(Nessa(p.slot)["currentScene"], "DragonMountain2");
  // The dragon's flag is still 0: the slot is saved at the door, before the fight. The next part,
  // and anything else that starts from this slot, relies on the fight being still ahead.
  EXPECT_EQ(p.slot["gameVars"][DRAGON1], 0);
}

TEST(WholeStoryTest, Part10_TazorToCorwin) {
  Part p = PlayPart("10_TazorToCorwin", "09_TazorsMountain", 300);
  EXPECT_EQ(p.played.status, 0) << p.played.log;
  // The slot was saved in Tazor's own scene, so his talk and a save come once more before the
  // first blow lands.
  EXPECT_TRUE(p.played.InOrder({"Scene loaded: DragonMountain2", kTalk + "\\c[2]Tazor", "Saved file0.dat",
                                "Damaging Tazor for", "Tazor defeated", "DragonMountain2_Hoard.xml", "Saved file0.dat",
                                "Scene loaded: WorldMap", kTalk + "\\c[2]Corwin", "Saved file0.dat"}))
      << p.played.log;
  EXPECT_EQ(p.deaths, 0) << "Nessa fell to Tazor";
  ASSERT_TRUE(p.slot.is_object());
  EXPECT_EQ(Story(p.slot), 10);  // "Where is my queen?"
  // This is the counterpart of the 0 checked at the end of the part before, so the victory is
  // known to belong to this run.
  EXPECT_EQ(p.slot["gameVars"][DRAGON1], 1);
  EXPECT_EQ(p.hero, "Corwin");
  EXPECT_EQ(Corwin(p.slot)["currentScene"], "WorldMap");
  // The hoard's two Hi-Health Potions join what she brought (the mountain's chest, when a hop did
  // not carry her over it).
  std::optional<json> summit = SavedSlot("09_TazorsMountain");
  // The summit slot is empty when that part has not run, so this has to stop the test before the
  // slot is dereferenced. The count is compared with that slot and not with a fixed number because
  // what she carried up can differ.
  ASSERT_TRUE(summit);
  EXPECT_EQ(Count(Nessa(p.slot), '3'), Count(Nessa(*summit), '3') + 2);
}

TEST(WholeStoryTest, Part11_MorrowToTheDeepTunnel) {
  Part p = PlayPart("11_MorrowToTheDeepTunnel", "10_TazorToCorwin", 600, "wounded Tazor");
  EXPECT_EQ(p.played.status, 0) << p.played.log;
  // "Adding item 1" after the shop opens is the potion being bought. It accounts for the last one
  // in the count of 3 + 1 = 4 below.
  EXPECT_TRUE(p.played.InOrder({"Scene loaded: WorldMap", "Encounter!  ", "Scene loaded: Battle", "Exit \"Morrow\"",
                                "Scene loaded: Morrow", "Morrow_Valdric.xml", "Shop opened", "Adding item 1",
                                "Scene loaded: MorrowCave1", "Key 6 taken", "Lock 4 opened with a key",
                                "Scene loaded: MorrowCave2", kTalk + "\\c[2]Tazor", "Saved file0.dat"}))
      << p.played.log;
  EXPECT_GE(p.level, 2) << "Corwin comes to the wounded Tazor below the level his fight is made for";
  EXPECT_EQ(p.deaths, 0) << "the hero fell in a battle";
  ASSERT_TRUE(p.slot.is_object());
  EXPECT_EQ(Story(p.slot), 11);  // "My queen went south?"
  EXPECT_EQ(Corwin(p.slot)["currentScene"], "MorrowCave2");
  EXPECT_EQ(Count(Corwin(p.slot), '1'), 3 + 1);  // Bram's potions and the one bought from Lud
}

TEST(WholeStoryTest, Part12_WoundedTazorToTheShore) {
  Part p = PlayPart("12_WoundedTazorToTheShore", "11_MorrowToTheDeepTunnel", 300);
  EXPECT_EQ(p.played.status, 0) << p.played.log;
  EXPECT_TRUE(p.played.InOrder({"Scene loaded: MorrowCave2", kTalk + "\\c[2]Tazor", "Saved file0.dat", "Damaging Tazor for",
                                "Tazor defeated", "MorrowCave2_Ribbon.xml", "Exit \"ExitDoor\": Southern shore",
                                "Scene loaded: WorldMap", "Saved file0.dat"}))
      << p.played.log;
  EXPECT_EQ(p.deaths, 0) << "Corwin fell to the wounded Tazor";
  ASSERT_TRUE(p.slot.is_object());
  // The second fight has a flag of its own, apart from DRAGON1, which was set when Nessa won on
  // the mountain.
  EXPECT_EQ(p.slot["gameVars"][DRAGON2], 1);
  EXPECT_EQ(Corwin(p.slot)["currentScene"], "WorldMap");
}

TEST(WholeStoryTest, Part13_ToIsmere) {
  Part p = PlayPart("13_ToIsmere", "12_WoundedTazorToTheShore", 180);
  EXPECT_EQ(p.played.status, 0) << p.played.log;
  EXPECT_TRUE(p.played.InOrder({"Scene loaded: WorldMap", "Encounter!  ", "Scene loaded: Battle", "Scene loaded: WorldMap",
                                "Exit \"Ismere\"", "Scene loaded: Ismere1", kTalk + "\\c[2]Corwin", "Saved file0.dat"}))
      << p.played.log;
  EXPECT_EQ(p.deaths, 0) << "the hero fell in a battle";
  ASSERT_TRUE(p.slot.is_object());
  // The story was already 11 when Corwin reached the deep tunnel, so neither the fight there nor
  // this journey has moved it on.
  EXPECT_EQ(Story(p.slot), 11);
  EXPECT_EQ(Corwin(p.slot)["currentScene"], "Ismere1");
}

TEST(WholeStoryTest, Part14_IsmereToTheSeaKeep) {
  Part p = PlayPart("14_IsmereToTheSeaKeep", "13_ToIsmere", 240, "Beast");
  EXPECT_EQ(p.played.status, 0) << p.played.log;
  // The locked exit is met before key 7 is taken, so the log shows the door refusing first and
  // opening afterwards.
  EXPECT_TRUE(p.played.InOrder({"Scene loaded: Ismere1", "Saved file0.dat", "Treasure 9 opened", "Goblin defeated",
                                "Exit \"ExitDoorLocked\": LOCKED", "MP upgrade 6 taken", "Key 7 taken",
                                "Lock 5 opened with a key", "Scene loaded: Ismere2", kTalk + "\\c[2]Elswyth",
                                "Saved file0.dat"}))
      << p.played.log;
  EXPECT_EQ(p.deaths, 0) << "Corwin fell in Ismere";
  ASSERT_TRUE(p.slot.is_object());
  EXPECT_EQ(Story(p.slot), 11);  // saved at the beast's door, before its fall moves the story on
  EXPECT_EQ(Corwin(p.slot)["currentScene"], "Ismere2");
  EXPECT_EQ(Count(Corwin(p.slot), 'f'), 1);  // the harbour's Quake, for the beast's shield
  // Lock 5 is the sixth character of the string. It is checked alone, as the locks before it
  // belong to earlier parts.
  EXPECT_EQ(p.slot["locks"].get<std::string>()[5], '1');  // the sea gate
}

// The end: the beast, the queen, the closing words, the credits and the title. Prints the whole
// story's figures.
TEST(WholeStoryTest, Part15_TheBeastAndTheQueen) {
  Part p = PlayPart("15_TheBeastAndTheQueen", "14_IsmereToTheSeaKeep", 400);
  EXPECT_EQ(p.played.status, 0) << p.played.log;
  // The beast must first turn a weapon blow aside and then take harm from an Earth attack, which
  // is what the Quake from the part before is for. "Initial info: " and ",Earth" are separate
  // entries so that the attack's power, which stands between them, is not fixed.
  EXPECT_TRUE(p.played.InOrder({"Scene loaded: Ismere2", kTalk + "\\c[2]Elswyth", "Saved file0.dat", "Music: Music_Boss",
                                "Clank: Beast takes no harm from Weapon", "Initial info: ", ",Earth",
                                "Damaging Beast for", "Beast defeated", "Music: Music_Harbour",
                                "NPC \"NPCVillager\" talks: assets/events/Ismere2_Queen.xml", kTalk + "\\c[2]Elswyth",
                                "Saved file0.dat", "Scene loaded: EndOfBeta", "Credits roll", "Credits done",
                                "Scene loaded: Title", "Screenshot saved: title.png"}))
      << p.played.log;
  EXPECT_EQ(p.deaths, 0) << "Corwin fell to the beast";
  ASSERT_TRUE(p.slot.is_object());
  EXPECT_EQ(Story(p.slot), 12);  // "Ismere is saved!"
  // The run ends on the title, but the last save in the log comes before the end screen is loaded,
  // so the slot still names the beast's scene.
  EXPECT_EQ(Corwin(p.slot)["currentScene"], "Ismere2");
  // Gold is the sum of both heroes' purses. The json values are turned into int first, because
  // printf takes its arguments without any conversion to the type in the format.
  std::printf("[ story    ] The whole story, a new game to the end screen: %.1f game minutes, %d deaths, %d gold "
              "(Nessa %d, Corwin %d); bosses: %s\n",
              p.totalSeconds / 60, p.totalDeaths, Nessa(p.slot)["gold"].get<int>() + Corwin(p.slot)["gold"].get<int>(),
              Nessa(p.slot)["gold"].get<int>(), Corwin(p.slot)["gold"].get<int>(), BossLevels(p.bosses).c_str());
}

}  // namespace
}  // namespace halvik
