#pragma once
// Keeps the selected entry of a scroll view in sight: when keyboard or pad navigation selects
// an entry above or below the view, the view eases towards it on real time (also while the
// game is paused). Sits on the scroll view's entity.
//
// Data fields:
//   "scrollSpeed"  float, default 10: share of the way covered per real second
#include "platform/scene/Component.h"
#include "platform/scene/FieldTypes.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"

namespace halvik {

class ScrollToSelected : public Component {
 public:
  float scrollSpeed = 10;

  static void Fields(FieldTable<ScrollToSelected>& t);
  void Awake() override;
  void Update() override;
  void LateUpdate() override;
  void OnDisable() override;
  void UpdateScrollToSelected();
  // Switches the graphics of the content's entries on inside the view, off outside it.
  void CullEntries();

 private:
  Ref<ScrollRect> m_ScrollRect;
  Ref<RectTransform> m_RectTransform;
  Ref<RectTransform> m_ContentRectTransform;
  Ref<RectTransform> m_SelectedRectTransform;
};

}  // namespace halvik
