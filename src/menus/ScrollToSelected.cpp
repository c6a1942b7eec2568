/*
 * Scrolls a list towards its selected entry and draws only the entries in view. Awake finds the
 * ScrollRect that the rest works on; if there is none, the later steps return early. Update moves
 * the scroll position, LateUpdate lays the entries out and switches their graphics on or off, and
 * OnDisable switches them on again.
 */
#include "menus/ScrollToSelected.h"

#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/scene/FieldTable.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/UISystem.h"

#include <algorithm>

namespace halvik {

void ScrollToSelected::Fields(FieldTable<ScrollToSelected>& t) {
  t.Add("scrollSpeed", &ScrollToSelected::scrollSpeed);  // per real second, default 10
}

void ScrollToSelected::Awake() {
  m_ScrollRect = GetComponent<ScrollRect>();
  if (!m_ScrollRect) {
    Log::Errorf("ScrollToSelected on \"{}\" needs a ScrollRect on the same entity", entity().name);
    return;
  }
  m_RectTransform = m_ScrollRect->viewRect();
  m_ContentRectTransform = m_ScrollRect->content;
}

void ScrollToSelected::Update() { UpdateScrollToSelected(); }

// After this frame's scrolling, with the entries laid out where they will be drawn.
void ScrollToSelected::LateUpdate() {
  UISystem::Layout();
  CullEntries();
}

void ScrollToSelected::CullEntries() {
  RectTransform* view = m_RectTransform.get();
  RectTransform* content = m_ContentRectTransform.get();
  if (!view || !content) return;
  const UIRect shown = view->ScreenRect();
  for (Entity* entry : content->entity().children()) {
    if (!entry->activeSelf()) continue;
    const UIRect r = RectTransform::ScreenRectOf(*entry);
    const bool inside = r.max.y >= shown.min.y && r.min.y <= shown.max.y && r.max.x >= shown.min.x && r.min.x <= shown.max.x;
    // Only the graphics are switched: the entry stays active, so it keeps passing the activeSelf
    // test above and can be drawn again later.
    for (Graphic* g : entry->GetComponentsInChildren<Graphic>(true))
      if (g->enabled() != inside) g->SetEnabled(inside);
  }
}

// Hidden, every entry is whole again for whoever shows the list next.
void ScrollToSelected::OnDisable() {
  RectTransform* content = m_ContentRectTransform.get();
  if (!content) return;
  for (Entity* entry : content->entity().children())
    for (Graphic* g : entry->GetComponentsInChildren<Graphic>(true)) g->SetEnabled(true);
}

void ScrollToSelected::UpdateScrollToSelected() {
  ScrollRect* scroll = m_ScrollRect.get();
  RectTransform* view = m_RectTransform.get();
  RectTransform* content = m_ContentRectTransform.get();
  Entity* selected = EventSystem::currentSelectedGameObject();
  if (!scroll || !view || !content || !selected || selected->parent() != &content->entity()) return;
  m_SelectedRectTransform = selected->GetComponent<RectTransform>();
  RectTransform* item = m_SelectedRectTransform.get();
  if (!item) return;

  // In canvas units: how far the entry's centre lies below the content's top edge.
  const UIRect contentRect = content->canvasRect();
  const UIRect itemRect = item->canvasRect();
  const float d = contentRect.max.y - itemRect.center().y;
  const float contentHeight = content->rect().size().y;
  const float viewHeight = view->rect().size().y;
  const float range = contentHeight - viewHeight;
  if (range <= 0) return;  // everything fits

  const float position = contentHeight - d;  // the entry's centre above the content's bottom
  // The normalized position runs from 0 at the bottom to 1 at the top, so this is the height of
  // the view's lower edge above the content's bottom.
  const float current = scroll->verticalNormalizedPosition() * range;
  const float half = item->rect().size().y * 0.5f;
  const float above = current - half + viewHeight;
  const float below = current + half;
  // With content 1000, view 300 and entry 40 high, scrolled to the top, current is 700, above 980
  // and below 720. An entry centred at 500 gives a step of -220 and the target 480 / 700, which
  // puts its lower edge on the view's.
  float step;
  if (position > above) step = position - above;
  else if (position < below) step = position - below;
  else return;

  const float target = std::clamp((current + step) / range, 0.0f, 1.0f);
  // Unscaled time keeps the list moving while the game is slowed. At the default speed of 10, a
  // frame of 1/60 s covers a sixth of what is left, and one of 0.1 s or more all of it.
  const float t = std::clamp(scrollSpeed * Time::unscaledDeltaTime, 0.0f, 1.0f);
  const float now = scroll->verticalNormalizedPosition();
  scroll->SetVerticalNormalizedPosition(now + (target - now) * t);
}

}  // namespace halvik
