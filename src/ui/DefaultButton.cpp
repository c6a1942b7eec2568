/*
 * On every enable, starts a routine that waits SELECT_DELAY, then passes its own entity to
 * menus::Select.
 */
#include "ui/DefaultButton.h"

#include "events/WaitForSecondsNoTimeScale.h"
#include "ui/MenuSupport.h"

namespace halvik {

void DefaultButton::OnEnable() { StartRoutine(MoveItOrLoseIt()); }

Routine DefaultButton::MoveItOrLoseIt() {
  co_await WaitForSecondsNoTimeScale(SELECT_DELAY);
  menus::Select(&entity());
}

}  // namespace halvik
