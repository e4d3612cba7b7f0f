// The battle loop: the game's pace during a battle. It runs on the timer thread inside the menu
// action that starts a battle, under thread slot 5, for as long as gameMode is 2 and the slot's stop
// bit is clear. Each pass polls the game clock; once at least one tick has passed it runs a pending
// system command, scrolls the view at the screen edges, clamps the mouse and the view to the play
// area, advances the troops by the pass's ticks (unless the player has paused the battle, when the
// clock is held still instead) and draws one frame. A pass without a tick sleeps until the next; at
// most 50 ticks are taken a pass (CGameClock::TakeTicks), time beyond that is dropped.
#pragma once

#include <atomic>
#include <cstdint>

#include "base/shared_flags.h"

class CGameClock;

// Ticks taken by the current pass; read by the troop tick and the AI step.
extern std::atomic<int32_t> passTicks;
// Map pixels: the mouse on the map (gameMouseX, gameMouseY) and the pixel at the view's top-left
// corner (viewScrollX, viewScrollY). The battle window and the frame drawer move them too, and the
// control thread reads them: each word on its own, without a lock.
extern RelaxedWord gameMouse[2];
extern RelaxedWord viewScroll[2];
// Passes that drew a frame (shown by the debug overlay).
extern std::atomic<int32_t> battleFrameCount;

// Passes that took ticks: the battle's pace, which the control thread follows.
uint64_t battle_pass_serial();
// Waits until battle_pass_serial() is past `seen`, at most `ms` milliseconds (on a clock other than
// the real one: sleeps `ms` on it).
void wait_for_battle_pass(uint64_t seen, uint32_t ms);

// Seconds of game clock between two autosaves.
constexpr int kAutosaveSeconds = 400;
// Edge-scroll pixels per tick, doubled while Shift is held; the mouse scrolls within this margin.
constexpr int kEdgeScrollStep = 4;
constexpr int kEdgeMargin = 3;
// Rows of the command bar band kept below the view; the battle view leaves them to the bar.
constexpr int kCommandBarRows = 128;

struct BattleLoopState {
  CGameClock* clock = nullptr;  // the game clock (tests pass their own)
  int32_t autosaveMark = 0;     // game seconds at the last autosave or system command
  bool frozen = false;          // the counters below hold the clock of a player's pause
  int32_t frozenCounters[4] = {};
  // While the player's pause holds, the world stands still: a frame is drawn when input came or
  // the view moved since the last, or a command ran, else four times a second.
  uint64_t drawnInput = 0;    // the input count (plat::input_serial) at the last frame
  int32_t drawnView[4] = {};  // gameMouse and viewScroll at the last frame
  int32_t pausedTicks = 0;    // ticks of the pause since its last frame
};

// Starts a loop on `clock`: the autosave mark at the clock's seconds, nothing frozen.
BattleLoopState begin_battle_loop(CGameClock& clock);
// One pass of the loop.
void battle_loop_pass(BattleLoopState& state);
// Scrolls at the edges by `ticks` and clamps the mouse and the view to the play area.
void scroll_and_clamp_view(int ticks);
// Passes, frame counter and the mouse and view words back to 0 (tests).
void reset_battle_loop();

// The whole loop on thread slot `slot` (5): running flag set, passes while gameMode is 2 and the
// stop bit clear, then the running flag and the stop bit cleared.
void run_battle_loop(int slot);

// Takes a pending restore (-4) or minimise (-5) command out of inputEvent; false when another
// value (or none) is pending.
bool take_restore_or_minimise(int32_t& code);
// Runs a system command with the timer side's acknowledgement held (the pause hand-shake of the
// command then finds this loop already answering).
void run_command_acknowledged(int code);
