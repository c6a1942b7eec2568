// The shop: shopkeepers opening it with their wares, the ware lines, picking, buying (and
// refusing when gold or room is lacking), cancelling and closing.
#include "MenuTestSupport.h"
#include "platform/input/OnScreenControls.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "menus/CameraUI.h"
#include "menus/ShopKeep.h"
#include "menus/ShopMenu.h"
#include <nlohmann/json.hpp>

namespace halvik::test {
namespace {

// Exercises the shop panel of the HUD canvas through the same entry points play uses: a
// shopkeeper's trigger callback opens it with that keeper's wares, then button presses, submits
// and cancels go through `ShopMenu`. Most tests call `OnTriggerEnter2D` by hand with the player's
// collider, so that no physics is needed; one lets a moving body enter and leave a real trigger.
// Results are read back from the visible labels, the focused button, the hero's gold and items,
// and the static `ShopMenu::Active` and `SelectedID`. Line names count from one while ware indices
// count from zero, so Ware2 is index 1.
class ShopTest : public MenuFixture {
 protected:
  // The player gets the "Player" tag and a collider but no rigidbody, since the tests pass the
  // collider to the callbacks themselves. The closing `Step` runs a frame on the new entities
  // before a test touches them.
  void SetUp() override {
    MenuFixture::SetUp();
    hud = Make("HUDCanvas");
    shop = hud->Find("Shop");
    menu = shop->GetComponent<ShopMenu>();
    Entity* p = Engine::CreateEntity("Player");
    p->tag = "Player";
    playerCollider = p->AddComponent<BoxCollider2D>();
    Step();
  }
  // Each call makes a new keeper with its own `itemTimer`, so opening through a second keeper is
  // not held back by the first one's wait.
  ShopKeep* MakeKeeper(std::vector<ItemToBuy> wares) {
    auto* keep = Engine::CreateEntity("Keeper")->AddComponent<ShopKeep>();
    keep->itemsToBuy = std::move(wares);
    return keep;
  }
  void Open(std::vector<ItemToBuy> wares) {
    MakeKeeper(std::move(wares))->OnTriggerEnter2D(*playerCollider);
    RealSeconds(0.15f);  // the first line has taken the focus, as it has for a player
  }
  std::string Line(int i) { return Text(shop, ("Ware" + std::to_string(i + 1) + "/Text").c_str()); }
  bool LineShown(int i) { return shop->Find(("Ware" + std::to_string(i + 1)).c_str())->activeSelf(); }
  // Sums over all slots holding the id, so the result does not depend on where a purchase was put
  // or on whether it was split.
  int Count(char16_t id) {
    int n = 0;
    for (const Item& s : hero().items)
      if (s.id == id) n += s.count;
    return n;
  }

  Entity* hud = nullptr;
  Entity* shop = nullptr;
  ShopMenu* menu = nullptr;
  Collider2D* playerCollider = nullptr;
};

// The price is for the whole line, not for one piece: index 1 gives three knives for 25 gold in
// total.
const std::vector<ItemToBuy> kWares = {{u'1', 1, 10}, {u'5', 3, 25}};

// Cancel works in two stages: with a ware chosen it only drops the choice and gives the focus back
// to that ware's line; with none chosen it closes the shop.
TEST_F(ShopTest, CancelDropsTheChosenWareThenClosesTheShop) {
  Open(kWares);
  menu->BuyItem(1);
  ASSERT_TRUE(menu->confirmBuyButton->activeSelf());
  // Press and release each get their own frame, so the second call counts as a new press and not
  // as the first one still held.
  auto cancel = [] {
    Input::ScriptButton("Cancel", true);
    Step();
    Input::ScriptButton("Cancel", false);
    Step();
  };
  cancel();
  EXPECT_FALSE(menu->confirmBuyButton->activeSelf());
  EXPECT_TRUE(shop->activeSelf());
  EXPECT_EQ(Selected(), "Ware2");
  cancel();
  EXPECT_FALSE(shop->activeSelf());
  EXPECT_FALSE(ShopMenu::Active);
}

TEST_F(ShopTest, TheLinesListTheWaresAndHideTheRest) {
  Open(kWares);
  EXPECT_TRUE(shop->activeSelf());
  EXPECT_TRUE(ShopMenu::Active);
  EXPECT_EQ(Line(0), "Health Potion x 1: $10");
  EXPECT_EQ(Line(1), "Throwing Knife x 3: $25");
  EXPECT_TRUE(LineShown(0));
  EXPECT_TRUE(LineShown(1));
  for (int i = 2; i < 6; ++i) EXPECT_FALSE(LineShown(i)) << i;
  EXPECT_FALSE(shop->Find("Confirm")->activeSelf());
  EXPECT_EQ(Selected(), "Ware1");
}

// With 30 gold the first purchase leaves 30 - 25 = 5 and adds three knives. The second needs 25
// again, so it is refused and neither gold nor items change.
TEST_F(ShopTest, BuyingTakesTheGoldAddsTheItemsAndSaysSoForTwoSeconds) {
  hero().gold = 30;
  Open(kWares);
  Press(shop->Find("Ware2"));
  EXPECT_EQ(ShopMenu::SelectedID, 1);
  EXPECT_EQ(Text(shop, "Description"), "<color=yellow>Throwing Knife x3 (25 g)</color>\nThrow a knife at an enemy");
  EXPECT_TRUE(shop->Find("Confirm")->activeSelf());
  EXPECT_TRUE(shop->Find("Cancel")->activeSelf());
  EXPECT_EQ(Selected(), "Confirm");
  Submit();
  EXPECT_EQ(hero().gold, 5);
  EXPECT_EQ(Count(u'5'), 3);
  EXPECT_EQ(Line(1), "Bought one!");
  // The message lasts two seconds of real time: at 1.5 s it must still be there, and at 1.5 + 0.6
  // = 2.1 s the line shows the ware again.
  RealSeconds(1.5f);
  EXPECT_EQ(Line(1), "Bought one!");
  RealSeconds(0.6f);
  EXPECT_EQ(Line(1), "Throwing Knife x 3: $25");
  EXPECT_TRUE(shop->Find("Confirm")->activeSelf());  // stays for another purchase
  Submit();
  EXPECT_EQ(Line(1), "Not enough gold!");
  EXPECT_EQ(hero().gold, 5);
  EXPECT_EQ(Count(u'5'), 3);
}

TEST_F(ShopTest, AFullInventoryKeepsTheGoldAndSaysSo) {
  // Slot 0 keeps what the new hero has and the others are filled with another item, so no slot is
  // free for knives. The 100 gold would pay for them, which leaves room as the only reason to
  // refuse.
  for (size_t i = 1; i < hero().items.size(); ++i) hero().items[i] = {u'2', 1};
  hero().gold = 100;
  Open(kWares);
  menu->BuyItem(1);
  menu->ConfirmBuy();
  EXPECT_EQ(hero().gold, 100);
  EXPECT_EQ(Count(u'5'), 0);
  EXPECT_EQ(Line(1), "Inventory full!");
  // An item the hero already holds still stacks into its slot.
  hero().items[1] = {u'1', 2};
  menu->BuyItem(0);
  menu->ConfirmBuy();
  // The potion costs 10, so 100 becomes 90, and the stack of two in slot 1 grows to three without
  // needing a free slot.
  EXPECT_EQ(hero().gold, 90);
  EXPECT_EQ(hero().items[1].count, 3);
  EXPECT_EQ(Line(0), "Bought one!");
}

TEST_F(ShopTest, CancellingReturnsTheFocusToTheLineAndClearsTheDescription) {
  Open(kWares);
  Press(shop->Find("Ware2"));
  Press(shop->Find("Cancel"));
  EXPECT_EQ(Selected(), "Ware2");
  EXPECT_FALSE(shop->Find("Confirm")->activeSelf());
  EXPECT_FALSE(shop->Find("Cancel")->activeSelf());
  EXPECT_EQ(Text(shop, "Description"), "");
}

TEST_F(ShopTest, ClosingClearsActiveAndTheSelectionShown) {
  Open(kWares);
  Press(shop->Find("Ware1"));
  Press(shop->Find("Close"));
  EXPECT_FALSE(shop->activeSelf());
  EXPECT_FALSE(ShopMenu::Active);
  EXPECT_FALSE(shop->Find("Confirm")->activeSelf());
  EXPECT_FALSE(shop->Find("Cancel")->activeSelf());
  EXPECT_EQ(Text(shop, "Description"), "");
}

// On a phone the joystick and buttons would cover Buy, Cancel and Close while the hero holds
// still anyway; they are back once the shop closes.
TEST_F(ShopTest, TheOnScreenControlsHideWhileTheShopIsOpen) {
  Input::SetMobile(true);
  ASSERT_TRUE(OnScreenControls::IsShown());
  Open(kWares);
  EXPECT_FALSE(OnScreenControls::IsShown());
  Press(shop->Find("Close"));
  EXPECT_TRUE(OnScreenControls::IsShown());
  // The mobile flag is set through a static call and not held by an entity, so the test puts it
  // back itself.
  Input::SetMobile(false);
}

// Opening starts a 15 second wait on the keeper itself. After 10 s the same keeper still refuses;
// after 10 + 5.1 = 15.1 s it opens again. The slime's collider is refused because its entity lacks
// the player's tag.
TEST_F(ShopTest, AShopkeeperWaitsFifteenSecondsAndOnlyOpensForThePlayer) {
  ShopKeep* keep = MakeKeeper(kWares);
  Entity* other = Engine::CreateEntity("Slime");
  auto* otherCollider = other->AddComponent<BoxCollider2D>();
  Step();
  keep->OnTriggerEnter2D(*otherCollider);
  EXPECT_FALSE(shop->activeSelf());
  keep->OnTriggerEnter2D(*playerCollider);
  EXPECT_TRUE(shop->activeSelf());
  EXPECT_FLOAT_EQ(keep->itemTimer, 15.0f);
  menu->Close();
  StepSeconds(10);
  keep->OnTriggerEnter2D(*playerCollider);
  EXPECT_FALSE(shop->activeSelf());
  StepSeconds(5.1f);
  keep->OnTriggerEnter2D(*playerCollider);
  EXPECT_TRUE(shop->activeSelf());
}

// The hero can still walk (and jump) while the shop is open: once off the counter the shop is
// no longer there to buy from.
TEST_F(ShopTest, WalkingOutOfTheShopkeepersTriggerClosesTheShopItOpened) {
  // This test needs a real overlap, so it uses the shopkeeper with its own trigger and a second
  // "Player" entity that has a rigidbody. Gravity is off so that only the set velocity moves the
  // hero out.
  Entity* keeper = Make("ShopKeeper");
  Entity* hero = Engine::CreateEntity("Hero");
  hero->tag = "Player";
  hero->transform().SetPosition({-0.5f, 1, 0});  // on the counter, beside the shopkeeper
  hero->AddComponent<BoxCollider2D>()->size = {0.6f, 1.4f};
  auto* body = hero->AddComponent<Rigidbody2D>();
  body->SetGravityScale(0);
  Step(2, Time::fixedDeltaTime);
  ASSERT_TRUE(ShopMenu::Active);
  ASSERT_TRUE(shop->activeSelf());
  body->SetVelocity({-1, 0});  // out of the trigger after 1.8 s
  // After 1 s the hero is at x = -1.5, still in the trigger. After 1.5 s more it would be at -3,
  // past the edge it crosses at 1.8 s.
  StepSeconds(1);
  EXPECT_TRUE(ShopMenu::Active);
  StepSeconds(1.5f);
  EXPECT_FALSE(ShopMenu::Active);
  EXPECT_FALSE(shop->activeSelf());
  EXPECT_TRUE(Log::Contains("Shop closed: the hero walked away"));
  // Another shopkeeper's shop stays open when the hero leaves the first one's trigger.
  body->SetVelocity({0, 0});
  // Standing still for 20 s outlasts the keeper's 15 s wait, so stepping back onto the counter
  // opens the shop again.
  StepSeconds(20);
  hero->transform().SetPosition({-0.5f, 1, 0});
  Step(2, Time::fixedDeltaTime);
  ASSERT_TRUE(ShopMenu::Active);
  MakeKeeper({{u'8', 1, 500}})->OnTriggerEnter2D(*playerCollider);
  // By now the panel shows the second keeper's wares, so the first keeper's exit callback must
  // leave it open.
  keeper->GetComponent<ShopKeep>()->OnTriggerExit2D(*hero->GetComponent<BoxCollider2D>());
  EXPECT_TRUE(ShopMenu::Active);
  EXPECT_EQ(Line(0), "Elixer x 1: $500");
}

// The second keeper opens while the first one's shop is still showing, so its single ware must
// replace line one and also hide line two, left over from the earlier pair.
TEST_F(ShopTest, ASecondShopkeeperShowsItsOwnWaresAtOnce) {
  Open(kWares);
  MakeKeeper({{u'8', 1, 500}})->OnTriggerEnter2D(*playerCollider);
  EXPECT_EQ(Line(0), "Elixer x 1: $500");
  EXPECT_FALSE(LineShown(1));
}

TEST_F(ShopTest, MoreWaresThanLinesShowOnlyTheFirst) {
  std::vector<ItemToBuy> many;
  for (char16_t c : {u'1', u'2', u'3', u'4', u'5', u'6', u'7', u'8'}) many.push_back({c, 1, 1});
  // Eight wares meet six lines: indices 0 to 5 are shown, and 6 and 7 have no line. Choosing index
  // 7 must still be accepted without looking for a line that is not there.
  Open(many);
  for (int i = 0; i < 6; ++i) EXPECT_TRUE(LineShown(i));
  EXPECT_EQ(Line(5), "Ninja Star x 1: $1");
  menu->BuyItem(7);  // shown nowhere: but a binding may still ask
  EXPECT_EQ(ShopMenu::SelectedID, 7);
}

TEST_F(ShopTest, WaresInDataMustGiveItemsForGold) {
  FieldContext ctx{"test"};
  ItemToBuy ware;
  ReadValue(Json::parse(R"({"itemID": "5", "itemCount": 3, "price": 25})"), ware, ctx);
  EXPECT_EQ(ware.itemID, u'5');
  EXPECT_EQ(ware.itemCount, 3);
  EXPECT_EQ(ware.price, 25);
  // Each text breaks one part of the rule: a count of zero, a negative price, an id that names no
  // item, and a record that has `cost` where the price belongs. All must throw a `FieldError` and
  // not produce a ware.
  for (const char* bad : {R"({"itemID": "5", "itemCount": 0, "price": 25})", R"({"itemID": "5", "itemCount": 1, "price": -5})",
                          R"({"itemID": "Z", "itemCount": 1, "price": 5})", R"({"itemID": "5", "cost": 5})"})
    EXPECT_THROW(ReadValue(Json::parse(bad), ware, ctx), FieldError) << bad;
}

}  // namespace
}  // namespace halvik::test
