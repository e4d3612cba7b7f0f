#include "core/deploy_loop.h"

#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "base/shared_flags.h"
#include "loop_fakes.h"

namespace {

using looptest::record;
using Events = std::vector<std::pair<int, int>>;

class DeployLoopTest : public looptest::LoopTest {
 protected:
  DeployLoopTest() {
    gameMode = GM_DEPLOYMENT;
    s = begin_deployment_loop(clock, SLOT_COM);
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
