#include "platform/window/input.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>

#include "platform/sys/clock.h"
#include "platform/sys/dialog.h"
#include "platform/window/window.h"
#include "platform/window/window_internal.h"

namespace plat {
namespace {

std::atomic<int> g_cursorX{0}, g_cursorY{0};  // virtual cursor, screen coordinates
std::atomic<uint32_t> g_buttons{0};           // MK_LBUTTON | MK_RBUTTON
// Buttons pressed since their state was last read: a click let go before anyone read the button
// (the game busy with a frame) still reads as down once, so it is not lost.
std::atomic<uint32_t> g_unreadPresses{0};
// Where the virtual cursor stood when each button last went down or up: a click read late is
// still placed where it was made.
std::atomic<int> g_changeX[2], g_changeY[2];
std::atomic<uint8_t> g_keys[256];
// Whether each held key went down as a system key, so its release is the matching message.
std::atomic<uint8_t> g_sysKeys[256];
std::atomic<bool> g_active{true};
std::atomic<int> g_showCount{0};
std::atomic<HWND> g_capture{nullptr};
std::atomic<bool> g_warpPending{false};

std::atomic<InputSource*> g_source{nullptr};

std::mutex g_serialMutex;
std::condition_variable g_serialChanged;
uint64_t g_serial = 0;  // guarded by g_serialMutex

bool key_down(int vk) { return vk >= 0 && vk < 256 && g_keys[vk].load() != 0; }

uint32_t mk_flags() {
  uint32_t f = g_buttons.load();
  if (key_down(VK_SHIFT)) f |= MK_SHIFT;
  if (key_down(VK_CONTROL)) f |= MK_CONTROL;
  return f;
}

void clamp_to_screen(int& x, int& y) {
  x = std::clamp(x, 0, GetSystemMetrics(SM_CXSCREEN) - 1);
  y = std::clamp(y, 0, GetSystemMetrics(SM_CYSCREEN) - 1);
}

void post_mouse(uint32_t message) {
  int ox, oy, w, h;
  detail::client_geometry(ox, oy, w, h);
  detail::post_to_main(message, mk_flags(), MAKELPARAM(g_cursorX.load() - ox, g_cursorY.load() - oy));
}

void move_cursor_to_screen(int x, int y) {
  clamp_to_screen(x, y);
  bool changed = x != g_cursorX.load() || y != g_cursorY.load();
  g_cursorX = x;
  g_cursorY = y;
  if (changed) post_mouse(WM_MOUSEMOVE);
}

// Windows turns these keys into characters too.
int control_char_of(int vk) {
  switch (vk) {
    case VK_RETURN: return 13;
    case VK_ESCAPE: return 27;
    case VK_BACK: return 8;
    case VK_TAB: return 9;
    default: return 0;
  }
}

void apply(const ScriptEvent& e) {
  switch (e.kind) {
    case ScriptEvent::Key: input_key(e.a, e.b != 0); break;
    case ScriptEvent::Char: input_char(static_cast<uint8_t>(e.a)); break;
    case ScriptEvent::MouseTo: input_mouse_to(e.a, e.b); break;
    case ScriptEvent::MouseBy: input_mouse_by(e.a, e.b); break;
    case ScriptEvent::Button: input_button(e.a, e.b != 0); break;
    case ScriptEvent::Activate: input_activate(e.a != 0); break;
    case ScriptEvent::Close: input_close(); break;
    case ScriptEvent::SysCommand: input_syscommand(static_cast<uint32_t>(e.a)); break;
  }
}

}  // namespace

bool GetCursorPos(POINT* p) {
  if (!p) return false;
  p->x = g_cursorX.load();
  p->y = g_cursorY.load();
  return true;
}

int16_t GetAsyncKeyState(int vk) {
  bool down = false;
  if (vk == VK_LBUTTON || vk == VK_RBUTTON) {
    const uint32_t bit = vk == VK_LBUTTON ? MK_LBUTTON : MK_RBUTTON;
    down = ((g_unreadPresses.fetch_and(~bit) | g_buttons.load()) & bit) != 0;
  } else {
    down = key_down(vk);
  }
  return down ? static_cast<int16_t>(0x8000) : 0;
}

int16_t GetKeyState(int vk) { return GetAsyncKeyState(vk); }

POINT button_change_position(int vk) {
  const int b = vk == VK_RBUTTON ? 1 : 0;
  return POINT{g_changeX[b].load(), g_changeY[b].load()};
}
uint32_t mouse_button_flags() { return g_buttons.load(); }
bool app_active() { return g_active.load(); }

uint64_t input_serial() {
  std::lock_guard<std::mutex> lock(g_serialMutex);
  return g_serial;
}

void wait_for_input(uint64_t seen, uint32_t ms) {
  if (&clock() != &real_clock()) {
    Sleep(ms);
    return;
  }
  std::unique_lock<std::mutex> lock(g_serialMutex);
  g_serialChanged.wait_for(lock, std::chrono::milliseconds(ms), [seen] { return g_serial != seen; });
}

namespace detail {
void note_message_handled() {
  {
    std::lock_guard<std::mutex> lock(g_serialMutex);
    ++g_serial;
  }
  g_serialChanged.notify_all();
}
}  // namespace detail

bool SetCursorPos(int x, int y) {
  clamp_to_screen(x, y);
  g_cursorX = x;
  g_cursorY = y;
  g_warpPending = true;
  wake_main_thread();  // its next pump moves the platform's pointer
  return true;
}

int ShowCursor(bool show) {
  int n = show ? g_showCount.fetch_add(1) + 1 : g_showCount.fetch_sub(1) - 1;
  detail::run_on_main(detail::apply_input);
  return n;
}

HWND SetCapture(HWND hwnd) {
  HWND old = g_capture.exchange(hwnd);
  detail::run_on_main(detail::apply_input);
  return old;
}

bool ReleaseCapture() {
  g_capture = nullptr;
  detail::run_on_main(detail::apply_input);
  return true;
}

HWND GetCapture() { return g_capture.load(); }
void SetFocus(HWND) {}

void input_key(int vk, bool down) {
  if (vk <= 0 || vk > 255) return;
  // Alt makes system keys, except together with Ctrl (the AltGr combination), which gives plain key messages.
  // A release matches its press, so Alt let go after Ctrl still reaches whoever saw it go down.
  bool alt = down ? (key_down(VK_MENU) || vk == VK_MENU) && !(key_down(VK_CONTROL) || vk == VK_CONTROL)
                  : g_sysKeys[vk].load() != 0;
  bool repeat = down && key_down(vk);
  g_keys[vk] = down ? 1 : 0;
  g_sysKeys[vk] = down && alt ? 1 : 0;
  // lParam as Windows builds it: repeat count 1, previous state in bit 30, transition in bit 31.
  uint32_t lp = 1u | (repeat || !down ? 1u << 30 : 0u) | (down ? 0u : 1u << 31);
  uint32_t msg = alt ? (down ? WM_SYSKEYDOWN : WM_SYSKEYUP) : (down ? WM_KEYDOWN : WM_KEYUP);
  detail::post_to_main(msg, static_cast<WPARAM>(vk), static_cast<LPARAM>(lp));
  int ch = down && !alt ? control_char_of(vk) : 0;
  if (ch) detail::post_to_main(WM_CHAR, static_cast<WPARAM>(ch), 1);
}

void input_char(uint8_t ch) { detail::post_to_main(WM_CHAR, ch, 1); }

void input_text_utf8(const char* utf8) {
  if (!utf8) return;
  for (unsigned char c : utf8_to_cp1252(utf8))
    if (c >= 32) input_char(c);
}

void input_mouse_to(int clientX, int clientY) {
  int ox, oy, w, h;
  detail::client_geometry(ox, oy, w, h);
  if (w > 0) clientX = std::clamp(clientX, 0, w - 1);
  if (h > 0) clientY = std::clamp(clientY, 0, h - 1);
  move_cursor_to_screen(clientX + ox, clientY + oy);
}

void input_mouse_by(int dx, int dy) { move_cursor_to_screen(g_cursorX.load() + dx, g_cursorY.load() + dy); }

void input_button(int button, bool down) {
  uint32_t bit = button == 0 ? MK_LBUTTON : MK_RBUTTON;
  g_changeX[button != 0].store(g_cursorX.load());
  g_changeY[button != 0].store(g_cursorY.load());
  if (down) {
    g_buttons.fetch_or(bit);
    g_unreadPresses.fetch_or(bit);
  } else {
    g_buttons.fetch_and(~bit);
  }
  if (button == 0)
    post_mouse(down ? WM_LBUTTONDOWN : WM_LBUTTONUP);
  else
    post_mouse(down ? WM_RBUTTONDOWN : WM_RBUTTONUP);
}

void input_activate(bool active) {
  g_active = active;
  if (!active) {  // keys and buttons held while the focus leaves would otherwise stay down
    for (auto& k : g_keys) k = 0;
    for (auto& k : g_sysKeys) k = 0;
    g_buttons = 0;
    g_unreadPresses = 0;
  }
  detail::post_to_main(WM_ACTIVATEAPP, active ? 1 : 0, 0);
}

void input_close() { detail::post_to_main(WM_CLOSE, 0, 0); }
void input_syscommand(uint32_t command) { detail::post_to_main(WM_SYSCOMMAND, command, 0); }

void set_input_source(InputSource* source) { g_source.store(source); }

namespace detail {

// Relative motion only for the full screen: in a window the virtual cursor follows the system
// pointer's absolute position, however it is moved (a mouse, a tablet, a remote desktop).
bool input_relative_mode() {
  return g_capture.load() != nullptr && g_showCount.load() < 0 && g_active.load() && window_is_popup(main_window());
}
bool input_cursor_shown() { return g_showCount.load() >= 0; }

bool input_take_warp(int& screenX, int& screenY) {
  if (!g_warpPending.exchange(false)) return false;
  screenX = g_cursorX.load();
  screenY = g_cursorY.load();
  return true;
}

void input_take_source_events() {
  InputSource* source = g_source.load();
  if (!source) return;
  for (const ScriptEvent& e : source->TakeEvents()) apply(e);
}

void reset_input() {
  g_cursorX = 0;
  g_cursorY = 0;
  g_buttons = 0;
  g_unreadPresses = 0;
  for (auto& k : g_keys) k = 0;
  for (auto& k : g_sysKeys) k = 0;
  g_active = true;
  g_showCount = 0;
  g_capture = nullptr;
  g_warpPending = false;
  if (InputSource* source = g_source.load()) source->TakeEvents();
}

}  // namespace detail
}  // namespace plat
