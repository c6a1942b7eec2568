/*
 * Binds UI component types to the string names under which ComponentRegistry knows them. The
 * strings are separate from the C++ identifiers, so renaming a class leaves its registered name as
 * it was, while changing a string changes the name that lookups must use. A new component type
 * needs its own Add line here.
 */
#include "platform/ui/RegisterUI.h"

#include "platform/scene/ComponentRegistry.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/RectMask2D.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/ShowIfSupported.h"
#include "platform/ui/Stepper.h"

namespace halvik {

void RegisterUIComponents() {
  ComponentRegistry::Add<Canvas>("Canvas");
  ComponentRegistry::Add<RectTransform>("RectTransform");
  ComponentRegistry::Add<Image>("Image");
  ComponentRegistry::Add<Label>("Label");
  ComponentRegistry::Add<Button>("Button");
  ComponentRegistry::Add<CanvasGroup>("CanvasGroup");
  ComponentRegistry::Add<RectMask2D>("RectMask2D");
  ComponentRegistry::Add<ScrollRect>("ScrollRect");
  ComponentRegistry::Add<LayoutGroup>("LayoutGroup");
  ComponentRegistry::Add<Stepper>("Stepper");
  ComponentRegistry::Add<ShowIfSupported>("ShowIfSupported");
}

}  // namespace halvik
