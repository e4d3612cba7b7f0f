// Message boxes and the debugger output. Strings are code page 1252, as the game keeps them.
// Real back end: an SDL message box (standard error where that fails); debugger output goes to
// standard error when GH2_DEBUG is set. Test back end: recorders with scripted answers.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace plat {

enum : uint32_t {
  MB_OK = 0x0,
  MB_OKCANCEL = 0x1,
  MB_YESNOCANCEL = 0x3,
  MB_YESNO = 0x4,
  MB_ICONERROR = 0x10,
  MB_ICONQUESTION = 0x20,
  MB_ICONWARNING = 0x30,
  MB_ICONINFORMATION = 0x40,
  MB_SYSTEMMODAL = 0x1000,
  MB_TOPMOST = 0x40000,
};
enum : int { IDOK = 1, IDCANCEL = 2, IDYES = 6, IDNO = 7 };

int MessageBox(const std::string& text, const std::string& caption, uint32_t flags);
void OutputDebugString(const std::string& text);

// The recorders. While recording, MessageBox shows nothing, records the call and returns the next
// scripted answer (IDOK, or IDYES for a yes/no box, when none is left); OutputDebugString records.
struct MessageBoxCall {
  std::string text;
  std::string caption;
  uint32_t flags = 0;
};
void dialog_record(bool on);
bool dialog_recording();
void dialog_script_answers(std::vector<int> answers);
std::vector<MessageBoxCall> dialog_message_boxes();
std::vector<std::string> dialog_debug_output();
void dialog_clear();

// Code page 1252 to UTF-8 and back (characters outside the code page become '?').
std::string cp1252_to_utf8(std::string_view s);
std::string utf8_to_cp1252(std::string_view s);

}  // namespace plat
