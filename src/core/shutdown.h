// The end of the game: stops every thread slot, then releases the network session, the sound
// system, the display, the unit graphics, the archives and the heaps, in that order.
#pragma once

#include <cstdint>

// How long shutdown_game waits for the thread slots to stop, in milliseconds of the clock.
constexpr uint32_t kShutdownWaitLimitMs = 5000;

// Runs once; later calls return at once (until reset_shutdown_state). A slot that is still running
// when the wait ends is detached, and then nothing that it may use is released: the sound, the
// display, the archives and the heaps stay for the process's end.
void shutdown_game();

// Whether shutdown_game has run (tests).
bool shutdown_done();
void reset_shutdown_state();
