// Developer aids that the game keeps but never calls: two debug log files in the current folder
// ("DEBUG.LOG" begins empty each time it is opened, "DEBUG2.LOG" is appended to), and small
// measuring and text helpers.
#pragma once

#include <cstdint>
#include <vector>

extern const char* const kDebugLogFile;   // "DEBUG.LOG"
extern const char* const kDebugLog2File;  // "DEBUG2.LOG"

// Closes an open log and creates "DEBUG.LOG" anew.
void open_debug_log();
// Writes the formatted text to the log (opening it when needed), flushes it, and sends the same
// text to the debugger output.
void debug_log(const char* format, ...) __attribute__((format(printf, 1, 2)));
// Writes "log closed\n" and closes the log (nothing when it is not open).
void close_debug_log();
// Creates an empty "DEBUG.LOG" and closes it again.
void reset_debug_log();

// Closes the second log, then opens "DEBUG2.LOG" for appending.
void open_debug_log2();
// Writes "log2 closed\n" and closes it.
void close_debug_log2();
void reset_debug_log2();

// The high-resolution counter in seconds.
double perf_seconds();
// The processor's time-stamp counter (the high-resolution counter where there is none).
void read_tsc(uint64_t* out);
// The whole file; false (and `out` empty) when it cannot be opened or fewer bytes were read than it holds.
bool load_whole_file(const char* name, std::vector<uint8_t>& out);
// The first character of `text` that is not a blank.
const char* skip_blanks(const char* text);
// Cuts the trailing blanks off `text` and returns it.
char* trim_trailing_blanks(char* text);

// Both logs closed (tests).
void close_debug_logs();
