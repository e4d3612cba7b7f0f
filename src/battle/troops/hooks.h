// What the troop library calls in the libraries above it: the network game, the clocks, troop
// states, the event code interpreter, the world clock's light, the battle view and the tables that
// later subsystems own. The game program wires every hook at start-up; until then each does nothing
// and answers as a quiet day of a single-player game would (the random source answers the
// platform's run-time generator).
#pragma once

#include <cstdint>

struct TroopsHooks {
  // Map objects, terrain and cell slots
  // 1 while a network game runs; 1 on the machine that hosts it.
  int (*multiplayerOn)();
  int (*isHost)();
  // Queues a payload of `size` bytes as message `type` to the peers (`gamecom_send`; mode 2 = all).
  int (*gamecomSend)(int mode, const void* payload, int size, int type);
  // The game clock's seconds.
  int (*gameSeconds)();
  // A die roll 0..32767 on the calling thread.
  int (*random)();
  // Sets a troop's state with its side effects (`set_troop_state`); the state afterwards.
  int (*setTroopState)(int troop, int state, int actor);
  // Step cost of a figure onto a terrain (row 0 of `terrainCost`; 25 and above impassable).
  int (*terrainStepCost)(int terrain);
  // Step cost of `figure` of `troop` from one cell onto another (the figure search's `step_cost`).
  int (*stepCost)(int toCell, int fromCell, int troop, int figure);
  // The local player's sight map (one byte per cell), null while there is none.
  uint8_t* (*localViewMap)();
  // Paints one cell of the terrain minimap (`cellColourMap`).
  void (*paintCellColour)(int col, int row, uint16_t colour);
  // 1 while the display runs 5-6-5 pixels, else 0.
  int (*pixelFormat565)();
  // Asks the battle view to redraw its ground cache (`groundDirty`).
  void (*groundChanged)();
  // One turn step of a facing 0..5 toward a direction 0..5 (`meleeTurnTable`).
  int (*meleeTurn)(int facing, int dir);
  // Facing offset of a member in the square formation of size class 0..3; -1 for none.
  int (*karreeFacing)(int sizeClass, int member);
  // Index of the object definition with this id; -1 for none.
  int (*objectDefinitionIndex)(int id);

  // Path search and sight
  // Runs event code (run_microcode): with a troop index and the ticks of the current battle-loop
  // pass it runs that troop's event code.
  void (*runMicrocode)(int owner, int argument);
  // Game ticks simulated by the current battle-loop pass (passTicks; default 0).
  int (*passTicks)();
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
