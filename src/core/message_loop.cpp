// The main thread's message loop: the only place where the window procedure changes.
#include "base/shared_flags.h"
#include "core/hooks.h"
#include "core/startup.h"
#include "platform/window/window.h"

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
      plat::DispatchMessage(&msg);
      messageCount.fetch_add(1);
    } else {
      plat::WaitMessage();
    }
  }
}
