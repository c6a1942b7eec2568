/*
 * Ties the text names of the menu and shop components to their C++ types in the ComponentRegistry.
 * It has to run before anything looks one of these names up, since a lookup made earlier finds no
 * entry. The strings are what other code searches by, so they must stay as they are even if a
 * class is renamed.
 */
#include "ui/RegisterMenus.h"

#include "platform/scene/ComponentRegistry.h"
#include "ui/ButtonAnimSoundFX.h"
#include "ui/CameraUI.h"
#include "ui/CrossPlatformAnimator.h"
#include "ui/DefaultButton.h"
#include "ui/EndOfBeta.h"
#include "ui/EquipItemButton.h"
#include "ui/PauseMenu.h"
#include "ui/Pause_Equip.h"
#include "ui/Pause_Main.h"
#include "ui/Pause_Stats.h"
#include "ui/ScrollToSelected.h"
#include "ui/ShopKeep.h"
#include "ui/ShopMenu.h"
#include "ui/TitleMenu.h"
#include "ui/Title_ConfirmDelete.h"
#include "ui/Title_Credits.h"
#include "ui/Title_Files.h"
#include "ui/UIAnimatorTarget.h"

namespace halvik {

// A plain list: add lines, keep the order.
void RegisterMenuComponents() {
  ComponentRegistry::Add<TitleMenu>("TitleMenu");
  ComponentRegistry::Add<Title_Files>("Title_Files");
  ComponentRegistry::Add<Title_ConfirmDelete>("Title_ConfirmDelete");
  ComponentRegistry::Add<Title_Credits>("Title_Credits");
  ComponentRegistry::Add<EndOfBeta>("EndOfBeta");
  // SetHudWorldMapText finds this type by the exact string "CameraUI" and returns without a
  // message when there is no such entry, so another name here would silently stop the world map
  // text.
  ComponentRegistry::Add<CameraUI>("CameraUI");
  ComponentRegistry::Add<PauseMenu>("PauseMenu");
  ComponentRegistry::Add<Pause_Main>("Pause_Main");
  ComponentRegistry::Add<Pause_Stats>("Pause_Stats");
  ComponentRegistry::Add<Pause_Equip>("Pause_Equip");
  ComponentRegistry::Add<EquipItemButton>("EquipItemButton");
  ComponentRegistry::Add<ScrollToSelected>("ScrollToSelected");
  ComponentRegistry::Add<ShopKeep>("ShopKeep");
  ComponentRegistry::Add<ShopMenu>("ShopMenu");
  ComponentRegistry::Add<DefaultButton>("DefaultButton");
  ComponentRegistry::Add<ButtonAnimSoundFX>("ButtonAnimSoundFX");
  ComponentRegistry::Add<CrossPlatformAnimator>("CrossPlatformAnimator");
  ComponentRegistry::Add<UIAnimatorTarget>("UIAnimatorTarget");
}

}  // namespace halvik
