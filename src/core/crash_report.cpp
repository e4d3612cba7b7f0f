/*
 * Writes one report of a crash to a file and into a fixed text buffer, then shows the buffer in a
 * message box. write_crash_report runs the whole sequence and sends its text through
 * write_crash_line, which formats once and feeds both targets, so the box and the file agree
 * except for one leading newline. The game is saved after the lines are written, and the box comes
 * last, once the file is closed. crashReportText and crashCount are global and carry over from
 * call to call.
 */
#include "core/crash_report.h"

#include <dlfcn.h>

#include <cstdarg>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <string>

#include "base/globals.h"
#include "base/shared_flags.h"
#include "core/hooks.h"
#include "data/join_path.h"
#include "platform/sys/dialog.h"
#include "platform/sys/paths.h"
#include "platform/window/window.h"

const char* const kCrashReportFile = "c:\\GH2_ERR.TXT";
// Must stay zero-terminated: write_crash_line finds the place to append with strlen.
char crashReportText[kCrashTextSize];
int crashCount = 0;

namespace {

constexpr size_t kLineSize = 1024;

struct ExceptionName {
  uint32_t code;
  const char* text;
};
constexpr ExceptionName kExceptionNames[] = {
    {0x40010005, "a Control-C"},
    {0x40010008, "a Control-Break"},
    {0x80000002, "a Datatype Misalignment"},
    {0x80000003, "a Breakpoint"},
    {0xC0000005, "an Access Violation"},
    {0xC0000006, "an In Page Error"},
    {0xC0000017, "a No Memory"},
    {0xC000001D, "an Illegal Instruction"},
    {0xC0000025, "a Noncontinuable Exception"},
    {0xC0000026, "an Invalid Disposition"},
    {0xC000008C, "a Array Bounds Exceeded"},
    {0xC000008D, "a Float Denormal Operand"},
    {0xC000008E, "a Float Divide by Zero"},
    {0xC000008F, "a Float Inexact Result"},
    {0xC0000090, "a Float Invalid Operation"},
    {0xC0000091, "a Float Overflow"},
    {0xC0000092, "a Float Stack Check"},
    {0xC0000093, "a Float Underflow"},
    {0xC0000094, "an Integer Divide by Zero"},
    {0xC0000095, "an Integer Overflow"},
    {0xC0000096, "a Privileged Instruction"},
    {0xC00000FD, "a Stack Overflow"},
    {0xC0000142, "a DLL Initialization Failed"},
    {0xE06D7363, "a C++ Exception"},
};
constexpr uint32_t kAccessViolation = 0xC0000005;

// Opens the report file for reading and writing, created when missing, positioned at its end.
std::FILE* open_report_file() {
  const std::filesystem::path path = plat::host_path(kCrashReportFile);
  std::error_code ec;
  std::filesystem::create_directories(path.parent_path(), ec);  // the drive's folder
  const std::string host = path.string();
  // "r+b" keeps the earlier reports but fails on a missing file; "w+b" would empty an existing
  // one, so it is tried second.
  std::FILE* f = std::fopen(host.c_str(), "r+b");
  if (f == nullptr) f = std::fopen(host.c_str(), "w+b");
  if (f != nullptr) std::fseek(f, 0, SEEK_END);
  return f;
}

// Path of the loaded program or library that holds the address, looked up with dladdr; empty for
// address 0 or one that lies in no loaded module.
std::string module_of(uintptr_t address) {
  Dl_info info{};
  if (address == 0 || dladdr(reinterpret_cast<void*>(address), &info) == 0 || info.dli_fname == nullptr) return {};
  return info.dli_fname;
}

}  // namespace

const char* exception_text(uint32_t code) {
  for (const ExceptionName& e : kExceptionNames) {
    if (e.code == code) return e.text;
  }
  return "Unknown exception type";
}

const char* crash_thread_name(int slot) {
  if (slot < 0 || slot >= 6) return "???";
  return threadSlotNames[slot];
}

void write_crash_line(std::FILE* file, const char* format, ...) {
  char line[kLineSize];
  va_list args;
  va_start(args, format);
  std::vsnprintf(line, sizeof line, format, args);
  va_end(args);
  if (file != nullptr) std::fputs(line, file);
  // At most kCrashTextSize - 1 characters are ever used, so the size left is at least 1. With 9990
  // used, 10 are left: nine characters and the terminator, and the rest of the line is cut.
  const size_t used = std::strlen(crashReportText);
  std::snprintf(crashReportText + used, kCrashTextSize - used, "%s", line);
}

int write_crash_report(const CrashException& info, const char* crashText, int slot, bool directDrawValid,
                       plat::HWND mainWindow) {
  crashReportText[0] = '\0';
  // Counted before any work, so a call made while the first is still running, from within the save
  // for instance, already returns here.
  if (++crashCount > 1) return 0;
  std::FILE* file = open_report_file();
  if (file != nullptr) std::fputs("\n", file);

  const std::string frame = "/" + std::string(96, '*') + "/\n";
  // Both stay empty when the local time can't be had; the line is then written without them.
  char date[16] = "";
  char time[16] = "";
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  if (localtime_r(&now, &local) != nullptr) {
    std::strftime(date, sizeof date, "%m/%d/%y", &local);
    std::strftime(time, sizeof time, "%H:%M:%S", &local);
  }
  write_crash_line(file, "\n\n%s", frame.c_str());
  write_crash_line(file, "%s  %s\n", date, time);
  write_crash_line(file, "%s\n", frame.c_str());
  write_crash_line(file, "Crash:%s  Stack:%d  %s\n", crashText != nullptr ? crashText : "", slot,
                   crash_thread_name(slot));
  write_crash_line(file, "Modul:%s\n", plat::program_path().c_str());
  // The line above names the program itself; this second one names the module the faulting
  // instruction lies in, and is left out when none is found.
  const std::string faulting = module_of(info.address);
  if (!faulting.empty()) write_crash_line(file, "Modul:%s\n", faulting.c_str());
  write_crash_line(file, "Exceptio:%s\n", exception_text(info.code));
  // Both parameters are read below, so fewer than two skip the line.
  if (info.code == kAccessViolation && info.paramCount >= 2) {
    write_crash_line(file, "%s location %08x caused an access violation.\r\n",
                     info.params[0] != 0 ? "Write to" : "Read from", static_cast<uint32_t>(info.params[1]));
  }
  coreHooks.saveGame(join_path(saveDir, "Crash.ghs"), 0);
  // In full screen the GDI surface comes to the front and the main window is hidden before the box
  // opens, so that neither covers it.
  if (fullScreen != 0 && directDrawValid) coreHooks.showGdiSurface();
  if (mainWindow != nullptr) plat::ShowWindow(mainWindow, plat::SW_HIDE);
  if (file != nullptr) std::fclose(file);
  plat::MessageBox(crashReportText, "Fehler Grimhold 2", plat::MB_OK | plat::MB_ICONERROR | plat::MB_TOPMOST);
  return 0;
}

void reset_crash_report() {
  crashReportText[0] = '\0';
  crashCount = 0;
}
