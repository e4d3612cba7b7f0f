// Start-up globals that the core services read: the display mode flag, the data folder and the two
// settings words stored under "EINST" and "EINST_S".
#pragma once

#include <atomic>
#include <cstdint>

constexpr int PATH_BUFFER_SIZE = 256;

extern int32_t fullScreen;                    // 1 full screen, 0 windowed
extern char saveDir[PATH_BUFFER_SIZE];        // the data folder of levels and music ("GH2_SAVE")
extern std::atomic<uint32_t> settingsFlags;   // "EINST", default 5
extern std::atomic<uint32_t> settingsFlags2;  // "EINST_S"; its low byte is the game speed

// Back to the start values.
void reset_globals();
