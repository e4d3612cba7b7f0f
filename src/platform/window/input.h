// Input: the snapshot that the main thread's pump keeps (cursor, buttons, the asynchronous state of
// every virtual key), readable from any thread; the cursor, its visibility and the mouse capture;
// and the entry points through which platform events or an input source become window messages.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/window/window.h"

namespace plat {

// Virtual-key codes.
enum : int {
  VK_LBUTTON = 0x01,
  VK_RBUTTON = 0x02,
  VK_MBUTTON = 0x04,
  VK_BACK = 0x08,
  VK_TAB = 0x09,
  VK_RETURN = 0x0D,
  VK_SHIFT = 0x10,
  VK_CONTROL = 0x11,
  VK_MENU = 0x12,
  VK_PAUSE = 0x13,
  VK_CAPITAL = 0x14,
  VK_ESCAPE = 0x1B,
  VK_SPACE = 0x20,
  VK_PRIOR = 0x21,
  VK_NEXT = 0x22,
  VK_END = 0x23,
  VK_HOME = 0x24,
  VK_LEFT = 0x25,
  VK_UP = 0x26,
  VK_RIGHT = 0x27,
  VK_DOWN = 0x28,
  VK_SNAPSHOT = 0x2C,
  VK_INSERT = 0x2D,
  VK_DELETE = 0x2E,
  VK_NUMPAD0 = 0x60,
  VK_MULTIPLY = 0x6A,
  VK_ADD = 0x6B,
  VK_SEPARATOR = 0x6C,
  VK_SUBTRACT = 0x6D,
  VK_DECIMAL = 0x6E,
  VK_DIVIDE = 0x6F,
  VK_F1 = 0x70,
  VK_F12 = 0x7B,
  VK_OEM_1 = 0xBA,  // ;:
  VK_OEM_PLUS = 0xBB,
  VK_OEM_COMMA = 0xBC,
  VK_OEM_MINUS = 0xBD,
  VK_OEM_PERIOD = 0xBE,
  VK_OEM_2 = 0xBF,    // /?
  VK_OEM_3 = 0xC0,    // `~
  VK_OEM_4 = 0xDB,    // [{
  VK_OEM_5 = 0xDC,    // backslash
  VK_OEM_6 = 0xDD,    // ]}
  VK_OEM_7 = 0xDE,    // '"
  VK_OEM_102 = 0xE2,  // the extra key beside the left Shift
};

// ---- Reading the snapshot (any thread) ----
bool GetCursorPos(POINT* p);  // screen coordinates
// 0x8000 while down (buttons included). A mouse button pressed and let go before any call read it
// reads as down once: a quick click on a busy game is not lost.
int16_t GetAsyncKeyState(int vk);
int16_t GetKeyState(int vk);
// Where the cursor stood (screen coordinates) when the mouse button (VK_LBUTTON, VK_RBUTTON) last
// went down or up: a poller that reads a click late places it there, not where the cursor is now.
POINT button_change_position(int vk);
uint32_t mouse_button_flags();  // MK_LBUTTON | MK_RBUTTON
bool app_active();

// ---- Waiting for input (any thread) ----
// Counts the window messages the procedures have handled: every input event becomes one, and what
// a procedure made of it (a key, a command) is in place once the count has moved.
uint64_t input_serial();
// Waits until input_serial() is past `seen`, at most `ms` milliseconds: a poller's wait for its
// next tick that input ends early. On a fake clock the wait is the clock's Sleep (it moves on by
// `ms` at once).
void wait_for_input(uint64_t seen, uint32_t ms);

// ---- Cursor and capture (any thread; SDL work is done by the main thread) ----
// Moves the virtual cursor (screen coordinates). No message follows, so a caller that puts the
// cursor back to the centre reads the movement since as the next position.
bool SetCursorPos(int x, int y);
// Display counter as on Windows: the cursor shows while it is 0 or more. Returns the new count.
int ShowCursor(bool show);
// Captures the mouse for the window / releases it. While the full screen's window is captured with
// a hidden cursor the real back end reads relative motion, so the virtual cursor keeps moving at the
// screen's edges; a framed window follows the system pointer's absolute position.
HWND SetCapture(HWND hwnd);
bool ReleaseCapture();
HWND GetCapture();
void SetFocus(HWND hwnd);

// ---- Input entry points (the pump's and the input source's) ----
// Each updates the snapshot and posts the message(s) to the main window, as the platform would.
void input_key(int vk, bool down);              // WM_KEYDOWN/UP, or WM_SYSKEY* while Alt is held
void input_char(uint8_t ch);                    // WM_CHAR with a code page 1252 character
void input_text_utf8(const char* utf8);         // WM_CHAR per character of code page 1252 (32..255)
void input_mouse_to(int clientX, int clientY);  // absolute client position
void input_mouse_by(int dx, int dy);            // relative motion
void input_button(int button, bool down);       // 0 left, 1 right
void input_activate(bool active);               // WM_ACTIVATEAPP
void input_close();                             // WM_CLOSE
void input_syscommand(uint32_t command);        // WM_SYSCOMMAND

// One input event as the entry points above take it.
struct ScriptEvent {
  enum Kind { Key, Char, MouseTo, MouseBy, Button, Activate, Close, SysCommand } kind;
  int a = 0;  // vk, character, x / dx, button, active flag, command
  int b = 0;  // down flag, y / dy
};
// A source of input beside the platform's own (tests script one: platform/testing/scripted_input.h).
// Each pump of the main thread takes its pending events and feeds them to the entry points, in order.
class InputSource {
 public:
  virtual ~InputSource() = default;
  virtual std::vector<ScriptEvent> TakeEvents() = 0;
};
// Null: none. The source must outlive its use.
void set_input_source(InputSource* source);

// The virtual-key code of an SDL key (keycode and scancode as SDL gives them); 0 when unmapped.
int vk_from_sdl(int32_t sdlKeycode, int32_t sdlScancode);

}  // namespace plat
