/*
 * Runs single passes of the battle loop, and its scrolling step, on a fake clock. A test puts a
 * command into the global inputEvent, advances the time, runs a pass and then reads from the
 * shared record which commands, frames and troop ticks came of it. The loop's state has to be
 * taken before time is advanced, because passes measure from there. One tick is 10 ms, and much of
 * what is checked depends on how many ticks a pass finds.
 */
#include "core/battle_loop.h"

#include <vector>

#include <gtest/gtest.h>

#include "base/globals.h"
#include "base/play_area.h"
#include "base/screen_mode.h"
#include "base/shared_flags.h"
#include "loop_fakes.h"
#include "render/primitives/render_target.h"

namespace {

using looptest::Command;
using looptest::record;

class BattleLoopTest : public looptest::LoopTest {
 protected:
  BattleLoopTest() { s = begin_battle_loop(clock); }
  // Passes of one second of real time each, until the loop clock shows `seconds`.
  void run_until(int seconds) {
    // Ends only while the loop clock moves. In a pause it would never return, so the pause tests
    // run their passes themselves.
    while (clock.GetSeconds() < seconds) {
      advance(1000);
      battle_loop_pass(s);
    }
  }
  BattleLoopState s;
};

// An autosave comes once more than 400 seconds have passed, at 401. The save at 501 moves the next
// from 802 to 902, and the one after follows at 1303. Had the options command restarted the count,
// nothing would come before 1402, past the end of the run.
TEST_F(BattleLoopTest, AutosavesEvery400SecondsRestartedByAnyCommandButOptions) {
  settingsFlags = settingsFlags.load() | 0x40;
  run_until(500);
  inputEvent = SC_SAVE;  // restarts the 400 seconds
  run_until(1000);
  inputEvent = SC_OPTIONS;  // does not
  run_until(1400);
  const std::vector<Command> expected = {{SC_AUTOSAVE, 401, true},
                                         {SC_SAVE, 501, true},
                                         {SC_AUTOSAVE, 902, true},
                                         {SC_OPTIONS, 1001, true},
                                         {SC_AUTOSAVE, 1303, true}};
  EXPECT_EQ(record.commands, expected);
}

TEST_F(BattleLoopTest, NoAutosaveWhenTheSettingIsOff) {
  settingsFlags = settingsFlags.load() & ~0x40u;
  // Long enough for two autosaves, at 401 and 802, had the setting been on.
  run_until(1000);
  EXPECT_TRUE(record.commands.empty());
}

TEST_F(BattleLoopTest, PlayerPauseKeepsDrawingWithTheClockStillAndTheTroopsResting) {
  run_until(10);
  const size_t ticksBefore = record.troopTicks.size();
  plat::flags_set(controlFlags, CF_PAUSE_REQUEST | CF_PLAYER_PAUSE);
  advance(1000);
  // The first paused pass runs before the clock and the frames are noted. The troop count was
  // noted earlier, so this pass must not move the troops either.
  battle_loop_pass(s);
  const int pausedAt = clock.GetSeconds();
  const int framesAtPause = record.frames;
  for (int i = 0; i < 5; ++i) {
    advance(1000);
    battle_loop_pass(s);
  }
  EXPECT_EQ(clock.GetSeconds(), pausedAt);
  EXPECT_EQ(record.frames, framesAtPause + 5);
  EXPECT_EQ(record.troopTicks.size(), ticksBefore);

  plat::flags_clear(controlFlags, CF_PAUSE_REQUEST | CF_PLAYER_PAUSE);
  advance(1000);
  battle_loop_pass(s);
  // The six seconds spent in the pause are not made up; only the second after it counts.
  EXPECT_EQ(clock.GetSeconds(), pausedAt + 1);  // goes on from where it stood
  EXPECT_EQ(record.troopTicks.size(), ticksBefore + 1);
}

// In the player's pause the world stands still: four frames a second while nothing happens, and
// at once when something does.
TEST_F(BattleLoopTest, APauseWithNothingHappeningDrawsFourFramesASecondAndACommandAtOnce) {
  run_until(1);
  plat::flags_set(controlFlags, CF_PLAYER_PAUSE);
  advance(10);
  battle_loop_pass(s);  // the pause's first frame
  const int atPause = record.frames;
  // Sixty ticks are 600 ms, and at 250 ms a frame only two fall due.
  for (int tick = 0; tick < 60; ++tick) {
    advance(10);
    battle_loop_pass(s);
  }
  EXPECT_EQ(record.frames, atPause + 2);
  inputEvent = SC_SAVE;
  advance(10);
  battle_loop_pass(s);
  EXPECT_EQ(record.frames, atPause + 3);
  plat::flags_clear(controlFlags, CF_PLAYER_PAUSE);
  for (int tick = 0; tick < 3; ++tick) {
    advance(10);
    battle_loop_pass(s);
  }
  EXPECT_EQ(record.frames, atPause + 6);  // running: a frame each tick again
}

TEST_F(BattleLoopTest, PassWithoutATickDrawsNothingAndLeavesTheEventPending) {
  advance(4);
  inputEvent = SC_SAVE;
  battle_loop_pass(s);
  EXPECT_EQ(record.frames, 0);
  EXPECT_TRUE(record.commands.empty());
  // The command must stay pending, or input that arrives between two ticks would be lost.
  EXPECT_EQ(inputEvent.load(), SC_SAVE);
}

// The loop does not spin between ticks: a pass that found none sleeps until the next is due.
TEST_F(BattleLoopTest, APassWithoutATickSleepsUntilTheNextTickThenDraws) {
  advance(2);
  const int64_t before = fake.clock().Counter();
  battle_loop_pass(s);
  EXPECT_EQ(record.frames, 0);
  EXPECT_EQ(fake.clock().Counter() - before, 3000);  // to 5 ms, half a tick: the fake counter is 1 MHz
  // No advance is needed here: the sleep itself moved the fake clock to the next tick.
  battle_loop_pass(s);
  EXPECT_EQ(record.frames, 1);
}

// 30 ms make 3 ticks. 2000 ms make 200, of which the troops get 50, so a long stall does not
// become one huge step. Each pass draws once, however many ticks it holds.
TEST_F(BattleLoopTest, TicksOfAPassGoToTheTroopsAtMostFifty) {
  advance(30);
  battle_loop_pass(s);
  advance(2000);
  battle_loop_pass(s);
  EXPECT_EQ(record.troopTicks, (std::vector<int>{3, 50}));
  EXPECT_EQ(battleFrameCount.load(), 2);
}

TEST_F(BattleLoopTest, WhileInactiveOnlyRestoreAndMinimiseRun) {
  appActive = 0;
  struct Case {
    int32_t pending;
    bool runs;
  };
  // Events that may not run stay pending and are not dropped; those that run are cleared. No case
  // draws a frame.
  for (const Case& c : {Case{SC_RESTORE, true}, Case{SC_MINIMISE, true}, Case{SC_SAVE, false}, Case{IE_KEY, false}}) {
    record.commands.clear();
    inputEvent = c.pending;
    advance(1000);
    battle_loop_pass(s);
    EXPECT_EQ(record.commands.size(), c.runs ? 1u : 0u) << c.pending;
    if (c.runs) {
      EXPECT_TRUE(record.commands[0].acknowledged) << c.pending;
    }
    EXPECT_EQ(inputEvent.load(), c.runs ? IE_NONE : c.pending) << c.pending;
    EXPECT_EQ(record.frames, 0);
  }
}

TEST_F(BattleLoopTest, ACommandThatDeactivatesTheGameEndsThePassUndrawn) {
  // The game goes inactive in the middle of the pass, so the loop has to look at appActive again
  // after the command and before drawing.
  record.onCommand = [](int) { appActive = 0; };
  inputEvent = SC_MINIMISE;
  advance(1000);
  battle_loop_pass(s);
  EXPECT_EQ(record.commands.size(), 1u);
  EXPECT_EQ(record.frames, 0);
}

// A play area of columns and rows 10..40: the mouse lies within x 735..1953, y 544..1551.
class ViewClampTest : public looptest::LoopTest {
 protected:
  ViewClampTest() {
    playArea[PA_FIRST_COL] = 10;
    playArea[PA_FIRST_ROW] = 10;
    playArea[PA_LAST_COL] = 40;
    playArea[PA_LAST_ROW] = 40;
    screenWidth = 800;
    screenHeight = 600;
  }
  // Mouse and view are both in map pixels; the pointer's place on the screen is the difference of
  // the two.
  void place(int mx, int my, int sx, int sy) {
    gameMouse[0] = mx;
    gameMouse[1] = my;
    viewScroll[0] = sx;
    viewScroll[1] = sy;
  }
};

TEST_F(ViewClampTest, EdgeScrollMovesMouseAndViewByFourPixelsATickOrEightWithShift) {
  plat::flags_set(runFlags, RF_EDGE_SCROLL);
  struct Case {
    int mouseOffsetX, mouseOffsetY;
    bool shift;
    int dx, dy;
  };
  // On the 800 x 600 screen, offsets 2 and 598 scroll while 3 and 597 do not.
  const Case cases[] = {
      {2, 300, false, -4, 0}, {2, 300, true, -8, 0}, {798, 300, false, 4, 0}, {400, 0, false, 0, -4},
      {400, 598, true, 0, 8}, {3, 597, false, 0, 0}, {400, 300, true, 0, 0},
  };
  for (const Case& c : cases) {
    // The start lies far enough inside the limits that even 8 pixels are not clamped, so the
    // change comes from scrolling alone.
    place(1000 + c.mouseOffsetX, 900 + c.mouseOffsetY, 1000, 900);
    shiftDown = c.shift ? 1 : 0;
    scroll_and_clamp_view(1);
    EXPECT_EQ(viewScroll[0], 1000 + c.dx) << c.mouseOffsetX << "," << c.mouseOffsetY;
    EXPECT_EQ(viewScroll[1], 900 + c.dy) << c.mouseOffsetX << "," << c.mouseOffsetY;
    // The mouse moves along with the view, so the pointer stays where it was on the screen.
    EXPECT_EQ(gameMouse[0] - viewScroll[0], c.mouseOffsetX);
    EXPECT_EQ(gameMouse[1] - viewScroll[1], c.mouseOffsetY);
  }
}

TEST_F(ViewClampTest, EdgeScrollIsOffWithoutItsFlag) {
  // The pointer is 2 pixels from the left edge, where it would scroll if the flag were set.
  place(1002, 1000, 1000, 900);
  scroll_and_clamp_view(5);
  EXPECT_EQ(viewScroll[0], 1000);
}

TEST_F(ViewClampTest, MouseAtTheLowerLimitStaysThereHoweverFarTheScrollPushes) {
  plat::flags_set(runFlags, RF_EDGE_SCROLL | RF_COMMAND_BAR_BAND);
  place(1200, 1500, 800, 1000);
  // 40 rounds of 10 ticks at 4 pixels would push the view 1600 pixels, but only 79 are free before
  // the limit.
  for (int i = 0; i < 40; ++i) {
    gameMouse[1] = viewScroll[1] + 599;  // held at the bottom edge
    scroll_and_clamp_view(10);
  }
  EXPECT_EQ(gameMouse[1], 45 * 34 + 21);
  // The command bar's band takes 128 of the 600 rows, so the view may go down to 1551 - 472 = 1079
  // and the clip ends at 472.
  EXPECT_EQ(viewScroll[1], 45 * 34 + 21 - (600 - 128));
  EXPECT_EQ(renderTarget.clipBottom, 600 - 128);
}

TEST_F(ViewClampTest, MouseAndViewAreKeptInsideThePlayArea) {
  struct Case {
    int mx, my, sx, sy;
    int emx, emy, esx, esy;
  };
  // The view's upper limits are the mouse's less the screen size: 1953 - 800 = 1153 and 1551 - 600
  // = 951. Its lower limits equal the mouse's.
  const Case cases[] = {
      {0, 0, 0, 0, 735, 544, 735, 544},                 // before the first cell
      {5000, 5000, 5000, 5000, 1953, 1551, 1153, 951},  // past the last
      {1500, 1000, 100, 100, 1500, 1000, 735, 544},     // view too far left and up of the mouse
      {1500, 1000, 1600, 1100, 1500, 1000, 1153, 951},  // view beyond the mouse
  };
  for (const Case& c : cases) {
    place(c.mx, c.my, c.sx, c.sy);
    scroll_and_clamp_view(1);
    EXPECT_EQ(gameMouse[0], c.emx) << c.mx;
    EXPECT_EQ(gameMouse[1], c.emy) << c.my;
    EXPECT_EQ(viewScroll[0], c.esx) << c.sx;
    EXPECT_EQ(viewScroll[1], c.esy) << c.sy;
  }
}

TEST_F(ViewClampTest, DragAnchorFollowsTheMouseOnlyWhileTheButtonIsUp) {
  BattleLoopState s = begin_battle_loop(clock);
  place(1000, 900, 900, 800);
  advance(10);
  battle_loop_pass(s);
  // In spite of its name the variable holds a position here, the mouse's x when the button was
  // last up.
  EXPECT_EQ(mouseDeltaX.load(), 1000);
  leftButton = 1;
  gameMouse[0] = 1100;
  advance(10);
  battle_loop_pass(s);
  EXPECT_EQ(mouseDeltaX.load(), 1000);
}

TEST(BattleLoopRun, RunsUntilTheModeChangesThenClearsRunningFlagAndStopBit) {
  // This test has no fixture, so it resets the global state and installs the fakes itself.
  gh2test::ResetState state{reset_core_state, reset_base_state, reset_primitives_state};
  looptest::LoopTest::install_fakes();
  appActive = 1;
  gameMode = GM_BATTLE;
  plat::flags_set(threadStop, 1u << 6);  // another slot's bit stays
  // Changing the mode in the second frame is what ends the loop; without it run_battle_loop would
  // not return.
  record.onFrame = [] {
    if (record.frames == 2) gameMode = GM_MENUS;
  };
  run_battle_loop(SLOT_COM);
  EXPECT_EQ(record.frames, 2);
  EXPECT_EQ(threadRunning[SLOT_COM].load(), 0);
  // Only the loop's own stop bit may be cleared, as the word is shared with other slots.
  EXPECT_EQ(threadStop.load(), 1u << 6);
}

}  // namespace
