// Game mode 16: an empty waiting mode entered from the menus (action "STARTGHHEROS"). It loads the
// map graphics archives and the ambient list as for a battle, prepares an empty level on the level
// heap, plays one of the eleven battle tracks and runs a loop whose only work is the system
// commands. The default window procedure is installed meanwhile, so Esc or closing the window closes
// the game. When the mode ends, everything is unloaded, the menus return with their music and the
// display goes back to 1024 x 768. Runs on the timer thread under thread slot 5.
#pragma once

#include <cstdint>

class CGameClock;

constexpr int kBattleTracks = 11;
extern const char* const kBattleTrackFiles[kBattleTracks];
extern const char* const kMenuTrackFile;  // "brave_ok.mp3"
constexpr int kMode16ObjectSlots = 10000;
constexpr int kMode16TileBytes = 275000;
constexpr int kMode16ObjectBytes = 340000;
constexpr int kMode16WaitHundredths = 500;

// Enters the mode, runs it and leaves it; 0 when the start failed (an archive or the level heap
// could not be had: the menus stay as they were), 1 after the mode ran.
int run_mode16(int startArg);
// The clean-up, also after a failed start: stops the battle side, waits up to 5 s for the battle
// window's orders and the control thread's pass, stops the sounds and unloads the level and the
// graphics archives; the menu archive and its colour table come back.
void leave_mode16();
// One pass of the loop on `clock`: pending system commands run with the timer side's acknowledgement
// held; the pause hand-shake is answered.
void mode16_loop_pass(CGameClock& clock);
// The loop: passes while gameMode is 16 and the slot's stop bit is clear; then the stop bit is cleared.
void run_mode16_loop(int slot);

// Stops the music and plays a track of the data folder endlessly (paused while the user paused the
// music); a track that cannot be opened leaves the music silent.
void play_music_track(const char* file);
// Takes every sample off its end-of-sample handler and ends it, the first ambient row first; all
// ambient rows are then free.
void stop_all_samples();
