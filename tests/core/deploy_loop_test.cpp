#include "core/deploy_loop.h"

#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "base/shared_flags.h"
#include "core/window_procs.h"
#include "loop_fakes.h"
#include "platform/window/input.h"

namespace {

using looptest::record;
using Events = std::vector<std::pair<int, int>>;

class DeployLoopTest : public looptest::LoopTest {
 protected:
  DeployLoopTest() {
    gameMode = GM_DEPLOYMENT;
    s = begin_deployment_loop(clock, SLOT_COM);
    inputEvent = IE_NONE;  // the start's own mouse event: its test asks for it
  }
  DeploymentLoopState s;
};

TEST_F(DeployLoopTest, EventsGoToTheScreenWhichMayAskForAnEventEveryPass) {
  inputEvent = IE_KEY;
  record.screenAnswer = 1;
  EXPECT_TRUE(deployment_loop_pass(s));
  EXPECT_TRUE(plat::flags_test(runFlags, RF_TIMER_EVENTS));
  EXPECT_EQ(inputEvent.load(), IE_NONE);

  // Now the loop makes a mouse event by itself, with the left button's state.
  leftButton = 1;
  record.screenAnswer = 0;
  EXPECT_TRUE(deployment_loop_pass(s));
  EXPECT_FALSE(plat::flags_test(runFlags, RF_TIMER_EVENTS));
  EXPECT_EQ(record.screenEvents, (Events{{IE_KEY, 0}, {IE_MOUSE, 1}}));
}

// The deployment's first event finds the pointer where it is, not where the screen before it saw it
// last: a click that ended the army camp over a tool button's place lights nothing once the pointer
// has moved on during the level's loading.
TEST_F(DeployLoopTest, TheFirstEventFindsThePointerWhereItIsNow) {
  mouseX = 850;  // where the camp's "Fertig" was clicked
  mouseY = 460;
  plat::SetCursorPos(980, 740);
  std::vector<std::pair<int, int>> seen;
  record.onEvent = [&](int) { seen.push_back({mouseX.load(), mouseY.load()}); };
  s = begin_deployment_loop(clock, SLOT_COM);
  inputEvent = IE_MOUSE;  // a button's message that came while the level loaded
  EXPECT_TRUE(deployment_loop_pass(s));
  EXPECT_EQ(seen, (std::vector<std::pair<int, int>>{{980, 740}}));
}

// The pointer drawn with the screen's first picture stood where the camp left it: the first pass
// hands the screen a mouse event at the pointer even when it never moves again.
TEST_F(DeployLoopTest, TheFirstPassHandsTheScreenThePointerEvenWhenItRests) {
  mouseX = 850;
  mouseY = 460;
  plat::SetCursorPos(980, 740);
  std::vector<std::pair<int, int>> seen;
  record.onEvent = [&](int) { seen.push_back({mouseX.load(), mouseY.load()}); };
  inputEvent = IE_NONE;
  s = begin_deployment_loop(clock, SLOT_COM);
  EXPECT_TRUE(deployment_loop_pass(s));
  EXPECT_EQ(seen, (std::vector<std::pair<int, int>>{{980, 740}}));
}

// The screen reads the left button when it takes an event: a click whose press and release both
// came between two passes is seen pressed, then released; a press already seen is released at once.
TEST_F(DeployLoopTest, EveryClickIsSeenPressedThenReleased) {
  std::vector<int> left;
  record.onEvent = [&](int) { left.push_back(leftButton.load()); };
  const auto button = [](bool down) {
    deployment_wnd_proc(nullptr, down ? plat::WM_LBUTTONDOWN : plat::WM_LBUTTONUP,
                        down ? static_cast<plat::WPARAM>(plat::MK_LBUTTON) : 0, 0);
  };
  button(true);
  button(false);
  EXPECT_EQ(leftButton.load(), 1) << "the release waits for the pass";
  EXPECT_TRUE(deployment_loop_pass(s));
  EXPECT_TRUE(deployment_loop_pass(s));
  EXPECT_EQ(left, (std::vector<int>{1, 0}));

  button(true);
  EXPECT_TRUE(deployment_loop_pass(s));
  button(false);
  EXPECT_EQ(leftButton.load(), 0);
  EXPECT_TRUE(deployment_loop_pass(s));
  EXPECT_EQ(left, (std::vector<int>{1, 0, 1, 0}));
}

// A release still held back when the deployment ends is let go: the battle finds the button up.
TEST_F(DeployLoopTest, TheDeploymentEndsWithTheButtonUp) {
  deployment_wnd_proc(nullptr, plat::WM_LBUTTONDOWN, plat::MK_LBUTTON, 0);
  deployment_wnd_proc(nullptr, plat::WM_LBUTTONUP, 0, 0);
  gameMode = GM_NONE;  // Enter, say, before the loop took the click
  run_deployment_loop(SLOT_COM);
  EXPECT_EQ(leftButton.load(), 0);
  EXPECT_EQ(deployPressUnseen.load(), 0);
  EXPECT_EQ(deployReleaseHeld.load(), 0);
}

TEST_F(DeployLoopTest, RestoreAndMinimiseRunAcknowledgedActiveOrNot) {
  for (int active : {1, 0}) {
    for (int32_t code : {SC_RESTORE, SC_MINIMISE}) {
      record.commands.clear();
      appActive = active;
      inputEvent = code;
      EXPECT_TRUE(deployment_loop_pass(s));
      ASSERT_EQ(record.commands.size(), 1u) << active << " " << code;
      EXPECT_EQ(record.commands[0].code, code);
      EXPECT_TRUE(record.commands[0].acknowledged) << active << " " << code;
    }
  }
  EXPECT_TRUE(record.screenEvents.empty());
}

TEST_F(DeployLoopTest, InactiveGameLeavesOtherEventsPending) {
  appActive = 0;
  inputEvent = IE_KEY;
  EXPECT_TRUE(deployment_loop_pass(s));
  EXPECT_EQ(inputEvent.load(), IE_KEY);
  EXPECT_TRUE(record.screenEvents.empty());
}

TEST_F(DeployLoopTest, PassEndsWhenTheModeChangedWhileWaiting) {
  gameMode = GM_NONE;  // Enter in the deployment window
  EXPECT_FALSE(deployment_loop_pass(s));
  EXPECT_TRUE(record.screenEvents.empty());
}

TEST_F(DeployLoopTest, LoopOpensAndDeletesTheScreenAndClearsItsSlot) {
  // The screen starts the battle on its first event and a key arrives meanwhile.
  record.onEvent = [](int) {
    gameMode = GM_NONE;
    inputEvent = IE_KEY;
  };
  inputEvent = IE_KEY;
  plat::flags_set(threadStop, 1u << 6);
  run_deployment_loop(SLOT_COM);
  EXPECT_EQ(record.screenOpened, 1);
  EXPECT_EQ(record.screenClosed, 1);
  EXPECT_EQ(record.screenEvents.size(), 1u);
  EXPECT_EQ(inputEvent.load(), IE_NONE);
  EXPECT_EQ(threadRunning[SLOT_COM].load(), 0);
  EXPECT_EQ(threadStop.load(), 1u << 6);
}

TEST_F(DeployLoopTest, StopBitEndsTheLoopBeforeAnyEvent) {
  plat::flags_set(threadStop, 1u << SLOT_COM);
  run_deployment_loop(SLOT_COM);
  EXPECT_EQ(record.screenClosed, 1);
  EXPECT_TRUE(record.screenEvents.empty());
  EXPECT_EQ(threadStop.load(), 0u);
}

}  // namespace
