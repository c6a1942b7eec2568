#include "platform/core/MainLoop.h"

#include <utility>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace halvik {
namespace {
bool resumed = false;

#ifdef __EMSCRIPTEN__
struct BrowserLoop {
  std::function<bool()> frame;
  std::function<void()> end;
};

void BrowserFrame(void* arg) {
  auto* loop = static_cast<BrowserLoop*>(arg);
  if (loop->frame()) return;
  emscripten_cancel_main_loop();
  loop->end();
  delete loop;
}
#endif
}  // namespace

#ifdef __EMSCRIPTEN__
// The page calls this when its tab is shown again after the main loop was paused.
extern "C" EMSCRIPTEN_KEEPALIVE void halvik_resumed() { resumed = true; }
#endif

bool MainLoop::TakeResumed() { return std::exchange(resumed, false); }

bool MainLoop::CanQuit() {
#ifdef __EMSCRIPTEN__
  return false;
#else
  return true;
#endif
}

void MainLoop::Run(std::function<bool()> frame, std::function<void()> end) {
#ifdef __EMSCRIPTEN__
  // 0 fps: at the browser's display rate (requestAnimationFrame). Not simulating an endless
  // loop: Run returns, and the callback's state lives on the heap.
  emscripten_set_main_loop_arg(BrowserFrame, new BrowserLoop{std::move(frame), std::move(end)}, 0, false);
#else
  while (frame()) {
  }
  end();
#endif
}

}  // namespace halvik
