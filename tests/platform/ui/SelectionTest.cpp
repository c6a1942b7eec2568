#include "platform/core/Log.h"
#include "platform/input/OnScreenControls.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/ui/CanvasGroup.h"
#include "UIFixture.h"
#include "platform/ui/Stepper.h"

namespace halvik {
namespace {

using test::UITest;

// Receives what the menu's buttons send.
class MenuProbe : public Component {
 public:
  std::vector<int> panels;
  std::vector<std::string> names;
  int hovers = 0, refusals = 0;
  void SetPanelID(int id) { panels.push_back(id); }
  void Named(std::string s) { names.push_back(s); }
  void Hovered() { ++hovers; }
  void Refused() { ++refusals; }
  bool HandleMessage(std::string_view name, const MessageArg& arg) override {
    static const MessageTable<MenuProbe> table{{"SetPanelID", &MenuProbe::SetPanelID},
                                               {"Named", &MenuProbe::Named},
                                               {"Hovered", &MenuProbe::Hovered},
                                               {"Refused", &MenuProbe::Refused}};
    return table.Call(*this, name, arg) || Component::HandleMessage(name, arg);
  }
};

class SelectionTest : public UITest {
 protected:
  void SetUp() override {
    UITest::SetUp();
    ComponentRegistry::Add<MenuProbe>("MenuProbe");
  }
};

TEST_F(SelectionTest, NavigationPicksTheNearestNeighbourInThatDirection) {
  Canvas* canvas = MakeCanvas();
  Entity* root = &canvas->entity();
  //   A   B   C
  //   D       E      (E a little lower)
  //       F
  Button* a = MakeButton(root, "A", {-200, 100});
  Button* b = MakeButton(root, "B", {0, 100});
  Button* c = MakeButton(root, "C", {200, 100});
  Button* d = MakeButton(root, "D", {-200, 0});
  Button* e = MakeButton(root, "E", {200, -20});
  Button* f = MakeButton(root, "F", {0, -100});
  Step();
  EXPECT_EQ(a->FindSelectable({1, 0}), b);
  EXPECT_EQ(a->FindSelectable({0, -1}), d);
  EXPECT_EQ(a->FindSelectable({-1, 0}), nullptr);
  EXPECT_EQ(a->FindSelectable({0, 1}), nullptr);
  EXPECT_EQ(b->FindSelectable({0, -1}), f);  // straight below beats nearer ones to the side
  EXPECT_EQ(c->FindSelectable({0, -1}), e);
  EXPECT_EQ(d->FindSelectable({1, 0}), e);
  EXPECT_EQ(f->FindSelectable({0, 1}), b);

  // With nothing selected, a first press picks the top-left one; then arrows move.
  Navigate("Vertical", -1);
  EXPECT_EQ(EventSystem::currentSelected(), a);
  Navigate("Horizontal", 1);
  EXPECT_EQ(EventSystem::currentSelected(), b);
  Navigate("Vertical", -1);
  EXPECT_EQ(EventSystem::currentSelected(), f);

  // Buttons that cannot be pressed are skipped; so are hidden ones.
  b->interactable = false;
  Navigate("Vertical", 1);
  EXPECT_EQ(EventSystem::currentSelected(), e);  // B is skipped: the nearest one above
  e->entity().SetActive(false);
  EXPECT_EQ(c->FindSelectable({0, -1}), d);  // nothing in line below: the nearest below
  d->navigation = Selectable::Navigation::Vertical;
  EXPECT_EQ(d->FindSelectable({1, 0}), nullptr);
}

TEST_F(SelectionTest, ButtonBindingsFromPrefabDataCallTheHandlersWithTheirArguments) {
  Entity* menu = Prefabs::Instantiate("Menu", Vec3(0));
  ASSERT_NE(menu, nullptr);
  auto* probe = menu->Find("Menu")->GetComponent<MenuProbe>();
  auto* play = menu->Find("Menu/Play")->GetComponent<Button>();
  ASSERT_EQ(play->onClick.bindings.size(), 2u);
  Step();

  Tap(Center(play));
  ASSERT_EQ(probe->panels, std::vector<int>{2});
  EXPECT_EQ(probe->names, std::vector<std::string>{"slot two"});
  EXPECT_EQ(probe->hovers, 1);  // the pointer moving onto it selected it
  EXPECT_EQ(EventSystem::currentSelectedGameObject(), &play->entity());

  // Submit presses the selected button.
  PressButton("Submit");
  EXPECT_EQ(probe->panels, (std::vector<int>{2, 2}));

  // A press that ends elsewhere is no click.
  Input::ScriptPointer(true, Center(play));
  Step();
  Input::ScriptPointer(true, Vec2(5, 5));
  Step();
  Input::ScriptPointer(false, Vec2(5, 5));
  Step();
  EXPECT_EQ(probe->panels.size(), 2u);
  EXPECT_EQ(Log::ErrorCount(), 0);
}

TEST_F(SelectionTest, ADisabledButtonIgnoresPressesButReportsThem) {
  Entity* menu = Prefabs::Instantiate("Menu", Vec3(0));
  auto* probe = menu->Find("Menu")->GetComponent<MenuProbe>();
  auto* locked = menu->Find("Menu/Locked")->GetComponent<Button>();
  Step();
  Tap(Center(locked));
  EXPECT_TRUE(probe->panels.empty());
  EXPECT_EQ(probe->refusals, 1);
  EXPECT_NE(EventSystem::currentSelectedGameObject(), &locked->entity());  // not selectable either
  EventSystem::SetSelectedGameObject(&locked->entity());
  PressButton("Submit");
  EXPECT_TRUE(probe->panels.empty());
  EXPECT_EQ(probe->refusals, 2);
  Step();
  EXPECT_EQ(locked->GetComponent<Image>()->tint, locked->disabledColor);

  // Made pressable again, it works; a group that is not interactable locks it silently.
  locked->interactable = true;
  Tap(Center(locked));
  EXPECT_EQ(probe->panels, std::vector<int>{9});
  auto* group = menu->Find("Menu")->AddComponent<CanvasGroup>();
  group->interactable = false;
  Tap(Center(locked));
  EXPECT_EQ(probe->panels.size(), 1u);
  EXPECT_EQ(probe->refusals, 2);
}

TEST_F(SelectionTest, SelectionShowsOnTheButtonAndGoesWithIt) {
  Canvas* canvas = MakeCanvas();
  Button* a = MakeButton(&canvas->entity(), "A", {0, 0});
  int hovers = 0, clicks = 0;
  a->onHover.AddListener([&] { ++hovers; });
  a->onClick.AddListener([&] { ++clicks; });
  a->Select();
  Step();
  EXPECT_EQ(hovers, 1);
  EXPECT_EQ(a->GetComponent<Image>()->tint, a->highlightedColor);
  a->Select();
  EXPECT_EQ(hovers, 1);  // already selected
  a->entity().SetActive(false);
  EXPECT_EQ(EventSystem::currentSelectedGameObject(), nullptr);
  PressButton("Submit");
  EXPECT_EQ(clicks, 0);
  a->entity().SetActive(true);
  Step();
  EXPECT_EQ(a->GetComponent<Image>()->tint, a->normalColor);
}

TEST_F(SelectionTest, TransparentPicturesLetThePointerThroughAndTheTopmostWins) {
  Canvas* canvas = MakeCanvas();
  Button* under = MakeButton(&canvas->entity(), "Under", {0, 0});
  auto* flash = MakeRect(&canvas->entity(), "Flash", Vec2(0), Vec2(1), Vec2(0.5f), Vec2(0), Vec2(0));
  auto* img = flash->entity().AddComponent<Image>();
  img->color = Color(1, 1, 1, 0);
  EXPECT_EQ(EventSystem::Raycast(Center(under)), under->GetComponent<Image>());
  img->color.a = 1;
  EXPECT_EQ(EventSystem::Raycast(Center(under)), img);
  img->raycastTarget = false;
  EXPECT_EQ(EventSystem::Raycast(Center(under)), under->GetComponent<Image>());

  // A canvas with a higher sorting order is on top of one made earlier.
  Canvas* top = MakeCanvas("Top");
  top->sortingOrder = 5;
  Button* over = MakeButton(&top->entity(), "Over", {0, 0});
  canvas->sortingOrder = 10;
  EXPECT_EQ(EventSystem::Raycast(Center(under)), under->GetComponent<Image>());
  canvas->sortingOrder = 0;
  EXPECT_EQ(EventSystem::Raycast(Center(under)), over->GetComponent<Image>());
}

TEST_F(SelectionTest, TouchesOnTheOnScreenControlsAreNotUIPresses) {
  Input::SetMobile(true);
  Canvas* canvas = MakeCanvas();
  auto* rt = MakeRect(&canvas->entity(), "Everywhere", Vec2(0), Vec2(1), Vec2(0.5f), Vec2(0), Vec2(0));
  rt->entity().AddComponent<Image>();
  auto* b = rt->entity().AddComponent<Button>();
  int clicks = 0;
  b->onClick.AddListener([&] { ++clicks; });
  Step();
  Tap(OnScreenControls::CentreOf("Jump", Graphics::ScreenSize()));
  EXPECT_EQ(clicks, 0);
  Tap(Vec2(640, 400));
  EXPECT_EQ(clicks, 1);
}

TEST_F(SelectionTest, ABindingToAMissingEntityIsADataError) {
  EXPECT_THROW(Prefabs::Instantiate("BadBinding", Vec3(0)), DataError);
}

TEST_F(SelectionTest, AStepperTakesLeftAndRightAndTheHalfOfItThatIsTapped) {
  Canvas* canvas = MakeCanvas();
  Entity* root = &canvas->entity();
  Button* above = MakeButton(root, "Above", {0, 100});
  auto* rt = MakeRect(root, "Volume", Vec2(0.5f), Vec2(0.5f), Vec2(0.5f), {0, 0}, {300, 60});
  rt->entity().AddComponent<Image>();
  auto* stepper = rt->entity().AddComponent<Stepper>();
  stepper->count = 5;
  stepper->wrap = false;
  Button* right = MakeButton(root, "Right", {300, 0});
  int changes = 0;
  stepper->onValueChanged.AddListener([&] { ++changes; });
  Step();
  stepper->SetValueWithoutNotify(2);
  EXPECT_EQ(changes, 0);
  EventSystem::SetSelectedGameObject(&stepper->entity());

  // Left and right step it, and the selection stays; up and down move on as usual.
  Navigate("Horizontal", 1);
  Navigate("Horizontal", 1);
  Navigate("Horizontal", 1);  // no wrap: stays at the last value
  EXPECT_EQ(stepper->value, 4);
  EXPECT_EQ(changes, 2);
  EXPECT_EQ(EventSystem::currentSelected(), stepper);
  EXPECT_NE(EventSystem::currentSelected(), right);
  Navigate("Horizontal", -1);
  EXPECT_EQ(stepper->value, 3);
  Navigate("Vertical", 1);
  EXPECT_EQ(EventSystem::currentSelected(), above);

  // A tap on the left half steps back, on the right half on; Submit steps on.
  const UIRect r = RectTransform::ScreenRectOf(stepper->entity());
  Tap({r.min.x + r.size().x * 0.2f, r.center().y});
  EXPECT_EQ(stepper->value, 2);
  Tap({r.min.x + r.size().x * 0.8f, r.center().y});
  EXPECT_EQ(stepper->value, 3);
  PressButton("Submit");
  EXPECT_EQ(stepper->value, 4);
  // A touch let go off it presses nothing, and the next Submit is still a plain step on.
  stepper->SetValueWithoutNotify(2);
  Input::ScriptPointer(true, {r.min.x + 10, r.center().y});
  Step();
  Input::ScriptPointer(false, {r.min.x - 200, r.center().y});
  Step();
  EXPECT_EQ(stepper->value, 2);
  PressButton("Submit");
  EXPECT_EQ(stepper->value, 3);

  // Wrapping choices come round; a stepper that cannot be pressed keeps its value.
  stepper->choices = {"Auto", "On", "Off"};
  stepper->wrap = true;
  stepper->SetValueWithoutNotify(2);
  PressButton("Submit");
  EXPECT_EQ(stepper->value, 0);
  stepper->interactable = false;
  stepper->Step(1);
  EXPECT_EQ(stepper->value, 0);
}

}  // namespace
}  // namespace halvik
