// The control thread (slot 3): in passes it ticks the map, serves the path worker, gives one
// computer player an AI step and steps up to twelve troops, each followed by a sight pass. Troops
// of owner 0 (class 0) and of other owners (class 1) take turns, one troop each, so every troop is
// stepped once a sweep. Outside a battle it idles; while a level loads it draws the progress bar.
#pragma once

#include <cstdint>

constexpr int kControlTroopSlots = 800;
constexpr int kTroopStepsPerPass = 12;
constexpr int kLoadBarRows = 20;
constexpr int kLoadBarMaxUnits = 512;  // units of two pixels

// Where the troop scan stands; kept for the thread's life, not reset between battles.
struct ControlScan {
  int scanIndex = 0;
  int currentClass = 0;
  int lastStepped[2] = {0, 0};  // kControlTroopSlots: the class reached the end of this sweep
};
extern ControlScan controlScan;
// Which computer player the next AI step serves first: 1 controller id 2, 0 controller id 3.
extern uint8_t aiToggle;

// The thread body; `slot` is the slot number. Returns when its stop bit is set.
unsigned control_thread(void* slot);

// One pass: the pause hand-shake, the battle work while a battle runs, then the loading screen
// while CF_LOADING_SCREEN is set. Returns the number of troops stepped.
int control_pass();
// Whether the battle work may run: the application active, game mode 2, the slot-5 stop bit and
// CF_STOP_BATTLE clear, a map loaded.
bool control_battle_work_allowed();
// One AI step: controller ids 2 and 3 in turn; a missing id 2 leaves the step to id 3.
void control_ai_step();
// The troop steps of one pass; the number stepped. A pass ends after twelve troops, on a pause
// request, or after two sweeps without a troop to step (all gone or off the map), so such a battle
// still ticks its map and its computer players; the next pass goes on after the last slot looked at.
int control_troop_steps();

// The load progress bar: clamp(progress / 2, 1, 512) units of two pixels, cut at the surface's
// width, over the bottom 20 rows, in `colour`.
void draw_load_bar(uint16_t* pixels, int pitchBytes, int width, int height, int progress, uint16_t colour);
// The loading screen: the off-screen picture brought up, then bars while loading goes on.
void run_loading_screen();

// The scan and the AI toggle as a battle save keeps them: scanIndex, currentClass, lastStepped[0],
// lastStepped[1] and aiToggle, five little-endian int32.
constexpr int kControlScanBytes = 20;
void save_control_scan(uint8_t* out);
// Puts a saved scan back; false, with the scan as it was, when a value lies outside its range.
bool load_control_scan(const uint8_t* in);

// Tests: the scan and the AI toggle back to their start.
void reset_control_thread();
