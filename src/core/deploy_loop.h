// The deployment loop: runs on the timer thread under thread slot 5 while the player places the
// troops (gameMode 3). It creates the deployment screen, then waits pass by pass for an input event
// (key and button events come from the deployment window procedure; the loop itself makes a mouse
// event when the cursor moved, or on every pass while the screen asked for it with RF_TIMER_EVENTS)
// and hands each event to the screen. Restore and minimise commands run here with the timer side's
// acknowledgement held. The loop ends when the screen or a window procedure changes gameMode, or the
// slot's stop bit is set; it then deletes the screen and clears inputEvent.
#pragma once

#include <atomic>
#include <cstdint>

#include "platform/window/window_types.h"

class CGameClock;

struct DeploymentLoopState {
  CGameClock* clock = nullptr;
  uint32_t stopBit = 0;
  plat::POINT cursor;  // the cursor position of the last event the loop made
};

// A left press the deployment has not yet seen, and a release held back for it: the screen reads
// the button's state when it takes an event, so a short click that came and went between two of its
// passes would be lost. The deployment window procedure holds the release back until the pass that
// saw the press has ended; that pass's end lets it go as an event of its own.
extern std::atomic<int32_t> deployPressUnseen, deployReleaseHeld;

DeploymentLoopState begin_deployment_loop(CGameClock& clock, int slot);
// One pass; false when gameMode is no longer 3 after the wait for an event.
bool deployment_loop_pass(DeploymentLoopState& state);
// The whole loop on thread slot `slot` (5).
void run_deployment_loop(int slot);
