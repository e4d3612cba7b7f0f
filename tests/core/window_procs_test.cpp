/*
 * Sends messages straight to the four window procedures and checks the shared state, the hooks and
 * the message queue afterwards. The fixture creates a headless window and sets hooks that count
 * shutdowns and collect system commands. Many tests walk a table of cases and put the state back
 * before each row, because a pending input event keeps a new key from being reported. The last
 * tests cover how a request picks its procedure and how the thread that asks for one waits until
 * the request is taken or a stop is asked for.
 */
#include "core/window_procs.h"

#include <atomic>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "base/globals.h"
#include "base/reset.h"
#include "base/shared_flags.h"
#include "core/deploy_loop.h"
#include "core/hooks.h"
#include "core/reset.h"
#include "platform/window/input.h"
#include "platform/window/reset.h"
#include "platform/window/window.h"
#include "platform/window/window_backend.h"
#include "support/testsupport.h"

namespace {

using plat::HWND;
using plat::LRESULT;

// Global, like the list below, because the hooks that fill them are lambdas without captures; the
// constructor empties both for each test.
int shutdowns = 0;
std::vector<int> commands;

class WindowProcTest : public ::testing::Test {
 protected:
  // Members are initialised before this body runs, so the reset state and the null handle are in
  // place before the window and the hooks are set.
  WindowProcTest() {
    plat::set_window_backend(plat::headless_window_backend());
    plat::WindowDesc d;
    d.title = "GH2";
    d.proc = main_wnd_proc;
    hwnd = plat::create_main_window(d);
    shutdowns = 0;
    commands.clear();
    coreHooks.shutdownGame = [] { ++shutdowns; };
    coreHooks.runSystemCommand = [](int code) { commands.push_back(code); };
  }
  // Calls the procedure directly, past the queue, so each of the four can be tried on a window
  // that was created with main_wnd_proc.
  LRESULT send(plat::WndProc proc, uint32_t message, plat::WPARAM w = 0, plat::LPARAM l = 0) {
    return proc(hwnd, message, w, l);
  }
  // Whether a message of this kind waits in the main thread's queue (taken out, with those before
  // it). It stops at the first one: a thread that keeps posting could otherwise keep it draining.
  bool posted(uint32_t message) {
    plat::MSG m;
    while (plat::PeekMessage(&m, nullptr, 0, 0, plat::PM_REMOVE))
      if (m.message == message) return true;
    return false;
  }
  uint32_t render_options() const { return coreHooks.renderOptions->load(); }

  gh2test::ResetState state{plat::reset_window_state, reset_core_state, reset_base_state};
  HWND hwnd = nullptr;
};

// One key press and what it may change. A zero or false field is checked too: it says that the
// press must leave that state untouched.
struct KeyCase {
  const char* name;
  plat::WndProc proc;
  int key;
  // Value of ctrlDown before the key is sent; no Ctrl message is involved.
  bool ctrl;
  LRESULT result;
  bool event;       // a key event with lastKey = key
  uint32_t render;  // renderOptions bits toggled
  // The whole of controlFlags after the press, as run below is the whole of runFlags.
  uint32_t control;
  uint32_t run;
  // Whether the press asks for a screenshot through UF_SCREENSHOT.
  bool shot;
};

TEST_F(WindowProcTest, KeyDownActionsOfEveryProcedure) {
  // The codes of the function keys follow one another, so F1 + 3 is F4 and F1 + 10 is F11.
  constexpr int F1 = plat::VK_F1;
  const KeyCase cases[] = {
      {"main I", main_wnd_proc, 'I', false, 1, false, 0x1, 0, 0, false},
      {"main Ctrl+F1", main_wnd_proc, F1, true, 1, false, 0, CF_LOCK_OPTION, 0, false},
      {"main F1", main_wnd_proc, F1, false, 1, false, 0, 0, 0, false},
      {"menu Esc", menu_wnd_proc, plat::VK_ESCAPE, false, 1, true, 0, 0, 0, false},
      {"menu F1", menu_wnd_proc, F1, false, 1, true, 0, 0, 0, true},
      {"menu Ctrl+F1", menu_wnd_proc, F1, true, 1, false, 0, CF_LOCK_OPTION, 0, false},
      {"menu F4", menu_wnd_proc, F1 + 3, false, 1, true, 0, 0, 0, true},
      {"menu F6", menu_wnd_proc, F1 + 5, false, 1, false, 0, 0, 0, false},
      {"menu F9", menu_wnd_proc, F1 + 8, false, 1, false, 0, 0, RF_EDGE_SCROLL, false},
      {"menu F11", menu_wnd_proc, F1 + 10, false, 1, false, 0, 0, RF_MOVIE_CAPTURE, true},
      {"menu F12", menu_wnd_proc, F1 + 11, false, 1, false, 0, 0, 0, true},
      {"menu I", menu_wnd_proc, 'I', false, 1, false, 0, 0, 0, false},
      {"menu Ctrl+I", menu_wnd_proc, 'I', true, 0, false, 0x1, 0, 0, false},
      {"menu A", menu_wnd_proc, 'A', false, 1, false, 0, 0, 0, false},
      {"deployment A", deployment_wnd_proc, 'A', false, 1, true, 0, 0, 0, false},
      {"deployment F1", deployment_wnd_proc, F1, false, 1, true, 0, 0, 0, true},
      {"deployment Ctrl+F1", deployment_wnd_proc, F1, true, 1, true, 0, CF_LOCK_OPTION, 0, false},
      {"deployment F11", deployment_wnd_proc, F1 + 10, false, 1, true, 0, 0, RF_MOVIE_CAPTURE, true},
      {"deployment I", deployment_wnd_proc, 'I', false, 1, true, 0x1, 0, 0, false},
      {"deployment O", deployment_wnd_proc, 'O', false, 1, true, 0, 0, 0, false},
      {"mode4 O", mode4_wnd_proc, 'O', false, 1, true, 0x1, 0, 0, false},
      {"mode4 F12", mode4_wnd_proc, F1 + 11, false, 1, true, 0, 0, 0, true},
  };
  for (const KeyCase& c : cases) {
    // Needed for each row: an event left by the last one would block the next, and a second toggle
    // would clear the bit the first had set.
    reset_base_state();
    reset_core_state();
    ctrlDown = c.ctrl ? 1 : 0;
    EXPECT_EQ(send(c.proc, plat::WM_KEYDOWN, c.key), c.result) << c.name;
    EXPECT_EQ(inputEvent.load(), c.event ? IE_KEY : IE_NONE) << c.name;
    if (c.event) {
      EXPECT_EQ(lastKey.load(), c.key) << c.name;
    }
    EXPECT_EQ(render_options(), c.render) << c.name;
    EXPECT_EQ(controlFlags.load(), c.control) << c.name;
    EXPECT_EQ(runFlags.load(), c.run) << c.name;
    EXPECT_EQ((uiFlags.load() & UF_SCREENSHOT) != 0, c.shot) << c.name;
    // The check also empties the queue, so no row's messages reach the next.
    EXPECT_FALSE(posted(plat::WM_CLOSE)) << c.name;
  }
}

TEST_F(WindowProcTest, EscClosesTheGameOnlyUnderTheDefaultProcedure) {
  send(menu_wnd_proc, plat::WM_KEYDOWN, plat::VK_ESCAPE);
  EXPECT_FALSE(posted(plat::WM_CLOSE));
  EXPECT_EQ(render_options() & 0x80, 0u);
  // The menu procedure left a key event behind; clearing it lets the last check show that
  // main_wnd_proc makes none for Esc.
  inputEvent = IE_NONE;
  send(main_wnd_proc, plat::WM_KEYDOWN, plat::VK_ESCAPE);
  EXPECT_TRUE(posted(plat::WM_CLOSE));
  // Bit 0x80 is set when the game is told to close, and was still clear after Esc in the menus.
  EXPECT_NE(render_options() & 0x80, 0u);
  EXPECT_EQ(inputEvent.load(), IE_NONE);
}

TEST_F(WindowProcTest, KeyWhileAnEventIsPendingIsDroppedButItsToggleTakesEffect) {
  // Stands for a mouse event that the receiver has not yet fetched.
  inputEvent = IE_MOUSE;
  lastKey = 7;
  send(deployment_wnd_proc, plat::WM_KEYDOWN, 'I');
  EXPECT_EQ(inputEvent.load(), IE_MOUSE);
  EXPECT_EQ(lastKey.load(), 7);
  EXPECT_EQ(render_options(), 0x1u);
}

TEST_F(WindowProcTest, ModifierFlagsFollowKeyDownAndUpEverywhere) {
  for (plat::WndProc proc : {main_wnd_proc, menu_wnd_proc, deployment_wnd_proc, mode4_wnd_proc}) {
    for (int key : {plat::VK_SHIFT, plat::VK_CONTROL, plat::VK_MENU}) {
      // Picks the one flag that belongs to the key; all four procedures must keep it up to date,
      // or a key released after a change of procedure would seem held.
      std::atomic<int32_t>& flag = key == plat::VK_SHIFT ? shiftDown : key == plat::VK_CONTROL ? ctrlDown : altDown;
      send(proc, plat::WM_KEYDOWN, key);
      EXPECT_EQ(flag.load(), 1) << key;
      send(proc, plat::WM_KEYUP, key);
      EXPECT_EQ(flag.load(), 0) << key;
      // The press may have left a key event, which must not be pending for the next round.
      inputEvent = IE_NONE;
    }
  }
}

TEST_F(WindowProcTest, CloseInTheMenusOutsideMode1ReturnsToTheMenus) {
  // From a side screen a close only leads back to the menus, so the window lives on and no
  // shutdown is run.
  gameMode = GM_SIDE_SCREENS;
  EXPECT_EQ(send(menu_wnd_proc, plat::WM_CLOSE), 0);
  EXPECT_EQ(gameMode.load(), GM_MENUS);
  EXPECT_TRUE(plat::is_window(hwnd));
  EXPECT_EQ(shutdowns, 0);

  send(menu_wnd_proc, plat::WM_CLOSE);  // in the menus themselves: the game closes
  // The window is gone as soon as send returns, without any message being pumped.
  EXPECT_FALSE(plat::is_window(hwnd));
  EXPECT_EQ(gameMode.load(), GM_NONE);
  EXPECT_EQ(shutdowns, 1);
  EXPECT_NE(render_options() & 0x80, 0u);
}

TEST_F(WindowProcTest, LeavingDeploymentAndTheFourthProcedure) {
  // A message and the state expected after it: game mode, requested procedure, and whether a key
  // event was made.
  struct Case {
    plat::WndProc proc;
    uint32_t message;
    int key;
    int32_t mode, request;
    bool event;
  };
  // Return and Esc swap roles: in the deployment Return leaves the mode and Esc does not, while in
  // the fourth procedure Esc leaves and Return does not. A close leads to the menus from both,
  // with a matching request.
  const Case cases[] = {
      {deployment_wnd_proc, plat::WM_KEYDOWN, plat::VK_RETURN, GM_NONE, WP_NONE, true},
      {deployment_wnd_proc, plat::WM_KEYDOWN, plat::VK_ESCAPE, GM_DEPLOYMENT, WP_NONE, true},
      {deployment_wnd_proc, plat::WM_CLOSE, 0, GM_MENUS, WP_MENU, false},
      {mode4_wnd_proc, plat::WM_KEYDOWN, plat::VK_ESCAPE, GM_MENUS, WP_MENU, true},
      {mode4_wnd_proc, plat::WM_KEYDOWN, plat::VK_RETURN, GM_DEPLOYMENT, WP_NONE, true},
      {mode4_wnd_proc, plat::WM_CLOSE, 0, GM_MENUS, WP_MENU, false},
  };
  for (const Case& c : cases) {
    // Every row starts in the deployment with no request and no event, since the rows before it
    // change all three.
    gameMode = GM_DEPLOYMENT;
    wndProcRequest = WP_NONE;
    inputEvent = IE_NONE;
    send(c.proc, c.message, c.key);
    EXPECT_EQ(gameMode.load(), c.mode) << c.key;
    EXPECT_EQ(wndProcRequest.load(), c.request) << c.key;
    EXPECT_EQ(inputEvent.load(), c.event ? IE_KEY : IE_NONE) << c.key;
    EXPECT_TRUE(plat::is_window(hwnd));
  }
}

TEST_F(WindowProcTest, ElevenQuickLeftButtonTransitionsKeepTheFirstTen) {
  // Even numbers press and odd ones release, so the eleventh message, number 10, is a press; the
  // queue is full by then and it is dropped.
  for (int i = 0; i < 11; ++i) send(menu_wnd_proc, i % 2 == 0 ? plat::WM_LBUTTONDOWN : plat::WM_LBUTTONUP);
  ASSERT_EQ(buttonQueueCount.load(), 10);
  for (int i = 0; i < 10; ++i) EXPECT_EQ(buttonQueue[i].load(), i % 2 == 0 ? 1 : 0) << i;
  // In the menus the transitions are only queued and no input event is made.
  EXPECT_EQ(inputEvent.load(), IE_NONE);
}

TEST_F(WindowProcTest, ButtonsMakeButtonEventsInDeployment) {
  struct Case {
    uint32_t message;
    plat::WPARAM keys;
    int32_t left, right, button;
  };
  // The third row holds both buttons in its key mask: the button event is 1 because of the left
  // bit, yet leftButton stays 0, as only the left button's own messages change it.
  const Case cases[] = {
      {plat::WM_LBUTTONDOWN, plat::MK_LBUTTON, 1, 0, 1},
      {plat::WM_LBUTTONUP, 0, 0, 0, 0},
      {plat::WM_RBUTTONDOWN, plat::MK_RBUTTON | plat::MK_LBUTTON, 0, 1, 1},
      {plat::WM_RBUTTONUP, 0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    // A pending event from the last row would hide whether this message made one.
    inputEvent = IE_NONE;
    deployPressUnseen = 0;  // the deployment took each press before the release came
    EXPECT_EQ(send(deployment_wnd_proc, c.message, c.keys), 1);
    EXPECT_EQ(inputEvent.load(), IE_MOUSE) << c.message;
    EXPECT_EQ(buttonEvent.load(), c.button) << c.message;
    EXPECT_EQ(leftButton.load(), c.left) << c.message;
    EXPECT_EQ(rightButton.load(), c.right) << c.message;
  }
}

TEST_F(WindowProcTest, MouseMovesCountOnlyInTheFourthProcedure) {
  // A known starting point, from which the deltas are measured.
  mouseX = 100;
  mouseY = 50;
  send(deployment_wnd_proc, plat::WM_MOUSEMOVE, 0, plat::MAKELPARAM(130, 40));
  EXPECT_EQ(inputEvent.load(), IE_NONE);
  // The deployment procedure ignores the move entirely, so the position is still the starting one
  // for the next message.
  EXPECT_EQ(mouseX.load(), 100);
  send(mode4_wnd_proc, plat::WM_MOUSEMOVE, plat::MK_LBUTTON, plat::MAKELPARAM(130, 40));
  EXPECT_EQ(inputEvent.load(), IE_MOUSE);
  // The button comes from the key mask sent with the move.
  EXPECT_EQ(buttonEvent.load(), 1);
  EXPECT_EQ(mouseX.load(), 130);
  EXPECT_EQ(mouseY.load(), 40);
  // 130 - 100 gives 30 and 40 - 50 gives -10, so a move upwards is negative.
  EXPECT_EQ(mouseDeltaX.load(), 30);
  EXPECT_EQ(mouseDeltaY.load(), -10);
}

TEST_F(WindowProcTest, SystemCommandsRunOnlyInFullScreen) {
  struct Case {
    int32_t full;
    bool paused;
    uint32_t command;
    int run;  // 0: none
  };
  // While paused, restore and maximize both run SC_RESTORE; while not paused, minimize, the task
  // list and the next window run SC_MINIMISE. Nothing runs in a window or for the screen saver and
  // monitor power. The rows with + 3 and + 2 carry low bits that Windows may set in a system
  // command, so the code must be compared without them.
  const Case cases[] = {
      {1, true, plat::SC_RESTORE, SC_RESTORE},
      {1, true, plat::SC_MAXIMIZE, SC_RESTORE},
      {1, false, plat::SC_RESTORE, 0},
      {1, false, plat::SC_MINIMIZE, SC_MINIMISE},
      {1, false, plat::SC_TASKLIST + 3, SC_MINIMISE},
      {1, false, plat::SC_NEXTWINDOW, SC_MINIMISE},
      {1, true, plat::SC_MINIMIZE, 0},
      {0, false, plat::SC_MINIMIZE, 0},
      {0, true, plat::SC_RESTORE, 0},
      {1, false, plat::SC_SCREENSAVE, 0},
      {1, false, plat::SC_MONITORPOWER + 2, 0},
  };
  for (const Case& c : cases) {
    commands.clear();
    fullScreen = c.full;
    // The pause is read from the CF_PAUSE_REQUEST bit, so each row sets the whole word anew.
    controlFlags = c.paused ? CF_PAUSE_REQUEST : 0u;
    EXPECT_EQ(send(main_wnd_proc, plat::WM_SYSCOMMAND, c.command), 0);
    EXPECT_EQ(commands, c.run != 0 ? std::vector<int>{c.run} : std::vector<int>{}) << std::hex << c.command;
    // Even a minimize leaves the window as it is here; the work is left to the hook.
    EXPECT_FALSE(plat::IsIconic(hwnd)) << std::hex << c.command;
  }
}

TEST_F(WindowProcTest, ActivationCursorAndTheRequestNudge) {
  send(main_wnd_proc, plat::WM_ACTIVATEAPP, 1);
  EXPECT_EQ(appActive.load(), 1);
  // Sent to another procedure than the activation, as both must write the same flag.
  send(menu_wnd_proc, plat::WM_ACTIVATEAPP, 0);
  EXPECT_EQ(appActive.load(), 0);
  EXPECT_EQ(send(main_wnd_proc, plat::WM_SETCURSOR), 1);
  EXPECT_EQ(send(main_wnd_proc, plat::WM_SYSKEYDOWN, plat::VK_MENU), 0);
  for (plat::WndProc proc : {main_wnd_proc, menu_wnd_proc, deployment_wnd_proc, mode4_wnd_proc}) {
    // The message only wakes the main thread, so each procedure answers 0.
    EXPECT_EQ(send(proc, kMsgProcRequest), 0);
  }
}

TEST_F(WindowProcTest, DisplayCommandRecreatesTheDisplay) {
  // Static so that the hook can count without a capture, and set to zero apart from its definition
  // so that a repeated run starts afresh.
  static int recreated = 0;
  recreated = 0;
  coreHooks.recreateDisplay = [] { ++recreated; };
  send(main_wnd_proc, plat::WM_COMMAND, kMsgDisplayChange);
  // The neighbouring command number must not recreate the display, so the count stays at 1.
  send(main_wnd_proc, plat::WM_COMMAND, kMsgDisplayChange + 1);
  EXPECT_EQ(recreated, 1);
}

// Needs no window, so it does without the fixture and only keeps the core state reset.
TEST(WindowProcRequest, EachRequestSelectsItsProcedure) {
  gh2test::ResetState state{reset_core_state};
  EXPECT_EQ(wnd_proc_for_request(WP_MENU), &menu_wnd_proc);
  EXPECT_EQ(wnd_proc_for_request(WP_BATTLE), &main_wnd_proc);
  EXPECT_EQ(wnd_proc_for_request(WP_DEPLOYMENT), &deployment_wnd_proc);
  EXPECT_EQ(wnd_proc_for_request(WP_MODE4), &mode4_wnd_proc);
  // A value without a procedure of its own falls back to main_wnd_proc.
  EXPECT_EQ(wnd_proc_for_request(GM_EMPTY), &main_wnd_proc);
  // A procedure set in the hook takes the place of main_wnd_proc for the battle request.
  coreHooks.battleWndProc = mode4_wnd_proc;
  EXPECT_EQ(wnd_proc_for_request(WP_BATTLE), &mode4_wnd_proc);
}

}  // namespace

namespace {

// The timer thread asks for a procedure and waits with message 1026 until the main thread takes
// the request; it gives up when it is asked to stop, so a shutdown during a change of screens ends.
TEST_F(WindowProcTest, AProcedureRequestWaitsForTheMainThreadOrTheTimerThreadsStop) {
  // Set only after the request call has returned, so it shows whether the thread still waits.
  std::atomic<bool> back{false};
  std::thread timer([&] {
    request_window_proc(GM_DEPLOYMENT);
    back = true;
  });
  // The main thread's part: the request is taken once message 1026 has come.
  while (!posted(kMsgProcRequest)) std::this_thread::yield();
  // The request is stored before the message is posted, so it can be read once the message has
  // come.
  EXPECT_EQ(wndProcRequest.load(), GM_DEPLOYMENT);
  EXPECT_FALSE(back.load());
  // Clearing the request is what lets the waiting thread go on; without it the join would not
  // return.
  wndProcRequest = WP_NONE;
  timer.join();
  EXPECT_TRUE(back.load());

  // Nobody takes this one: the stop bit ends the wait.
  std::thread stopped([] { request_window_proc(GM_BATTLE); });
  while (!posted(kMsgProcRequest)) std::this_thread::yield();
  plat::flags_set(threadStop, 1u << SLOT_TIMER);
  stopped.join();
  // The request stays in place, because the stop ends only the wait and does not withdraw it.
  EXPECT_EQ(wndProcRequest.load(), GM_BATTLE);
  // Left set, the bit would end the wait of a later request at once.
  plat::flags_clear(threadStop, 1u << SLOT_TIMER);
}

}  // namespace
