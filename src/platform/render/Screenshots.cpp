/*
 * Turns a request flag into one numbered picture: a request only sets the flag, and a hook at the
 * end of the frame clears it and saves, so several requests in a frame give one file.
 */
#include "platform/render/Screenshots.h"

#include "platform/core/DataFolder.h"
#include "platform/core/Log.h"
#include "platform/render/Graphics.h"
#include "platform/scene/Engine.h"

#include <filesystem>

namespace halvik {
namespace {

struct State {
  int hook = 0;
  bool requested = false;
};

State& S() {
  static State s;
  return s;
}

void SaveRequested() {
  State& s = S();
  if (!s.requested) return;
  // Cleared before saving, so a failed save isn't tried again every frame.
  s.requested = false;
  const std::string path = Screenshots::NextPath();
  if (Graphics::SaveScreenshot(path)) Log::Infof("Screenshot saved: {}", path);
}

}  // namespace

void Screenshots::Request() { S().requested = true; }

void Screenshots::Install() {
  if (!S().hook) S().hook = Engine::AddHook(Engine::Phase::EndOfFrame, SaveRequested);
}

void Screenshots::Remove() {
  if (S().hook) Engine::RemoveHook(S().hook);
  // Drops a pending request too.
  S() = State{};
}

std::string Screenshots::NextPath() {
  for (int n = 1;; ++n) {
    std::filesystem::path p = DataFolder::Path() / ("screenshot-" + std::to_string(n) + ".png");
    std::error_code ec;
    if (!std::filesystem::exists(p, ec)) return p.string();
  }
}

}  // namespace halvik
