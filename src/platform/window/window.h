// The main window and the message queues. One main window (pop-up at (0, 0) of screen size, or
// framed at a given client size) owned by the thread that creates it, the main thread; only that
// thread touches SDL. Every thread that receives messages has a queue of its own: messages are
// posted from any thread, peeked, taken with a blocking get and dispatched to the window's current
// procedure, which only the main thread replaces. On the main thread the queue calls also pump the
// platform's events and those of an input source (platform/window/input.h), carry out requests made
// by other threads (show, minimise, capture, cursor) and present the latest frame. Windows open on
// the back end in use (platform/window/window_backend.h): an SDL2 window, or memory only headless.
#pragma once

#include <cstdint>
#include <string>

namespace plat {

struct Window;
using HWND = Window*;
using WPARAM = uintptr_t;
using LPARAM = intptr_t;
using LRESULT = intptr_t;
using WndProc = LRESULT (*)(HWND, uint32_t message, WPARAM, LPARAM);

struct POINT {
  int32_t x = 0;
  int32_t y = 0;
};
struct RECT {
  int32_t left = 0;
  int32_t top = 0;
  int32_t right = 0;
  int32_t bottom = 0;
};

struct MSG {
  HWND hwnd = nullptr;     // null for a message to the thread
  uint32_t message = 0;
  WPARAM wParam = 0;
  LPARAM lParam = 0;
  uint32_t time = 0;       // GetTickCount when posted
  POINT pt;                // cursor (screen) when posted
};

// Messages.
enum : uint32_t {
  WM_NULL = 0x0000,
  WM_DESTROY = 0x0002,
  WM_CLOSE = 0x0010,
  WM_QUIT = 0x0012,
  WM_ACTIVATEAPP = 0x001C,
  WM_SETCURSOR = 0x0020,
  WM_KEYDOWN = 0x0100,
  WM_KEYUP = 0x0101,
  WM_CHAR = 0x0102,
  WM_SYSKEYDOWN = 0x0104,
  WM_SYSKEYUP = 0x0105,
  WM_COMMAND = 0x0111,
  WM_SYSCOMMAND = 0x0112,
  WM_MOUSEMOVE = 0x0200,
  WM_LBUTTONDOWN = 0x0201,
  WM_LBUTTONUP = 0x0202,
  WM_RBUTTONDOWN = 0x0204,
  WM_RBUTTONUP = 0x0205,
  WM_USER = 0x0400,
};
// System commands (WM_SYSCOMMAND's first parameter; the low four bits are the system's own).
enum : uint32_t {
  SC_MINIMIZE = 0xF020,
  SC_MAXIMIZE = 0xF030,
  SC_NEXTWINDOW = 0xF040,
  SC_PREVWINDOW = 0xF050,
  SC_RESTORE = 0xF120,
  SC_TASKLIST = 0xF130,
  SC_SCREENSAVE = 0xF140,
  SC_MONITORPOWER = 0xF170,
};
// Key and button flags of the mouse messages' first parameter.
enum : uint32_t { MK_LBUTTON = 0x1, MK_RBUTTON = 0x2, MK_SHIFT = 0x4, MK_CONTROL = 0x8 };
// Show commands.
enum : int { SW_HIDE = 0, SW_SHOWNORMAL = 1, SW_SHOW = 5, SW_MINIMIZE = 6, SW_RESTORE = 9 };
enum : uint32_t { PM_NOREMOVE = 0, PM_REMOVE = 1 };

inline LPARAM MAKELPARAM(int lo, int hi) {
  return static_cast<LPARAM>(static_cast<uint32_t>((static_cast<uint32_t>(hi) & 0xFFFF) << 16 |
                                                   (static_cast<uint32_t>(lo) & 0xFFFF)));
}
inline int GET_X_LPARAM(LPARAM l) { return static_cast<int16_t>(static_cast<uint32_t>(l) & 0xFFFF); }
inline int GET_Y_LPARAM(LPARAM l) { return static_cast<int16_t>((static_cast<uint32_t>(l) >> 16) & 0xFFFF); }

// ---- The main window ----

struct WindowDesc {
  std::string title;
  WndProc proc = nullptr;
  bool popup = true;        // pop-up at (0, 0) of the screen's size; else framed, centred
  int width = 0;            // client size of a framed window (a pop-up takes the screen's size)
  int height = 0;
};

// Creates the window on the calling thread, which becomes the main thread. Null on failure
// (SDL could not open a window). The window starts hidden; ShowWindow shows it.
HWND create_main_window(const WindowDesc& desc);
// Whether windows show on a screen: false on the headless back end, where they live in memory only.
bool windows_on_screen();
HWND main_window();
bool is_window(HWND hwnd);                 // false after DestroyWindow
bool on_main_thread();
uint32_t window_thread_id(HWND hwnd);

// DestroyWindow: on the main thread, calls the procedure with WM_DESTROY and closes the platform
// window. From another thread the destruction is carried out by the main thread's next pump.
bool DestroyWindow(HWND hwnd);
// ShowWindow with SW_* (any thread; carried out on the main thread). Returns whether it was visible.
bool ShowWindow(HWND hwnd, int command);
bool IsIconic(HWND hwnd);
bool IsWindowVisible(HWND hwnd);
void SetWindowText(HWND hwnd, const std::string& title);   // code page 1252
std::string GetWindowText(HWND hwnd);

// Pop-up at (0, 0) of the screen's size, or framed with the given client size, centred on the screen.
// The client size is what frames are presented at (scaled to the platform window).
void set_window_style(HWND hwnd, bool popup, int clientWidth, int clientHeight);
bool window_is_popup(HWND hwnd);

// The window procedure; only the main thread replaces it. Returns the previous one.
WndProc set_window_proc(HWND hwnd, WndProc proc);
WndProc get_window_proc(HWND hwnd);
LRESULT DefWindowProc(HWND hwnd, uint32_t message, WPARAM wParam, LPARAM lParam);

// Geometry in the coordinates of the virtual screen (GetSystemMetrics' screen size).
bool GetClientRect(HWND hwnd, RECT* rect);     // (0, 0, client width, client height)
bool ClientToScreen(HWND hwnd, POINT* p);
bool ScreenToClient(HWND hwnd, POINT* p);
enum : int { SM_CXSCREEN = 0, SM_CYSCREEN = 1 };
int GetSystemMetrics(int index);
// The virtual screen's size: a display mode's size once set, else the desktop's on the real back end,
// else 1024 x 768. (0, 0) returns to the desktop's size.
void set_screen_size(int width, int height);

// ---- Messages ----

// Posts to the queue of the thread that owns the window; false for a destroyed window.
bool PostMessage(HWND hwnd, uint32_t message, WPARAM wParam, LPARAM lParam);
// Posts a message without window to a thread's queue (made at once when the thread has none yet,
// so a message posted before the thread first looks is not lost).
bool PostThreadMessage(uint32_t threadId, uint32_t message, WPARAM wParam, LPARAM lParam);
// Ends the calling thread's loop: its GetMessage returns 0 once the messages before are taken.
void PostQuitMessage(int exitCode);
// Looks for a message of the calling thread's queue (hwnd null: any; min = max = 0: any message).
bool PeekMessage(MSG* msg, HWND hwnd, uint32_t filterMin, uint32_t filterMax, uint32_t removeFlags);
// Waits for a message; returns 0 for WM_QUIT, else 1.
int GetMessage(MSG* msg, HWND hwnd, uint32_t filterMin, uint32_t filterMax);
// Waits until the calling thread's queue holds a message.
void WaitMessage();
// Characters arrive as WM_CHAR from the platform already; this only reports key messages.
bool TranslateMessage(const MSG* msg);
// Calls the message's window's current procedure; 0 for a thread message.
LRESULT DispatchMessage(const MSG* msg);
// Calls the procedure directly on the calling thread (the main thread, for its own window).
LRESULT SendMessage(HWND hwnd, uint32_t message, WPARAM wParam, LPARAM lParam);

// Runs fn on the main thread at its next pump (at once when called there).
void run_on_main_thread(void (*fn)(void*), void* arg);
// Pumps platform events and pending requests now (main thread only; PeekMessage does it too).
void pump_events();
// Wakes the main thread's wait (a new frame, a request).
void wake_main_thread();

// The window layer back at its start values: the main window closed (when still open), every
// window and queue forgotten, the back ends' video shut down, the input snapshot, the presented
// frame and the input source's pending events cleared. The back end in use stays.
void reset_window_state();

}  // namespace plat
