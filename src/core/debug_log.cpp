/*
 * Keeps two log files behind file-local handles, where null means closed, and adds small helpers
 * for timing, whole-file reads and blanks. Only the first log has a writer here: debug_log opens
 * it on demand and also passes each text to the debugger output. The two logs differ in how they
 * open: the first starts empty, the second keeps its contents and appends.
 */
#include "core/debug_log.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>

#include "platform/sys/clock.h"
#include "platform/sys/dialog.h"
#include "platform/sys/paths.h"

#if defined(__x86_64__) || defined(__i386__)
#include <cpuid.h>
#include <x86intrin.h>
#endif

const char* const kDebugLogFile = "DEBUG.LOG";
const char* const kDebugLog2File = "DEBUG2.LOG";

namespace {

std::FILE* debugLog = nullptr;
std::FILE* debugLog2 = nullptr;

std::FILE* open_log(const char* name, const char* mode) {
  return std::fopen(plat::host_path(name).string().c_str(), mode);
}

// Takes the handle by reference to null it: a second close does nothing, and the next debug_log
// opens the file anew, which empties it.
void close_log(std::FILE*& log, const char* farewell) {
  if (log == nullptr) return;
  std::fputs(farewell, log);
  std::fclose(log);
  log = nullptr;
}

void create_empty(const char* name) {
  if (std::FILE* f = open_log(name, "w")) std::fclose(f);
}

}  // namespace

void open_debug_log() {
  if (debugLog != nullptr) std::fclose(debugLog);
  debugLog = open_log(kDebugLogFile, "w");
}

void debug_log(const char* format, ...) {
  if (debugLog == nullptr) open_debug_log();
  va_list args;
  va_start(args, format);
  va_list copy;
  va_copy(copy, args);
  // The first pass only measures, on a copy because vsnprintf uses up its argument list. For
  // "%d\n" with 42 it returns 3; the second pass writes those three characters and puts its
  // terminator on the string's own. A negative result, a format error, leaves the text empty.
  const int n = std::vsnprintf(nullptr, 0, format, copy);
  va_end(copy);
  std::string text(n > 0 ? static_cast<size_t>(n) : 0, '\0');
  if (n > 0) std::vsnprintf(text.data(), text.size() + 1, format, args);
  va_end(args);
  if (debugLog != nullptr) {
    std::fputs(text.c_str(), debugLog);
    // Flushed each time, so the lines written so far survive if the program dies.
    std::fflush(debugLog);
  }
  plat::OutputDebugString(text);
}

void close_debug_log() { close_log(debugLog, "log closed\n"); }
void reset_debug_log() { create_empty(kDebugLogFile); }

void open_debug_log2() {
  if (debugLog2 != nullptr) std::fclose(debugLog2);
  debugLog2 = open_log(kDebugLog2File, "a+");
}
void close_debug_log2() { close_log(debugLog2, "log2 closed\n"); }
void reset_debug_log2() { create_empty(kDebugLog2File); }

void close_debug_logs() {
  close_debug_log();
  close_debug_log2();
}

double perf_seconds() {
  static const double frequency = static_cast<double>(plat::QueryPerformanceFrequency());
  return static_cast<double>(plat::QueryPerformanceCounter()) / frequency;
}

void read_tsc(uint64_t* out) {
#if defined(__x86_64__) || defined(__i386__)
  unsigned a, b, c, d;
  __cpuid(0, a, b, c, d);  // serialises the instructions before the read
  *out = __rdtsc();
#else
  *out = static_cast<uint64_t>(plat::QueryPerformanceCounter());
#endif
}

// An empty file counts as success with `out` empty; a failed open, size query or short read
// returns false, also with `out` empty.
bool load_whole_file(const char* name, std::vector<uint8_t>& out) {
  out.clear();
  std::FILE* f = open_log(name, "rb");
  if (f == nullptr) return false;
  std::fseek(f, 0, SEEK_END);
  const long size = std::ftell(f);
  std::fseek(f, 0, SEEK_SET);
  bool whole = size >= 0;
  if (whole) {
    out.resize(static_cast<size_t>(size));
    whole = std::fread(out.data(), 1, out.size(), f) == out.size();
    if (!whole) out.clear();
  }
  std::fclose(f);
  return whole;
}

const char* skip_blanks(const char* text) {
  while (*text == ' ') ++text;
  return text;
}

// Shortens the text in place, spaces only, not tabs; a text of nothing but spaces becomes empty.
char* trim_trailing_blanks(char* text) {
  size_t n = std::strlen(text);
  while (n > 0 && text[n - 1] == ' ') text[--n] = '\0';
  return text;
}
