// The crash report: what is known about an unhandled exception goes to "c:\GH2_ERR.TXT" (appended
// behind what earlier reports wrote) and into one report text, the running game is saved as
// "Crash.ghs" in the data folder, and the text is shown in a top-most box "Fehler Grimhold 2".
// Only the first call writes and shows anything; every step goes on when the one before failed.
// The game never installs it as a handler.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>

#include "platform/window/window_types.h"

// What the system tells about an exception.
struct CrashException {
  uint32_t code = 0;
  uintptr_t address = 0;  // the faulting instruction
  uint32_t paramCount = 0;
  uintptr_t params[2] = {};  // access violation: write flag, data address
};

constexpr size_t kCrashTextSize = 10000;
extern const char* const kCrashReportFile;  // "c:\GH2_ERR.TXT"
extern char crashReportText[kCrashTextSize];
extern int crashCount;

// Always 0 (the next handler goes on). `directDrawValid`: a display driver exists whose GDI surface
// can be brought to the front in full screen.
int write_crash_report(const CrashException& info, const char* crashText, int slot, bool directDrawValid,
                       plat::HWND mainWindow);
// Formats a line (at most about 1 KB), writes it to `file` when it is open and appends it to the
// report text (as much as fits).
void write_crash_line(std::FILE* file, const char* format, ...) __attribute__((format(printf, 2, 3)));
// The name of an exception code ("an Access Violation", ..., "Unknown exception type").
const char* exception_text(uint32_t code);
// The name of a thread slot 0..5, "???" for any other.
const char* crash_thread_name(int slot);

// Count and text back to empty (tests).
void reset_crash_report();
