// The words that the program's start-up sets and the threads and the display read.
#pragma once

#include <atomic>
#include <cstdint>

#include "platform/window/window_types.h"

extern int32_t captureFolderNumber;         // first "c:\movie%d" that did not exist at start (0..100)
extern int32_t captureFrameNumber;          // frames written into it
extern std::atomic<uint32_t> messageCount;  // messages the main loop dispatched
extern std::atomic<int32_t> updateKind;     // 0 none, 1 program file, 2 archive to unpack
extern int32_t processorCount;              // of the machine, read before the threads start
extern plat::HWND gameWindow;               // the main window, null before create_main_window

// Tests: every word of this file back to its start value.
void reset_startup_state();
