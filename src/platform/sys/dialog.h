// Message boxes and the debugger output. Strings are code page 1252, as the game keeps them.
// Both calls go to the dialog back end in use, picked once at start-up: the headless one (the
// start value) writes a box's caption and text to standard error and gives the box's default
// answer; the real one, an SDL message box, lives with the window layer
// (platform/window/sdl_message_box.h). Debugger output goes to standard error when GH2_DEBUG is
// set. Tests install a recorder with scripted answers (platform/testing/dialog_recorder.h).
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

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

// The answer of a box that nobody answered: IDYES for a yes/no box, else IDOK.
int default_answer(uint32_t flags);
// The answer of a box closed without a button: IDNO for a yes/no box, IDCANCEL for another box of
// more than one button, else IDOK.
int closed_answer(uint32_t flags);

// The program is closing (any thread): every open box returns as if closed without a button, and
// every later box is answered so at once without being shown.
void cancel_message_boxes();
bool message_boxes_cancelled();
// Boxes are shown again (tests).
void reset_message_box_cancel();

// For back ends whose boxes block their caller: waits until `answered` holds or the boxes are
// cancelled; true when answered. Whoever makes `answered` hold calls notify_box_answered after.
bool wait_for_box(const std::function<bool()>& answered);
void notify_box_answered();

class DialogBackend {
 public:
  virtual ~DialogBackend() = default;
  virtual int MessageBox(const std::string& text, const std::string& caption, uint32_t flags) = 0;
  virtual void OutputDebugString(const std::string& text) = 0;
};

// The headless back end.
DialogBackend& stderr_dialog_backend();
// The back end in use (any thread); the one installed must outlive its use.
DialogBackend& dialog_backend();
void set_dialog_backend(DialogBackend& backend);

// Code page 1252 to UTF-8 and back (characters outside the code page become '?').
std::string cp1252_to_utf8(std::string_view s);
std::string utf8_to_cp1252(std::string_view s);

}  // namespace plat
