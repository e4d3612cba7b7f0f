// The timer thread (slot 2): opens the start menu, then turns the mouse, the keys that the window
// procedures hand over and a steady clock into input events for the menu run time. Battles, side
// screens and the waiting mode run inside the menu actions that this thread dispatches.
#pragma once

#include <cstdint>

// How long a dispatched session end (-10) waits for the session's outcome before it ends the
// session itself, in milliseconds of the clock.
constexpr uint32_t kSessionOutcomeWaitMs = 30000;
// The same wait in a game the lobby started.
constexpr uint32_t kLobbyOutcomeWaitMs = 120000;

// The thread body; `slot` is the slot number. Returns when its stop bit is set.
unsigned timer_thread(void* slot);
// One round of the thread's loop with its stop mask.
void timer_pass(uint32_t stopMask);

// Returns when inputEvent holds an event or a bit of `stopMask` is set in threadStop. Mouse moves,
// button transitions (the queue of the window procedures, oldest first; else the live state) and
// the right button make mouse events; with RF_TIMER_EVENTS a new 20-step of the game clock makes a
// timer event, and running animation items make one on every round. A transition read from the live
// state before the window procedure reported it counts once: the procedure's report of it is
// passed over.
void poll_menu_input(uint32_t stopMask);
// Takes inputEvent and hands it to the menus, the system commands or the session ends.
void dispatch_menu_event();
