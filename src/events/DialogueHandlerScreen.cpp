// The runner's on-screen pieces: message box, choice buttons, flash and battle images, and
// the camera slide. Commands reach the UI only through these.
#include "events/DialogueHandler.h"
#include "events/Speakers.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/render/Sprite.h"
#include "platform/scene/Engine.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Button.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/RichText.h"

#include <algorithm>

namespace halvik {
namespace {
// Yields null for a negative index, one past the end, or an entry whose entity is gone, so callers
// need to test just the pointer. The sign is checked first because -1 cast to size_t would become
// a huge index.
Entity* Overlay(const std::vector<Ref<Entity>>& overlays, int i) {
  return i >= 0 && size_t(i) < overlays.size() ? overlays[size_t(i)].get() : nullptr;
}
// Lands exactly on the target instead of overshooting: from 0 towards 3 with a step of 2 it gives
// 2, then 3.
float MoveTowards(float current, float target, float maxDelta) {
  if (std::abs(target - current) <= maxDelta) return target;
  return current + (target > current ? maxDelta : -maxDelta);
}
}  // namespace

bool DialogueHandler::IsMobile() { return Input::isMobile(); }

void DialogueHandler::Start() {
  messageImage = messageBoxContainer ? messageBoxContainer->GetComponent<Image>() : nullptr;
  auto* src = entity().AddComponent<AudioSource>();
  src->minDistance = 25;
  src->loop = false;
  src->playOnAwake = false;
  // Shared through the class: DialogueString::Run takes its typing sound's source from here, so
  // the handler started last supplies it.
  dialogueStringSrc = src;
  // Button i answers with SetChoice(i), unless the data bound it to something else.
  Ref<DialogueHandler> self = this;
  // The index is captured by value, and the reference is tested at the click, so a button that
  // outlives the runner does nothing.
  for (size_t i = 0; i < choiceOverlays.size(); ++i)
    if (Entity* e = choiceOverlays[i].get())
      if (auto* button = e->GetComponent<Button>(); button && button->onClick.size() == 0)
        button->onClick.AddListener([self, i] {
          if (self) self->SetChoice(int(i));
        });
}

void DialogueHandler::SetFlashColor(const Color& c) {
  if (Image* image = flashImage.get()) image->color = c;
}

void DialogueHandler::SetFlashSprite(std::string_view sprite) {
  if (Image* image = flashImage.get()) image->sprite = sprite.empty() ? nullptr : Sprite::Find(sprite);
}

void DialogueHandler::SetBattleScale(float s) {
  if (RectTransform* rt = toBattleImage.get()) rt->entity().transform().localScale = Vec3(s, s, s);
}

void DialogueHandler::SetMessageText(const std::string& text, size_t typed) {
  // npos stands for "fully shown". With "Hello", typed 3 is kept as 3, while 5 or more becomes
  // npos and lifts the label's limit with -1.
  messageTyped_ = typed < text.size() ? typed : std::string::npos;
  Label* label = message.get();
  if (!label) return;
  label->SetText(text);
  // The typed position is in bytes but the label's limit is in characters, so the typed prefix has
  // to be counted rather than passed on as it is.
  label->maxVisibleCharacters =
      messageTyped_ == std::string::npos ? -1 : RichText::CharacterCount(std::string_view(text).substr(0, typed));
}

// Gives the part typed so far. With "Hello" and 3 bytes typed it returns "Hel"; npos is cut down
// to the text's length and returns it whole.
std::string DialogueHandler::MessageText() const {
  Label* label = message.get();
  return label ? label->text.substr(0, std::min(messageTyped_, label->text.size())) : std::string();
}

void DialogueHandler::SetChoiceActive(int i, bool active) {
  if (Entity* e = Overlay(choiceOverlays, i)) e->SetActive(active);
}

void DialogueHandler::SetChoiceLabel(int i, const std::string& text) {
  Entity* e = Overlay(choiceOverlays, i);
  // The label is looked for on the button's first child, and front() on an empty list is
  // undefined, hence the check.
  if (!e || e->children().empty()) return;
  if (auto* label = e->children().front()->GetComponent<Label>()) label->SetText(text);
}

void DialogueHandler::FocusChoice(int i) {
  if (Entity* e = Overlay(choiceOverlays, i)) EventSystem::SetSelectedGameObject(e);
}

// Heights are given as for a box at the bottom, whichever side it is on. At the top the stored y
// has the opposite sign, so a box at -40 starts its slide from 40 and SY writes -40 back. The
// tween reaches SY by its name, so the two must be renamed together.
void DialogueHandler::SetMessageY(float y) {
  RectTransform* rt = messageImage ? messageImage->GetComponent<RectTransform>() : nullptr;
  if (!rt) return;
  const float from = messageTop_ ? -rt->anchoredPosition.y : rt->anchoredPosition.y;
  Tween::ValueTo<float>(&entity(), from, y, SLIDE_SECONDS).IgnoreTimeScale().OnUpdate("SY");
}

// The side is read at every step, so a slide already under way carries on correctly after
// MirrorMessageBox flips the box.
void DialogueHandler::SY(float f) {
  RectTransform* rt = messageImage ? messageImage->GetComponent<RectTransform>() : nullptr;
  if (rt) rt->anchoredPosition = Vec2(0, messageTop_ ? -f : f);
}

namespace {
// Turns a rectangle's place in its parent upside down: the bottom edge's layout becomes the
// top edge's. Twice is the original.
void MirrorY(RectTransform& rt) {
  // Kept because anchorMin.y is overwritten before anchorMax.y is worked out from it. Anchors 0 to
  // 0.25 with pivot 0 and y 10 become anchors 0.75 to 1 with pivot 1 and y -10.
  const float lo = rt.anchorMin.y;
  rt.anchorMin.y = 1 - rt.anchorMax.y;
  rt.anchorMax.y = 1 - lo;
  rt.pivot.y = 1 - rt.pivot.y;
  rt.anchoredPosition.y = -rt.anchoredPosition.y;
}

// Sums the covered area per rectangle, so a spot under two of them counts twice. Overlaps of 4 by
// 2 and 1 by 3 give 11; an empty list gives 0.
float Overlap(const UIRect& a, const std::vector<UIRect>& rects) {
  float area = 0;
  for (const UIRect& r : rects) {
    UIRect i = a.Intersect(r);
    if (!i.Empty()) area += i.size().x * i.size().y;
  }
  return area;
}
}  // namespace

void DialogueHandler::MirrorMessageBox() {
  // The flag and the layout must change together, since SetMessageY and SY take the sign of y from
  // the flag.
  messageTop_ = !messageTop_;
  if (RectTransform* rt = messageImage ? messageImage->GetComponent<RectTransform>() : nullptr) MirrorY(*rt);
  // The choice buttons' group sits by the box: above it at the bottom, below it at the top.
  if (Entity* first = Overlay(choiceOverlays, 0); first && first->parent())
    if (auto* group = first->parent()->GetComponent<RectTransform>()) MirrorY(*group);
}

UIRect DialogueHandler::MessageBoxRect(bool top) const {
  RectTransform* rt = messageImage ? messageImage->GetComponent<RectTransform>() : nullptr;
  if (!rt) return {};
  // Laid out for a moment where the box shows on that side, then put back.
  const Vec2 kept = rt->anchoredPosition;
  const bool mirror = top != messageTop_;
  if (mirror) MirrorY(*rt);
  // Measured at offset 0, so the result does not depend on how far a slide has got.
  rt->anchoredPosition.y = 0;
  UIRect r = rt->ScreenRect();
  // Mirroring back restores the anchors and pivot. The kept position goes in last, because MirrorY
  // also flips the sign of y.
  if (mirror) MirrorY(*rt);
  rt->anchoredPosition = kept;
  return r;
}

void DialogueHandler::PlaceMessageBox(const std::vector<UIRect>& keepClear) {
  // Set even when the box stays put: it tells StageLine that the placing has been dealt with.
  placed_ = true;
  const float here = Overlap(MessageBoxRect(messageTop_), keepClear);
  if (here <= 0) return;
  // The other side must be strictly better. With 50 covered here, 30 there moves the box, but 50
  // there leaves it, so a tie causes no jump.
  if (Overlap(MessageBoxRect(!messageTop_), keepClear) < here) MirrorMessageBox();
}

void DialogueHandler::StageLine(std::string_view characterName) {
  onStage.clear();
  for (Entity* e : speakers::Cast(currentDialogue.get(), characterName)) onStage.push_back(e);
  // Cleared before the message goes out. If a receiver calls PlaceMessageBox during the send, the
  // flag is set again and the placing below is skipped; otherwise the speakers' present screen
  // rectangles decide. The cast is filled in first so that a receiver can already use it.
  placed_ = false;
  Camera* camera = Camera::main();
  if (camera) camera->entity().SendMessage("FrameSpeakers");
  if (placed_ || !camera) return;
  std::vector<UIRect> rects;
  for (const Ref<Entity>& e : onStage)
    if (e) rects.push_back(speakers::ScreenRect(*e, *camera));
  PlaceMessageBox(rects);
}

void DialogueHandler::SetCameraZ(float z) {
  Camera* camera = Camera::main();
  if (!camera) return;
  // Unlike the message box's slide, this one does not ask to ignore the time scale.
  Tween::ValueTo<float>(&entity(), camera->transform().position().z, z, SLIDE_SECONDS).OnUpdate("SZ");
}

// Each step of the depth tween also draws the camera towards the player, by up to 10 units a
// second on each axis: 0.2 for a frame of 0.02 seconds. With no player, x and y stay as they are.
void DialogueHandler::SZ(float f) {
  Camera* camera = Camera::main();
  if (!camera) return;
  Vec3 p = camera->transform().position();
  if (Entity* player = Engine::FindWithTag("Player")) {
    Vec3 target = player->transform().position();
    p.x = MoveTowards(p.x, target.x, 10 * Time::deltaTime);
    p.y = MoveTowards(p.y, target.y, 10 * Time::deltaTime);
  }
  p.z = f;
  camera->transform().SetPosition(p);
}

}  // namespace halvik
