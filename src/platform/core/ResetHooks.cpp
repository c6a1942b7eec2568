/*
 * Keeps hooks in a list built on first use, so files may register during static initialisation,
 * and runs them in registration order.
 */
#include "platform/core/ResetHooks.h"

#include <vector>

namespace halvik {
namespace {
std::vector<std::function<void()>>& Hooks() {
  static std::vector<std::function<void()>> hooks;
  return hooks;
}
}  // namespace

bool RegisterReset(std::function<void()> hook) {
  Hooks().push_back(std::move(hook));
  return true;
}

void RunResetHooks() {
  for (auto& hook : Hooks()) hook();
}

}  // namespace halvik
