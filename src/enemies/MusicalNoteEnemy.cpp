/*
 * Moves by renewing a target ahead of the body at every fixed update, with the sign of
 * horizontalDirection, flipped by side contacts, as the only steering state.
 */
#include "enemies/MusicalNoteEnemy.h"

#include "platform/scene/FieldTable.h"

#include <cmath>

namespace halvik {

void MusicalNoteEnemy::Fields(FieldTable<MusicalNoteEnemy>& t) { t.Inherit<Enemy>(); }

Routine MusicalNoteEnemy::MainRoutine() {
  co_await WaitForFixedUpdate();
  for (;;) {
    targetPos = BodyPosition() + Vec2(horizontalDirection * 5, 0);
    Jump();
    co_await WaitForFixedUpdate();
  }
}

void MusicalNoteEnemy::TurnOnSideContact(const Collision2D& collision) {
  for (const ContactPoint2D& c : collision.contacts)
    if (std::fabs(c.normal.y) < 1e-5f) {
      // Stops after one flip: two side contacts in one collision would otherwise cancel out.
      horizontalDirection = -horizontalDirection;
      return;
    }
}

}  // namespace halvik
