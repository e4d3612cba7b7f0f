#include "platform/window/close_signals.h"

#include <chrono>
#include <csignal>
#include <future>
#include <thread>

#include <gtest/gtest.h>

#include "platform/sys/dialog.h"
#include "platform/window/reset.h"
#include "platform/window/window.h"
#include "platform/window/window_backend.h"
#include "support/testsupport.h"

using namespace plat;

namespace {

bool g_closeSeen = false;

// A window procedure that, as a screen of the game may, takes the close request as "go back" and
// keeps the window: a signal must end the loop all the same.
LRESULT going_back_proc(HWND hwnd, uint32_t msg, WPARAM w, LPARAM l) {
  if (msg == WM_CLOSE) {
    g_closeSeen = true;
    return 0;
  }
  return DefWindowProc(hwnd, msg, w, l);
}

// Waits (in real time) until `done` holds; false after five seconds.
template <typename F>
bool eventually(F done) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (!done()) {
    if (std::chrono::steady_clock::now() > end) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return true;
}

class CloseSignals : public gh2test::PlatformTest {
 protected:
  void SetUp() override {
    set_window_backend(headless_window_backend());
    close_on_signals();
    g_closeSeen = false;
  }
  void TearDown() override {
    dialog_hold_boxes(false);
    reset_close_signals();
  }
  gh2test::ResetState state{reset_window_state};

  HWND open_window() {
    WindowDesc d;
    d.title = "GH2_MAIN";
    d.proc = going_back_proc;
    return create_main_window(d);
  }
  // The main thread's loop until its quit message.
  static void run_loop() {
    MSG m;
    while (GetMessage(&m, nullptr, 0, 0)) DispatchMessage(&m);
  }
};

TEST_F(CloseSignals, ATerminationEndsAnOpenBoxAndTheMessageLoop) {
  ASSERT_NE(open_window(), nullptr);
  dialog_hold_boxes(true);
  const int before = close_signal_count();
  auto box = std::async(std::launch::async, [] { return MessageBox("Fehler", "Fehler", MB_OKCANCEL); });
  ASSERT_TRUE(eventually([] { return dialog_open_boxes() == 1; }));
  std::raise(SIGTERM);
  ASSERT_EQ(box.wait_for(std::chrono::seconds(5)), std::future_status::ready);
  EXPECT_EQ(box.get(), IDCANCEL);  // as if closed without a button
  run_loop();
  EXPECT_FALSE(g_closeSeen);
  EXPECT_EQ(close_signal_count(), before + 1);
  // Boxes of the closing program are answered at once and never shown.
  EXPECT_EQ(MessageBox("Noch einer", "Fehler", MB_YESNO), IDNO);
  EXPECT_EQ(dialog_message_boxes().size(), 1u);
}

TEST_F(CloseSignals, AnInterruptBeforeTheWindowExistsEndsTheLoopOnceItIs) {
  const int before = close_signal_count();
  std::raise(SIGINT);
  ASSERT_TRUE(eventually([before] { return close_signal_count() == before + 1; }));
  ASSERT_NE(open_window(), nullptr);
  run_loop();
  EXPECT_FALSE(g_closeSeen);
}

}  // namespace
