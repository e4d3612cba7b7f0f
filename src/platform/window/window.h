// The main window and the message queues. One main window (pop-up at (0, 0), the full screen, or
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
#include <string_view>
#include <vector>

#include "platform/window/window_types.h"

namespace plat {

// ---- The main window ----

// Creates the window on the calling thread, which becomes the main thread. Null on failure
// (SDL could not open a window). The window starts hidden; ShowWindow shows it.
HWND create_main_window(const WindowDesc& desc);
// Whether windows show on a screen: false on the headless back end, where they live in memory only.
bool windows_on_screen();
HWND main_window();
bool is_window(HWND hwnd);  // false after DestroyWindow
bool on_main_thread();
uint32_t window_thread_id(HWND hwnd);

// DestroyWindow: on the main thread, calls the procedure with WM_DESTROY and closes the platform
// window. From another thread the destruction is carried out by the main thread's next pump.
bool DestroyWindow(HWND hwnd);
// ShowWindow with SW_* (any thread; carried out on the main thread). Returns whether it was visible.
bool ShowWindow(HWND hwnd, int command);
bool IsIconic(HWND hwnd);
bool IsWindowVisible(HWND hwnd);
void SetWindowText(HWND hwnd, const std::string& title);  // code page 1252
std::string GetWindowText(HWND hwnd);
// The window's icon (its small and large icon) from the built-in resource of type "ICON" and that
// name: an uncompressed 24- or 32-bit BMP picture of at most 256 x 256 pixels. False when there is
// no such resource or it is no such picture; the window then keeps the icon it had.
bool set_window_icon(HWND hwnd, std::string_view resourceName);
// The icon that the window shows: 0xAARRGGBB pixels, top row first, and its size; false for none.
bool get_window_icon(HWND hwnd, std::vector<uint32_t>* pixels, int* width, int* height);

// Pop-up at (0, 0) of the given size (the screen's when a size is 0): the full screen of a display
// mode; or framed with the given client size, centred on the screen. The client size is what
// frames are presented at (scaled to the platform window; the real back end shows a pop-up on the
// whole desktop, the frames scaled to it with their proportions kept).
void set_window_style(HWND hwnd, bool popup, int clientWidth, int clientHeight);
bool window_is_popup(HWND hwnd);

// The window procedure; only the main thread replaces it. Returns the previous one.
WndProc set_window_proc(HWND hwnd, WndProc proc);
WndProc get_window_proc(HWND hwnd);
LRESULT DefWindowProc(HWND hwnd, uint32_t message, WPARAM wParam, LPARAM lParam);

// Geometry in the coordinates of the virtual screen (GetSystemMetrics' screen size).
bool GetClientRect(HWND hwnd, RECT* rect);  // (0, 0, client width, client height)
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

}  // namespace plat
