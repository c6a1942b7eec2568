/*
 * Ties each menu and HUD component class to the string that names it in the ComponentRegistry. The
 * names are added when the function is called, not during static initialisation, and each one
 * repeats its class name exactly.
 */
#include "menus/RegisterMenus.h"

#include "platform/scene/ComponentRegistry.h"
#include "menus/ButtonAnimSoundFX.h"
#include "menus/CameraUI.h"
#include "menus/CrossPlatformAnimator.h"
#include "menus/DefaultButton.h"
#include "menus/EndOfBeta.h"
#include "menus/EquipItemButton.h"
#include "menus/OptionsMenu.h"
#include "menus/Options_Controls.h"
#include "menus/Options_Main.h"
#include "menus/PauseMenu.h"
#include "menus/Pause_Equip.h"
#include "menus/Pause_Main.h"
#include "menus/Pause_Stats.h"
#include "menus/ScrollToSelected.h"
#include "menus/ShopKeep.h"
#include "menus/ShopMenu.h"
#include "menus/TitleMenu.h"
#include "menus/Title_ConfirmDelete.h"
#include "menus/Title_Credits.h"
#include "menus/Title_Files.h"
#include "menus/UIAnimatorTarget.h"

namespace halvik {

// A plain list: add lines, keep the order.
void RegisterMenuComponents() {
  ComponentRegistry::Add<TitleMenu>("TitleMenu");
  ComponentRegistry::Add<Title_Files>("Title_Files");
  ComponentRegistry::Add<Title_ConfirmDelete>("Title_ConfirmDelete");
  ComponentRegistry::Add<Title_Credits>("Title_Credits");
  ComponentRegistry::Add<EndOfBeta>("EndOfBeta");
  ComponentRegistry::Add<CameraUI>("CameraUI");
  ComponentRegistry::Add<PauseMenu>("PauseMenu");
  ComponentRegistry::Add<Pause_Main>("Pause_Main");
  ComponentRegistry::Add<Pause_Stats>("Pause_Stats");
  ComponentRegistry::Add<Pause_Equip>("Pause_Equip");
  // Pause_Equip looks this component up on its list entries to write their labels and item ids. An
  // entry without it still equips its slot when pressed, but its label is not updated.
  ComponentRegistry::Add<EquipItemButton>("EquipItemButton");
  // Works only on an entity that also has a ScrollRect; otherwise it logs an error and scrolls
  // nothing.
  ComponentRegistry::Add<ScrollToSelected>("ScrollToSelected");
  ComponentRegistry::Add<ShopKeep>("ShopKeep");
  ComponentRegistry::Add<ShopMenu>("ShopMenu");
  ComponentRegistry::Add<DefaultButton>("DefaultButton");
  ComponentRegistry::Add<ButtonAnimSoundFX>("ButtonAnimSoundFX");
  ComponentRegistry::Add<CrossPlatformAnimator>("CrossPlatformAnimator");
  ComponentRegistry::Add<UIAnimatorTarget>("UIAnimatorTarget");
  ComponentRegistry::Add<OptionsMenu>("OptionsMenu");
  ComponentRegistry::Add<Options_Main>("Options_Main");
  ComponentRegistry::Add<Options_Controls>("Options_Controls");
}

}  // namespace halvik
