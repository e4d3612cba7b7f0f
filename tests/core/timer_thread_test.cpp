#include "core/timer_thread.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "base/reset.h"
#include "base/shared_flags.h"
#include "core/game_clock.h"
#include "core/hooks.h"
#include "core/reset.h"
#include "platform/window/input.h"
#include "platform/window/reset.h"
#include "support/testsupport.h"

namespace {

std::vector<std::string> calls;
int sessionStateValue = 0;
int animRounds = 0;
int stopAfterRounds = 0;
plat::FakeClock* fakeClock = nullptr;

// Called once a poll round: ends the poll after a number of rounds, and lets game time pass.
int count_rounds() {
  ++animRounds;
  // A tenth of a second as the game clock counts it (it took the counter's rate when it was built).
  if (fakeClock) fakeClock->Advance(plat::real_clock().Frequency() / 10);
  if (stopAfterRounds && animRounds >= stopAfterRounds) plat::flags_set(threadStop, 1u << SLOT_TIMER);
  return 0;
}

class TimerThread : public gh2test::PlatformTest {
 protected:
  gh2test::ResetState state{reset_core_state, reset_base_state, plat::reset_window_state};
  gh2test::FakeClockScope clock;

  void SetUp() override {
    calls.clear();
    animRounds = 0;
    stopAfterRounds = 0;
    sessionStateValue = 0;
    fakeClock = &clock.clock();
    gameClock.Reset();
    coreHooks.animItemsRunning = count_rounds;
    coreHooks.menuTick = [](int x, int y, int button) {
      calls.push_back("tick " + std::to_string(x) + "," + std::to_string(y) + " " + std::to_string(button));
    };
    coreHooks.menuKey = [](int key, int) { calls.push_back("key " + std::to_string(key)); };
    coreHooks.drawTopMenu = [] { calls.push_back("draw"); };
    coreHooks.returnToPreviousMenu = [] { calls.push_back("back"); };
    coreHooks.endGamecomSession = [] { calls.push_back("end session"); };
    coreHooks.disconnectLobby = [] { calls.push_back("disconnect"); };
    coreHooks.showSessionMessage = [] { calls.push_back("message"); };
    coreHooks.sessionState = [] { return sessionStateValue; };
  }
  void TearDown() override { fakeClock = nullptr; }

  // Polls with a round limit and dispatches what came; the hooks called, in order.
  std::vector<std::string> poll_and_dispatch(int rounds = 20) {
    calls.clear();
    animRounds = 0;
    stopAfterRounds = rounds;
    threadStop.store(0);
    poll_menu_input(1u << SLOT_TIMER);
    dispatch_menu_event();
    return calls;
  }
};

TEST_F(TimerThread, AClickBetweenTwoPollsArrivesAsPressThenRelease) {
  plat::input_mouse_to(10, 20);
  poll_and_dispatch();  // the first position
  // A click at that place, and the pointer gone on before the poll: the window procedure queued the
  // press and the release; the button is up again.
  plat::input_button(0, true);
  plat::input_button(0, false);
  plat::input_mouse_to(300, 200);
  buttonQueue[0].store(1);
  buttonQueue[1].store(0);
  buttonQueueCount.store(2);
  EXPECT_EQ(poll_and_dispatch(), std::vector<std::string>{"tick 10,20 1"});
  EXPECT_EQ(poll_and_dispatch(), std::vector<std::string>{"tick 10,20 2"});
  // Then the move to where the pointer is now.
  EXPECT_EQ(poll_and_dispatch(), std::vector<std::string>{"tick 300,200 0"});
  EXPECT_EQ(poll_and_dispatch(), std::vector<std::string>{});
}

// The poll read a click from the live state, its press or all of it, before the window procedure
// saw it; the procedure then queued the press and the release while the menus were busy drawing.
// The click turns one page.
TEST_F(TimerThread, AClickReadLiveAndQueuedAgainByTheWindowProcedureIsOneClick) {
  for (const bool releaseReadLive : {false, true}) {
    SCOPED_TRACE(releaseReadLive ? "press and release read live" : "press read live");
    plat::input_mouse_to(10, 20);
    poll_and_dispatch();
    std::vector<std::string> seen;
    auto poll = [&] {
      for (const std::string& call : poll_and_dispatch()) seen.push_back(call);
    };
    plat::input_button(0, true);
    poll();
    plat::input_button(0, false);
    if (releaseReadLive) poll();
    buttonQueue[0].store(1);
    buttonQueue[1].store(0);
    buttonQueueCount.store(2);
    for (int i = 0; i < 4; ++i) poll();
    EXPECT_EQ(std::count(seen.begin(), seen.end(), "tick 10,20 2"), 1) << testing::PrintToString(seen);
    EXPECT_EQ(leftButton.load(), 0);
  }
  // A report that is not the one expected: the procedure reports on its own, and its click counts.
  plat::input_button(0, true);
  poll_and_dispatch();
  buttonQueue[0].store(0);
  buttonQueueCount.store(1);
  EXPECT_EQ(poll_and_dispatch(), std::vector<std::string>{"tick 10,20 2"});
}

TEST_F(TimerThread, KeysTypedWhileARedrawWaitsFollowItInTheirOrder) {
  plat::input_mouse_to(10, 20);
  poll_and_dispatch();
  inputEvent.store(IE_TIMER);  // a redraw not handed on yet
  for (int key : {'g', 'e', 'h'}) offer_menu_key(key);
  EXPECT_EQ(poll_and_dispatch(), std::vector<std::string>{"draw"});
  EXPECT_EQ(poll_and_dispatch(), std::vector<std::string>{"key 103"});
  offer_menu_key('i');  // typed on while the others wait: after them
  for (const char* key : {"key 101", "key 104", "key 105"})
    EXPECT_EQ(poll_and_dispatch(), std::vector<std::string>{key});
  EXPECT_EQ(poll_and_dispatch(), std::vector<std::string>{});

  // A key typed after a click still queued (the click into a text field) comes after its events.
  plat::input_button(0, true);
  plat::input_button(0, false);
  buttonQueue[0].store(1);
  buttonQueue[1].store(0);
  buttonQueueCount.store(2);
  offer_menu_key('j');
  for (const char* event : {"tick 10,20 1", "tick 10,20 2", "key 106"})
    EXPECT_EQ(poll_and_dispatch(), std::vector<std::string>{event});
}

TEST_F(TimerThread, MovesAndTheRightButtonMakeMouseEvents) {
  plat::input_mouse_to(10, 20);
  poll_and_dispatch();
  plat::input_mouse_to(15, 18);
  EXPECT_EQ(poll_and_dispatch(), std::vector<std::string>{"tick 15,18 0"});
  EXPECT_EQ(mouseDeltaX.load(), 5);
  EXPECT_EQ(mouseDeltaY.load(), -2);
  plat::input_button(1, true);
  EXPECT_EQ(poll_and_dispatch(), std::vector<std::string>{"tick 15,18 0"});
  EXPECT_EQ(rightButton.load(), 1);
}

TEST_F(TimerThread, AStillMouseMakesTimerEventsOnlyWhenAskedFor) {
  plat::input_mouse_to(10, 20);
  poll_and_dispatch();
  EXPECT_EQ(poll_and_dispatch(), std::vector<std::string>{});
  plat::flags_set(runFlags, RF_TIMER_EVENTS);
  EXPECT_EQ(poll_and_dispatch(), std::vector<std::string>{"draw"});
  // Running animation items make a timer event on every round.
  plat::flags_clear(runFlags, RF_TIMER_EVENTS);
  coreHooks.animItemsRunning = [] { return 1; };
  EXPECT_EQ(poll_and_dispatch(), std::vector<std::string>{"draw"});
}

TEST_F(TimerThread, DispatchHandsEachEventToItsReceiver) {
  struct Case {
    int32_t event;
    int session;
    std::vector<std::string> calls;
  };
  const Case cases[] = {
      {IE_MOUSE, 0, {"tick 7,8 1"}},
      {IE_KEY, 0, {"key 65"}},
      {IE_TIMER, 0, {"draw"}},
      {-10, 1, {"back"}},
      {-10, -1, {"end session", "back"}},  // no outcome in time
      {-11, 0, {"end session", "back"}},
      {-12, 0, {"disconnect", "message", "back"}},
      {-13, 0, {"disconnect", "message"}},
      {-14, 0, {"message"}},
      {-15, 0, {"end session", "message", "back"}},
      {-99, 0, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.event);
    calls.clear();
    mouseX.store(7);
    mouseY.store(8);
    buttonEvent.store(1);
    lastKey.store(65);
    sessionStateValue = c.session;
    inputEvent.store(c.event);
    dispatch_menu_event();
    EXPECT_EQ(calls, c.calls);
    EXPECT_EQ(inputEvent.load(), IE_NONE);
  }
}

TEST_F(TimerThread, ALobbyGameWaits120SecondsForItsOutcomeOrUntilEscAndIsThenGivenUpByTheLobby) {
  coreHooks.lobbyGame = [] { return true; };
  coreHooks.abandonLobbyGame = [] { calls.push_back("abandon"); };
  // The answer comes after 100 s: a lobby game still waits for it.
  coreHooks.sessionState = [] { return fakeClock->Counter() < 100 * fakeClock->Frequency() ? -1 : 1; };
  inputEvent.store(-10);
  dispatch_menu_event();
  EXPECT_EQ(calls, (std::vector<std::string>{"back"}));

  calls.clear();
  const int64_t start = fakeClock->Counter();
  coreHooks.sessionState = [] { return -1; };
  inputEvent.store(-10);
  dispatch_menu_event();
  EXPECT_EQ(calls, (std::vector<std::string>{"abandon", "back"}));
  EXPECT_GE(fakeClock->Counter() - start, 120 * fakeClock->Frequency());

  calls.clear();
  plat::input_key(plat::VK_ESCAPE, true);
  const int64_t escStart = fakeClock->Counter();
  inputEvent.store(-10);
  dispatch_menu_event();
  plat::input_key(plat::VK_ESCAPE, false);
  EXPECT_EQ(calls, (std::vector<std::string>{"abandon", "back"}));
  EXPECT_LT(fakeClock->Counter() - escStart, fakeClock->Frequency());
}

TEST_F(TimerThread, AnInactiveGameKeepsItsKeyEventForLater) {
  appActive.store(0);
  inputEvent.store(IE_KEY);
  timer_pass(1u << SLOT_TIMER);
  EXPECT_EQ(inputEvent.load(), IE_KEY);
  EXPECT_TRUE(calls.empty());
  appActive.store(1);
  stopAfterRounds = 5;
  timer_pass(1u << SLOT_TIMER);
  EXPECT_EQ(calls, std::vector<std::string>{"key 0"});
}

// A shutdown while the start menu opens (a box of the menus may hold it) must wait for the slot.
TEST_F(TimerThread, TheSlotCountsAsRunningWhileTheStartMenuOpens) {
  static int runningAtStart;
  runningAtStart = -1;
  coreHooks.startMenus = [](int, const char*) {
    runningAtStart = threadRunning[SLOT_TIMER].load();
    plat::flags_set(threadStop, 1u << SLOT_TIMER);
    return 1;
  };
  timer_thread(reinterpret_cast<void*>(static_cast<intptr_t>(SLOT_TIMER)));
  EXPECT_EQ(runningAtStart, 1);
  EXPECT_EQ(threadRunning[SLOT_TIMER].load(), 0);
}

}  // namespace
