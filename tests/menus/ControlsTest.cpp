// The menu controls: default buttons taking the focus on real time, button sounds at normal
// speed in a paused menu, and the on-screen controls' animations.
#include "MenuTestSupport.h"
#include "platform/anim/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/input/OnScreenControls.h"
#include "menus/ButtonAnimSoundFX.h"
#include "menus/CrossPlatformAnimator.h"
#include "menus/DefaultButton.h"
#include "world/SceneVars.h"

namespace halvik::test {
namespace {

// Stands in as the receiver of a button's highlight message: it counts each "Lit" it is sent, so a
// test can tell one delivery from none or several.
class Highlight : public Component {
 public:
  int count = 0;
  void Lit() { ++count; }
  // Names the table doesn't handle go on to the base class, so adding this component hides no
  // other message.
  bool HandleMessage(std::string_view name, const MessageArg& arg) override {
    static const MessageTable<Highlight> table{{"Lit", &Highlight::Lit}};
    return table.Call(*this, name, arg) || Component::HandleMessage(name, arg);
  }
};

class ControlsTest : public MenuFixture {
 protected:
  // NoWeapons is static and would outlast the test that set it, so it is cleared here even when a
  // failed assertion ended that test early.
  void TearDown() override {
    SceneVars::NoWeapons = false;
    MenuFixture::TearDown();
  }
  // Counts sounds by the entities that carry them, skipping empty slots and entities already due
  // for destruction.
  static int OneShots() {
    int n = 0;
    for (Entity* e : Engine::Entities())
      if (e && !e->destroyRequested() && e->name == "One shot audio") ++n;
    return n;
  }
  // A HUD control as the HUD template makes it.
  CrossPlatformAnimator* Control(const char* axis) {
    Entity* hud = Make("HUDCanvas");
    Step();
    for (auto* c : hud->GetComponentsInChildren<CrossPlatformAnimator>(true))
      if (c->axisToCheck == axis) return c;
    ADD_FAILURE() << "no control for " << axis;
    return nullptr;
  }
};

TEST_F(ControlsTest, ADefaultButtonTakesTheFocusATenthOfARealSecondLater) {
  Entity* menu = Engine::CreateEntity("Menu");
  // The menu is inactive while the button is added, so the wait is measured from the
  // SetActive(true) below.
  menu->SetActive(false);
  Entity* first = Engine::CreateEntity("First", menu);
  first->AddComponent<DefaultButton>();
  // At this scale a tenth of a second of game time would last 36 real seconds, so focus arriving
  // within the 0.12 s stepped below can't come from scaled time.
  Time::timeScale = 1.0f / 360.0f;
  menu->SetActive(true);
  StepSeconds(0.05f);
  EXPECT_EQ(Selected(), "");
  StepSeconds(0.07f);
  EXPECT_EQ(Selected(), "First");
  // Shown again, it selects again.
  EventSystem::SetSelectedGameObject(nullptr);
  // The selection was cleared first, so "First" can only come back through this second activation.
  menu->SetActive(false);
  menu->SetActive(true);
  StepSeconds(0.12f);
  EXPECT_EQ(Selected(), "First");
  Time::timeScale = 1;
}

TEST_F(ControlsTest, SoundsPlayAtNormalSpeedInAPausedMenuAndLeaveThePause) {
  Entity* b = Engine::CreateEntity("Button");
  auto* fx = b->AddComponent<ButtonAnimSoundFX>();
  auto* lit = b->AddComponent<Highlight>();
  fx->hoverFX = AudioClip::Load("Audio/MenuHover");
  fx->pressFX = AudioClip::Load("Audio/MenuPress");
  fx->disableFX = AudioClip::Load("Audio/MenuDisabled");
  fx->highlightedAction = "Lit";
  ASSERT_TRUE(fx->hoverFX && fx->pressFX && fx->disableFX);
  Time::timeScale = 1.0f / 360.0f;
  fx->PlayHoverSound();
  // No frame is stepped in this test, so the count adds up: one after hovering, three once press
  // and disable have played.
  EXPECT_EQ(OneShots(), 1);
  EXPECT_EQ(lit->count, 1);
  EXPECT_FLOAT_EQ(Time::timeScale, 1.0f / 360.0f);
  fx->PlayPressSound();
  fx->PlayDisableSound();
  EXPECT_EQ(OneShots(), 3);
  EXPECT_EQ(lit->count, 1);  // only hovering sends the message
  EXPECT_FLOAT_EQ(Time::timeScale, 1.0f / 360.0f);
  Time::timeScale = 1;
}

TEST_F(ControlsTest, MenuButtonsPlayTheirSoundsWhenHoveredPressedAndRefused) {
  Entity* title = Make("TitleCanvas");
  Step();
  // Taken after the first frame, so sounds made while the canvas opens don't count towards the
  // hover or the refusal.
  const int before = OneShots();
  EventSystem::SetSelectedGameObject(title->Find("FileMenu/Bar/Credits"));
  Step();
  EXPECT_EQ(OneShots(), before + 1);  // hover
  Button* quit = title->Find("FileMenu/Bar/Quit")->GetComponent<Button>();
  // Press() on a button that isn't interactable must still sound, but must not carry out the quit.
  quit->interactable = false;
  quit->Press();
  EXPECT_EQ(OneShots(), before + 2);  // refusal
  EXPECT_FALSE(Engine::quitRequested());
}

TEST_F(ControlsTest, FireControlsLookDisabledWhereHandItemsAreForbidden) {
  CrossPlatformAnimator* fire = Control("Fire1");
  CrossPlatformAnimator* jump = nullptr;
  // Searched for beside the fire control, because Control("Jump") would make a second HUD.
  for (auto* c : fire->entity().parent()->GetComponentsInChildren<CrossPlatformAnimator>(true))
    if (c->axisToCheck == "Jump") jump = c;
  ASSERT_NE(jump, nullptr);
  SceneVars::NoWeapons = true;
  Step(2);
  EXPECT_TRUE(fire->anim->GetBool("Disabled"));
  EXPECT_TRUE(fire->anim->IsInState("Disabled"));
  EXPECT_FALSE(OnScreenControls::IsEnabled("Fire1"));
  EXPECT_FALSE(jump->anim->GetBool("Disabled"));
  EXPECT_TRUE(OnScreenControls::IsEnabled("Jump"));
  SceneVars::NoWeapons = false;
  Step(2);
  EXPECT_FALSE(fire->anim->GetBool("Disabled"));
  EXPECT_TRUE(OnScreenControls::IsEnabled("Fire1"));
  // The HUD going away gives the control back.
  SceneVars::NoWeapons = true;
  Step();
  // NoWeapons is still true and no frame follows, so deactivating the HUD must itself give Fire1
  // back.
  fire->entity().parent()->SetActive(false);
  EXPECT_TRUE(OnScreenControls::IsEnabled("Fire1"));
}

TEST_F(ControlsTest, HoldingAControlTurnsItOnOnceAndReleasingTurnsItOffOnce) {
  CrossPlatformAnimator* jump = Control("Jump");
  Input::ScriptButton("Jump", true);
  // Held for ten frames: a trigger set again on each of them would still be pending in the "On"
  // state, which the check below rules out.
  Step(10);
  EXPECT_TRUE(jump->lastChecked);
  EXPECT_TRUE(jump->anim->IsInState("On"));
  EXPECT_FALSE(jump->anim->IsTriggerSet("TurnOn"));  // set once, taken by the transition
  Input::ScriptButton("Jump", false);
  Step(10);
  EXPECT_FALSE(jump->lastChecked);
  EXPECT_TRUE(jump->anim->IsInState("Idle"));
  EXPECT_FALSE(jump->anim->IsTriggerSet("TurnOff"));
  EXPECT_FALSE(jump->anim->IsTriggerSet("TurnOn"));
}

TEST_F(ControlsTest, ControlGlowsSitOnTheOnScreenControlsOnlyWhileTheyAreShown) {
  CrossPlatformAnimator* pause = Control("Pause");
  auto* image = pause->GetComponent<Image>();
  Step();
  EXPECT_FALSE(image->enabled());
  Input::SetMobile(true);
  Step(2);
  EXPECT_TRUE(image->enabled());
  // The expected centre comes from the on-screen controls' own layout for this screen size, and
  // the glow may be at most 1.5 off on each axis.
  const glm::vec2 centre = OnScreenControls::CentreOf("Pause", Input::ScreenSize());
  const UIRect r = pause->GetComponent<RectTransform>()->ScreenRect();
  EXPECT_NEAR(r.center().x, centre.x, 1.5f);
  EXPECT_NEAR(r.center().y, centre.y, 1.5f);
  // Mobile mode is global input state, so it is switched back for whatever runs next.
  Input::SetMobile(false);
}

}  // namespace
}  // namespace halvik::test
