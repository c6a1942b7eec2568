// The equipment screen: hand labels, the list built once from the inventory, choosing an
// entry for a hand, the descriptions, the pools rebuilt when the panel closes, and the list
// scrolling to the selected entry.
#include "MenuTestSupport.h"
#include "events/DialogueString.h"
#include "events/EventFile.h"
#include "platform/ui/ScrollRect.h"
#include "menus/EquipItemButton.h"
#include "menus/PauseMenu.h"
#include "menus/Pause_Equip.h"

namespace halvik::test {
namespace {

class EquipTest : public MenuFixture {
 protected:
  void SetUp() override {
    MenuFixture::SetUp();
    canvas = Make("PauseCanvas");
    menu = canvas->Find("PauseMenu");
    player = Engine::CreateEntity("Player");
    player->tag = "Player";
    probe = player->AddComponent<PlayerProbe>();
    Time::timeScale = 1.0f / 360.0f;
    menu->SetActive(true);
    Step();
  }
  void OpenEquip() {
    menu->GetComponent<PauseMenu>()->SetPanelID(1);
    equip = menu->Find("Equip")->GetComponent<Pause_Equip>();
    RealSeconds(0.15f);  // the default button has taken the focus, as it has for a player
  }
  Entity* Find(const char* path) { return menu->Find(path); }
  Entity* Entry(int i) { return &equip->itemList[size_t(i)]->entity(); }
  std::string EntryText(int i) { return ButtonText(Entry(i)); }

  Entity* canvas = nullptr;
  Entity* menu = nullptr;
  Entity* player = nullptr;
  PlayerProbe* probe = nullptr;
  Pause_Equip* equip = nullptr;
};

// The boulder that only Quake breaks says where to put Quake in a hand, by the names the
// pause menu shows.
TEST_F(EquipTest, TheBoulderSaysHowToPutQuakeInAHand) {
  std::string said;
  for (const auto& item : EventFile::Read(TextAsset::Load("events/HalvikTemple1_Boulder").text, "boulder").items)
    if (auto* line = dynamic_cast<DialogueString*>(item.get())) said += line->textToDisplay + " ";
  ASSERT_NE(said.find("Quake"), std::string::npos) << said;
  const std::string screen = ButtonText(Find("Main/Equipment"));
  EXPECT_NE(said.find("pause menu"), std::string::npos) << said;
  EXPECT_NE(said.find(screen), std::string::npos) << "the event never names the " << screen << " screen: " << said;
  EXPECT_NE(said.find("hand"), std::string::npos) << said;
}

TEST_F(EquipTest, HandButtonsNameWhatEachHandHolds) {
  OpenEquip();
  EXPECT_EQ(ButtonText(Find("Equip/LeftHand")), "Left Hand\n(Royal Sword)");
  EXPECT_EQ(ButtonText(Find("Equip/RightHand")), "Right Hand\n(---)");
  EXPECT_TRUE(Log::Contains("Item IDS: 0,-1"));
  EXPECT_FALSE(Find("Equip/EquipmentHolder")->activeSelf());
}

TEST_F(EquipTest, TheListShowsEveryUsedSlotWithCountsForConsumables) {
  hero().items[1] = {u'1', 3};
  hero().items[5] = {u'c', 1};
  OpenEquip();
  ASSERT_EQ(equip->itemList.size(), 99u);
  EXPECT_EQ(EntryText(0), "---");
  EXPECT_EQ(EntryText(1), "Royal Sword");
  EXPECT_EQ(EntryText(2), "Health Potion x3");
  EXPECT_EQ(EntryText(6), "Water Burst");
  EXPECT_TRUE(Entry(2)->activeSelf());
  EXPECT_FALSE(Entry(3)->activeSelf());  // slot 2 is empty: no entry
  EXPECT_FALSE(Entry(98)->activeSelf());
  EXPECT_EQ(Entry(2)->GetComponent<EquipItemButton>()->itemID, u'1');
}

TEST_F(EquipTest, ChoosingAnEntryPutsThatSlotInTheHandAndReturnsTheFocus) {
  hero().items[1] = {u'5', 4};
  OpenEquip();
  Press(Find("Equip/RightHand"));
  EXPECT_TRUE(Find("Equip/EquipmentHolder")->activeSelf());
  EXPECT_FALSE(Find("Equip/LeftHand")->GetComponent<Button>()->interactable);
  EXPECT_FALSE(Find("Equip/RightHand")->GetComponent<Button>()->interactable);
  EXPECT_EQ(Selected(), "Entry");
  EXPECT_EQ(EventSystem::currentSelectedGameObject(), Entry(0));

  Press(Entry(2));
  EXPECT_EQ(hero().handItems[1], 1);
  EXPECT_FALSE(Find("Equip/EquipmentHolder")->activeSelf());
  EXPECT_TRUE(Find("Equip/LeftHand")->GetComponent<Button>()->interactable);
  EXPECT_EQ(Selected(), "RightHand");
  EXPECT_EQ(Text(menu, "Equip/Description"), "Throw a knife at an enemy");
  EXPECT_EQ(ButtonText(Find("Equip/RightHand")), "Right Hand\n(Throwing Knife x4)");

  // The same slot in both hands is accepted.
  Press(Find("Equip/LeftHand"));
  Press(Entry(2));
  EXPECT_EQ(hero().handItems[0], 1);
  EXPECT_EQ(hero().handItems[1], 1);
  EXPECT_EQ(Selected(), "LeftHand");
}

TEST_F(EquipTest, TheEmptyHandEntryEmptiesTheHand) {
  OpenEquip();
  Press(Find("Equip/LeftHand"));
  Submit();  // entry 0 holds the focus
  EXPECT_EQ(hero().handItems[0], -1);
  EXPECT_EQ(Text(menu, "Equip/Description"), "Empty hand");
  EXPECT_EQ(ButtonText(Find("Equip/LeftHand")), "Left Hand\n(---)");
}

TEST_F(EquipTest, HoveringAnEntryShowsItsDescription) {
  hero().items[1] = {u'b', 1};
  OpenEquip();
  equip->StartEquip(0);
  EventSystem::SetSelectedGameObject(Entry(2));
  Step();
  EXPECT_EQ(Text(menu, "Equip/Description"), "(2 MP) Create a fireball and launch it forward..");
}

TEST_F(EquipTest, ClosingThePanelRebuildsThePoolsOnce) {
  OpenEquip();
  EXPECT_EQ(probe->poolInits, 0);
  menu->GetComponent<PauseMenu>()->SetPanelID(0);
  EXPECT_EQ(probe->poolInits, 1);
  EXPECT_TRUE(Log::Contains("Init pool"));
  OpenEquip();
  menu->SetActive(false);  // closing the menu closes the panel too
  EXPECT_EQ(probe->poolInits, 2);
}

TEST_F(EquipTest, TheListIsBuiltOnceAndRefreshedForTheHeroEachOpening) {
  OpenEquip();
  Entity* content = Find("Equip/EquipmentHolder/Content");
  EXPECT_EQ(content->children().size(), 99u);
  // The entries are copies of the placed one: its data bindings (the press sound) come along,
  // the choice it was given in code does not, so a press equips its own slot only.
  const UIEvent& pressed = Entry(5)->GetComponent<Button>()->onClick;
  EXPECT_EQ(pressed.bindings.size(), Entry(0)->GetComponent<Button>()->onClick.bindings.size());
  EXPECT_EQ(pressed.listeners.size(), 1u);
  menu->GetComponent<PauseMenu>()->SetPanelID(0);
  hero().items[3] = {u'2', 2};
  OpenEquip();
  EXPECT_EQ(content->children().size(), 99u);
  EXPECT_EQ(EntryText(4), "Magic Potion x2");
  EXPECT_TRUE(Entry(4)->activeSelf());
}

TEST_F(EquipTest, AnUnknownSlotIsRefused) {
  OpenEquip();
  equip->StartEquip(1);
  equip->EquipItem(150);
  EXPECT_EQ(hero().handItems[1], -1);
  EXPECT_TRUE(Log::Contains("EquipItem(150)"));
}

TEST_F(EquipTest, TheListScrollsToTheSelectedEntryWhileThePauseHoldsTheGame) {
  for (int i = 1; i < 60; ++i) hero().items[size_t(i)] = {u'1', i};
  OpenEquip();
  equip->StartEquip(0);
  Step(2);
  auto* scroll = Find("Equip/EquipmentHolder")->GetComponent<ScrollRect>();
  EXPECT_NEAR(scroll->verticalNormalizedPosition(), 1.0f, 1e-3);  // the top shows
  EXPECT_TRUE(Entry(1)->GetComponent<Image>()->enabled());
  EXPECT_FALSE(Entry(40)->GetComponent<Image>()->enabled());  // out of sight: not drawn
  EventSystem::SetSelectedGameObject(Entry(40));
  Step(3);
  const float moving = scroll->verticalNormalizedPosition();
  EXPECT_LT(moving, 1.0f);  // eases, real time
  RealSeconds(1.0f);
  EXPECT_EQ(EventSystem::currentSelectedGameObject(), Entry(40)) << Selected();
  const UIRect view = RectTransform::ScreenRectOf(*Find("Equip/EquipmentHolder"));
  const UIRect entry = RectTransform::ScreenRectOf(*Entry(40));
  EXPECT_GE(entry.min.y, view.min.y - 1);
  EXPECT_LE(entry.max.y, view.max.y + 1);
  EXPECT_LT(scroll->verticalNormalizedPosition(), moving);
  EXPECT_TRUE(Entry(40)->GetComponent<Image>()->enabled());
  EXPECT_FALSE(Entry(1)->GetComponent<Image>()->enabled());
  equip->EquipItem(39);  // the list hides: every entry whole again
  EXPECT_TRUE(Entry(1)->GetComponent<Image>()->enabled());
}

TEST_F(EquipTest, TheKeyboardAloneEquipsAnItem) {
  hero().items[1] = {u'6', 5};
  OpenEquip();
  EXPECT_EQ(Selected(), "LeftHand");
  Navigate(0, -1);
  EXPECT_EQ(Selected(), "RightHand");
  Submit();
  Navigate(0, -1);  // entry 0 to the sword
  Navigate(0, -1);  // to the stars
  Submit();
  EXPECT_EQ(hero().handItems[1], 1);
}

}  // namespace
}  // namespace halvik::test
