#pragma once
// Makes the UI components known to data: Canvas, RectTransform, Image, Label, Button,
// CanvasGroup, RectMask2D, ScrollRect, LayoutGroup.
namespace halvik {
void RegisterUIComponents();
}
