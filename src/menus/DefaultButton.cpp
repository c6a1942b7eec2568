/*
 * Starts a routine at each activation that waits in unscaled time, then selects the component's
 * own entity.
 */
#include "menus/DefaultButton.h"

#include "events/WaitForSecondsNoTimeScale.h"
#include "menus/MenuSupport.h"

namespace halvik {

void DefaultButton::OnEnable() { StartRoutine(MoveItOrLoseIt()); }

Routine DefaultButton::MoveItOrLoseIt() {
  co_await WaitForSecondsNoTimeScale(SELECT_DELAY);
  menus::Select(&entity());
}

}  // namespace halvik
