/*
 * Deletes the slot named by the static fileID and leads back to the slot list.
 * Title_Files::DeleteFile must set fileID before this panel is shown.
 */
#include "menus/Title_ConfirmDelete.h"

#include "platform/core/Log.h"
#include "platform/scene/Engine.h"
#include "state/GameDataHolder.h"
#include "state/SaveError.h"
#include "menus/TitleMenu.h"

namespace halvik {

bool Title_ConfirmDelete::HandleMessage(std::string_view name, const MessageArg& arg) {
  static const MessageTable<Title_ConfirmDelete> table{
      {"ConfirmDelete", &Title_ConfirmDelete::ConfirmDelete},
      {"ReturnToMain", &Title_ConfirmDelete::ReturnToMain},
  };
  return table.Call(*this, name, arg) || Component::HandleMessage(name, arg);
}

void Title_ConfirmDelete::ConfirmDelete() {
  try {
    GameDataHolder::DeleteFile(fileID);
  } catch (const SaveError& e) {
    Log::Error(e.what());
  }
  // Also reached after a failed deletion: the panel closes either way, and the failure appears
  // only in the log.
  ReturnToMain();
}

void Title_ConfirmDelete::ReturnToMain() {
  if (auto* title = Engine::FindObjectOfType<TitleMenu>(true)) title->SetPanelID(0);
}

}  // namespace halvik
