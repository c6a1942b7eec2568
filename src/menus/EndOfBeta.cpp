#include "menus/EndOfBeta.h"

#include "platform/core/Time.h"
#include "platform/scene/SceneManager.h"
#include "menus/MenuSupport.h"

namespace halvik {

void EndOfBeta::Start() {
  menus::DestroyPersistentRoot();
  // The chapter change that led here may have left the game slowed.
  Time::timeScale = 1;
}

bool EndOfBeta::HandleMessage(std::string_view name, const MessageArg& arg) {
  static const MessageTable<EndOfBeta> table{
      {"ReturnToTitle", &EndOfBeta::ReturnToTitle},
  };
  return table.Call(*this, name, arg) || Component::HandleMessage(name, arg);
}

void EndOfBeta::ReturnToTitle() { SceneManager::LoadScene("Title"); }

}  // namespace halvik
