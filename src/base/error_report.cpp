/*
 * Builds a caption and a message and either shows them in a message box or sends them to the
 * debugger output. report_error_list strips the debug flag from the kind, derives the caption from
 * the bare kind and the code, and starts the message with the table text for that code, if there
 * is one. The caller's texts follow, each after a line break. Every piece of the message goes
 * through append_limited, so a long report is cut off, not refused.
 */
#include "base/error_report.h"

#include <cstdio>
#include <string>

#include "base/dx_errors.h"
#include "base/globals.h"
#include "base/hooks.h"
#include "platform/sys/dialog.h"

namespace {

// The caption and the text are each kept within a buffer of this size, terminating zero included.
constexpr size_t REPORT_BUFFER_SIZE = 1024;
constexpr uint32_t MB_SETFOREGROUND = 0x10000;

struct WindowsErrorText {
  uint32_t code;
  const char* text;
};

const WindowsErrorText kWindowsErrors[] = {
    {0, "The operation completed successfully."},
    {1, "The function is not valid."},
    {2, "The file was not found."},
    {3, "The path was not found."},
    {4, "The file cannot be opened."},
    {5, "Access was denied."},
    {6, "The handle is not valid."},
    {8, "There is not enough memory for this command."},
    {14, "There is not enough memory to complete this operation."},
    {15, "The drive was not found."},
    {18, "There are no more files."},
    {19, "The media is write protected."},
    {21, "The device is not ready."},
    {31, "A device attached to the system is not functioning."},
    {32, "The file is in use by another process."},
    {39, "The disk is full."},
    {80, "The file already exists."},
    {87, "A parameter is not correct."},
    {110, "The device or file cannot be opened."},
    {112, "There is not enough space on the disk."},
    {122, "The data area passed to the call is too small."},
    {123, "The file name, folder name or volume label is not valid."},
    {183, "The file cannot be created because it already exists."},
    {206, "The file name or extension is too long."},
    {223, "The file size exceeds the limit allowed and cannot be saved."},
    {234, "More data is available."},
    {1117, "The request could not be performed because of an I/O device error."},
    {1400, "The window handle is not valid."},
};

// Stops at 1023 characters, leaving room for the terminating zero; once the message is full,
// further calls add nothing.
void append_limited(std::string& s, const char* text) {
  for (; *text != 0 && s.size() < REPORT_BUFFER_SIZE - 1; ++text) s += *text;
}

std::string caption_for(int32_t kind, uint32_t code) {
  const char* format = nullptr;
  switch (kind) {
    case ERROR_KIND_WINDOWS: format = "Windows Fehler:%ld"; break;
    case ERROR_KIND_OWN: format = "Eigener Fehler:%ld"; break;
    case ERROR_KIND_MCI: format = "MCI Fehler:%ld"; break;
    case ERROR_KIND_DIRECTX: format = "DirectX Fehler:%ld"; break;
    default: return std::string();
  }
  char buffer[64];
  // The code is printed signed: 0x80004005 appears as -2147467259. Without the inner cast, a
  // 64-bit long would show it as a positive number.
  std::snprintf(buffer, sizeof buffer, format, static_cast<long>(static_cast<int32_t>(code)));
  return buffer;
}

std::string first_text_for(int32_t kind, uint32_t code) {
  std::string text;
  if (kind == ERROR_KIND_WINDOWS) {
    append_limited(text, windows_error_text(code));
  } else if (kind == ERROR_KIND_DIRECTX) {
    if (const DxErrorEntry* e = find_dx_error(code)) append_limited(text, e->text);
  }
  return text;
}

}  // namespace

const char* windows_error_text(uint32_t code) {
  for (const WindowsErrorText& e : kWindowsErrors) {
    if (e.code == code) return e.text;
  }
  // An empty string, not null, because append_limited reads the first character without a check.
  return "";
}

int report_error_list(uint32_t code, int32_t kind, const char* text, const char* const* further, int count) {
  bool debugOnly = false;
  // A negative kind can have the flag's bit set as well, so only positive kinds are tested. 0x403
  // becomes 3 (DirectX), and the flag alone becomes 0 (Windows).
  if (kind > 0 && (kind & ERROR_DEBUG_ONLY) != 0) {
    debugOnly = true;
    kind &= ~ERROR_DEBUG_ONLY;
  }
  const std::string caption = caption_for(kind, code);
  std::string message = first_text_for(kind, code);
  // An empty text still adds its line break after a table text, but an entirely empty message
  // stays empty. With no table text, the message begins with the line break.
  if (text != nullptr && (!message.empty() || *text != 0)) {
    append_limited(message, "\n");
    append_limited(message, text);
  }
  for (int i = 0; further != nullptr && i < count && i < MAX_FURTHER_TEXTS; ++i) {
    if (further[i] == nullptr) break;
    append_limited(message, "\n");
    append_limited(message, further[i]);
  }
  if (debugOnly) {
    plat::OutputDebugString(message);
    plat::OutputDebugString(caption);
    return 0;
  }
  // The desktop must be showing before the box opens, since MessageBox returns only after the user
  // has answered.
  if (fullScreen != 0) baseHooks.showDesktop();
  return plat::MessageBox(message, caption, plat::MB_OK | plat::MB_TOPMOST | MB_SETFOREGROUND);
}
