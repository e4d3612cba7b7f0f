/*
 * Runs the message loop on a headless window and checks how the window procedure is exchanged. A
 * request in wndProcRequest is looked up through the windowProcFor hook and installed while the
 * loop handles messages; menu_proc then records what it receives and ends the loop on kEnd. SetUp
 * picks the backend before it creates the window, and the last test drops the hook to see the loop
 * end when the window is destroyed.
 */
#include <vector>

#include <gtest/gtest.h>

#include "base/reset.h"
#include "base/shared_flags.h"
#include "core/hooks.h"
#include "core/reset.h"
#include "core/startup.h"
#include "platform/sys/thread.h"
#include "platform/window/reset.h"
#include "platform/window/window.h"
#include "platform/window/window_backend.h"
#include "support/testsupport.h"

namespace {

constexpr uint32_t kAskAgain = plat::WM_USER + 2;  // the requesters' message 1026
constexpr uint32_t kEnd = plat::WM_USER + 50;
std::vector<int> requests;
std::vector<uint32_t> menuMessages;

plat::LRESULT menu_proc(plat::HWND hwnd, uint32_t message, plat::WPARAM w, plat::LPARAM l) {
  menuMessages.push_back(message);
  if (message == kEnd) plat::PostQuitMessage(0);
  return plat::DefWindowProc(hwnd, message, w, l);
}
plat::WndProc proc_for(int request) {
  requests.push_back(request);
  return menu_proc;
}

class MessageLoop : public ::testing::Test {
 protected:
  gh2test::ResetState state{reset_core_state, reset_base_state, plat::reset_window_state};
  void SetUp() override {
    plat::set_window_backend(plat::headless_window_backend());
    requests.clear();
    menuMessages.clear();
    ASSERT_EQ(create_main_window(plat::SW_SHOWNORMAL, &gameWindow), 1);
    coreHooks.windowProcFor = proc_for;
  }
};

TEST_F(MessageLoop, InstallsTheProcedureAnotherThreadAsksForBetweenMessages) {
  // The menus' thread stores its request and posts 1026 until the request is served.
  plat::Thread* requester = plat::thread_start(
      [](void*) -> unsigned {
        wndProcRequest.store(WP_MENU);
        while (wndProcRequest.load() != WP_NONE) {
          // The repeated posts keep the loop awake: the request is served between messages, so
          // with an empty queue it could wait unseen.
          plat::PostMessage(gameWindow, kAskAgain, 0, 0);
          plat::Sleep(1);
        }
        // Posted only once the request is served, so that it reaches menu_proc, which quits on it.
        plat::PostMessage(gameWindow, kEnd, 0, 0);
        return 0;
      },
      nullptr);
  run_message_loop(gameWindow);
  plat::thread_wait(requester, plat::INFINITE);
  plat::thread_close(requester);
  EXPECT_EQ(requests, std::vector<int>{WP_MENU});
  EXPECT_EQ(wndProcRequest.load(), WP_NONE);
  EXPECT_EQ(plat::get_window_proc(gameWindow), menu_proc);
  ASSERT_FALSE(menuMessages.empty());
  EXPECT_EQ(menuMessages.back(), kEnd);
  EXPECT_GE(messageCount.load(), menuMessages.size());
}

TEST_F(MessageLoop, TheWindowIsMadeOnceAsAVisiblePopUp) {
  // Starts from the existing handle, so the comparison below fails if the second call stores a
  // different window.
  plat::HWND again = gameWindow;
  EXPECT_EQ(create_main_window(plat::SW_SHOWNORMAL, &again), 1);
  EXPECT_EQ(again, gameWindow);
  EXPECT_EQ(plat::GetWindowText(gameWindow), "GH2_MAIN");
  EXPECT_TRUE(plat::window_is_popup(gameWindow));
  EXPECT_TRUE(plat::IsWindowVisible(gameWindow));
}

TEST_F(MessageLoop, WithoutAWiredProcedureDestroyingTheWindowEndsTheLoop) {
  // Removes proc_for, which SetUp put into the hook.
  reset_core_hooks();
  wndProcRequest.store(-1);  // the default procedure
  plat::PostMessage(gameWindow, plat::WM_CLOSE, 0, 0);
  run_message_loop(gameWindow);
  EXPECT_FALSE(plat::is_window(gameWindow));
  EXPECT_EQ(gameMode.load(), GM_NONE);
}

}  // namespace
