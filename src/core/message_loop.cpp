// The main thread's message loop: the only place where the window procedure changes.
#include "base/shared_flags.h"
#include "core/hooks.h"
#include "core/startup.h"
#include "platform/sys/clock.h"
#include "platform/window/window.h"

namespace {

constexpr int kTakeWaitMs = 10;  // one tick of the game's clock: every loop takes its input by then

bool press_or_release(uint32_t message) {
  switch (message) {
    case plat::WM_KEYDOWN:
    case plat::WM_KEYUP:
    case plat::WM_SYSKEYDOWN:
    case plat::WM_SYSKEYUP:
    case plat::WM_LBUTTONDOWN:
    case plat::WM_LBUTTONUP:
    case plat::WM_RBUTTONDOWN:
    case plat::WM_RBUTTONUP: return true;
    default: return false;
  }
}

// A press or release that made the pending input event waits, at most a tick, for the game's loop
// to take it before the next message: a procedure drops an input event while one is pending, and
// a press and its release that come together (a quick tap) must not lose the release.
void let_the_event_be_taken(uint32_t message, int32_t eventBefore) {
  if (!press_or_release(message) || eventBefore != IE_NONE) return;
  for (int ms = 0; ms < kTakeWaitMs && inputEvent.load() != IE_NONE; ++ms) plat::Sleep(1);
}

}  // namespace

bool install_requested_window_proc(plat::HWND window) {
  const int32_t request = wndProcRequest.load();
  if (request == WP_NONE) return false;
  plat::set_window_proc(window, coreHooks.windowProcFor(request));
  wndProcRequest.store(WP_NONE);
  return true;
}

void run_message_loop(plat::HWND window) {
  for (;;) {
    install_requested_window_proc(window);
    plat::MSG msg;
    if (plat::PeekMessage(&msg, nullptr, 0, 0, plat::PM_NOREMOVE)) {
      if (!plat::GetMessage(&msg, nullptr, 0, 0)) return;
      plat::TranslateMessage(&msg);
      const int32_t eventBefore = inputEvent.load();
      plat::DispatchMessage(&msg);
      messageCount.fetch_add(1);
      let_the_event_be_taken(msg.message, eventBefore);
    } else {
      plat::WaitMessage();
    }
  }
}
