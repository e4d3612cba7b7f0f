// What the troop library calls in the libraries above it: the event code interpreter, the world
// clock, the network game and the fading of the view maps. The game program wires every hook at
// start-up; until then each does nothing and answers as a quiet day of a single-player game would.
#pragma once

#include <cstdint>

struct TroopsHooks {
  // Path search and sight
  // Runs event code (run_microcode): with a troop index and the ticks of the current battle-loop
  // pass it runs that troop's event code.
  void (*runMicrocode)(int owner, int argument);
  // Game ticks simulated by the current battle-loop pass (passTicks; default 0).
  int (*passTicks)();
  // 1 while a network game runs (default 0).
  int (*multiplayerOn)();
  // Sends a troop's positions, state and leader motion to the peers (send_force_unitto).
  void (*sendForceUnitTo)(int troop);
  // The world clock's daylight level 1..5 (default 5, day) and weather shade 0..143 (default 0).
  int (*daylight)();
  int (*shade)();
  // Lowers every non-zero byte of a view map by one (decay_view_map with the render flags).
  void (*decayViewMap)(uint8_t* map, uint32_t byteCount);
};
extern TroopsHooks troopsHooks;

// Every hook back to its do-nothing default.
void reset_troops_hooks();
