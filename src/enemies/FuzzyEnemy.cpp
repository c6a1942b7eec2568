/*
 * Moves the enemy by impulses alone: it waits for the player, then picks a hop by distance
 * whenever it is grounded. It never sets targetPos, so the base adds no push and does not turn the
 * sprite.
 */
#include "enemies/FuzzyEnemy.h"

#include "platform/scene/FieldTable.h"

#include <cmath>

namespace halvik {

void FuzzyEnemy::Fields(FieldTable<FuzzyEnemy>& t) {
  t.Inherit<Enemy>();
  t.Add("jumpHori", &FuzzyEnemy::jumpHori);  // float impulse, default 5
}

Routine FuzzyEnemy::MainRoutine() {
  Ref<Entity> player;
  co_await WaitForPlayer(player);
  while (entity().activeInHierarchy()) {
    if (isGrounded && player && Rigid()) {
      const float myX = transform().position().x;
      const float playerX = player->transform().position().x;
      const float d = std::fabs(myX - playerX);
      const float dir = myX < playerX ? 1.0f : -1.0f;
      if (d < 5) rigid->AddForce({dir * jumpHori, jumpHeight}, ForceMode2D::Impulse);
      else if (d < 12) rigid->AddForce({dir * jumpHori * 3, jumpHeight}, ForceMode2D::Impulse);
      else rigid->AddForce({0, jumpHeight}, ForceMode2D::Impulse);
      co_await WaitForSeconds(0.5f);
    }
    // Must stay outside the condition: in the air the loop would otherwise spin without ever
    // suspending.
    co_await WaitForEndOfFrame();
  }
}

}  // namespace halvik
