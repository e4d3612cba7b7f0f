#include "platform/window/input.h"

#include <SDL.h>

#include <algorithm>
#include <atomic>
#include <mutex>

#include "platform/sys/dialog.h"
#include "platform/window/window_internal.h"

namespace plat {
namespace {

std::atomic<int> g_cursorX{0}, g_cursorY{0};          // virtual cursor, screen coordinates
std::atomic<uint32_t> g_buttons{0};                   // MK_LBUTTON | MK_RBUTTON
std::atomic<uint8_t> g_keys[256];
std::atomic<bool> g_active{true};
std::atomic<int> g_showCount{0};
std::atomic<HWND> g_capture{nullptr};
std::atomic<bool> g_warpPending{false};

std::mutex g_scriptMutex;
std::vector<ScriptEvent> g_script;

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
  if (vk == VK_LBUTTON)
    down = (g_buttons.load() & MK_LBUTTON) != 0;
  else if (vk == VK_RBUTTON)
    down = (g_buttons.load() & MK_RBUTTON) != 0;
  else
    down = key_down(vk);
  return down ? static_cast<int16_t>(0x8000) : 0;
}

int16_t GetKeyState(int vk) { return GetAsyncKeyState(vk); }
uint32_t mouse_button_flags() { return g_buttons.load(); }
bool app_active() { return g_active.load(); }

bool SetCursorPos(int x, int y) {
  clamp_to_screen(x, y);
  g_cursorX = x;
  g_cursorY = y;
  g_warpPending = true;
  return true;
}

int ShowCursor(bool show) {
  int n = show ? g_showCount.fetch_add(1) + 1 : g_showCount.fetch_sub(1) - 1;
  detail::run_on_main([] { detail::input_apply_on_main(); });
  return n;
}

HWND SetCapture(HWND hwnd) {
  HWND old = g_capture.exchange(hwnd);
  detail::run_on_main([] { detail::input_apply_on_main(); });
  return old;
}

bool ReleaseCapture() {
  g_capture = nullptr;
  detail::run_on_main([] { detail::input_apply_on_main(); });
  return true;
}

HWND GetCapture() { return g_capture.load(); }
void SetFocus(HWND) {}

void input_key(int vk, bool down) {
  if (vk <= 0 || vk > 255) return;
  bool alt = key_down(VK_MENU) || vk == VK_MENU;
  bool repeat = down && key_down(vk);
  g_keys[vk] = down ? 1 : 0;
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

void input_mouse_by(int dx, int dy) {
  move_cursor_to_screen(g_cursorX.load() + dx, g_cursorY.load() + dy);
}

void input_button(int button, bool down) {
  uint32_t bit = button == 0 ? MK_LBUTTON : MK_RBUTTON;
  if (down)
    g_buttons.fetch_or(bit);
  else
    g_buttons.fetch_and(~bit);
  if (button == 0)
    post_mouse(down ? WM_LBUTTONDOWN : WM_LBUTTONUP);
  else
    post_mouse(down ? WM_RBUTTONDOWN : WM_RBUTTONUP);
}

void input_activate(bool active) {
  g_active = active;
  if (!active) {   // keys and buttons held while the focus leaves would otherwise stay down
    for (auto& k : g_keys) k = 0;
    g_buttons = 0;
  }
  detail::post_to_main(WM_ACTIVATEAPP, active ? 1 : 0, 0);
}

void input_close() { detail::post_to_main(WM_CLOSE, 0, 0); }
void input_syscommand(uint32_t command) { detail::post_to_main(WM_SYSCOMMAND, command, 0); }

void input_script(const std::vector<ScriptEvent>& events) {
  {
    std::lock_guard<std::mutex> lock(g_scriptMutex);
    g_script.insert(g_script.end(), events.begin(), events.end());
  }
  wake_main_thread();
}

void input_reset() {
  g_cursorX = 0;
  g_cursorY = 0;
  g_buttons = 0;
  for (auto& k : g_keys) k = 0;
  g_active = true;
  g_showCount = 0;
  g_capture = nullptr;
  g_warpPending = false;
  std::lock_guard<std::mutex> lock(g_scriptMutex);
  g_script.clear();
}

int vk_from_sdl(int32_t key, int32_t scan) {
  if (key >= SDLK_a && key <= SDLK_z) return 'A' + (key - SDLK_a);
  if (key >= SDLK_0 && key <= SDLK_9) return '0' + (key - SDLK_0);
  if (scan >= SDL_SCANCODE_F1 && scan <= SDL_SCANCODE_F12) return VK_F1 + (scan - SDL_SCANCODE_F1);
  if (scan >= SDL_SCANCODE_KP_1 && scan <= SDL_SCANCODE_KP_9) return VK_NUMPAD0 + 1 + (scan - SDL_SCANCODE_KP_1);
  switch (scan) {
    case SDL_SCANCODE_KP_0: return VK_NUMPAD0;
    case SDL_SCANCODE_KP_MULTIPLY: return VK_MULTIPLY;
    case SDL_SCANCODE_KP_PLUS: return VK_ADD;
    case SDL_SCANCODE_KP_MINUS: return VK_SUBTRACT;
    case SDL_SCANCODE_KP_PERIOD: return VK_DECIMAL;
    case SDL_SCANCODE_KP_DIVIDE: return VK_DIVIDE;
    case SDL_SCANCODE_KP_ENTER: return VK_RETURN;
    case SDL_SCANCODE_ESCAPE: return VK_ESCAPE;
    case SDL_SCANCODE_RETURN: return VK_RETURN;
    case SDL_SCANCODE_TAB: return VK_TAB;
    case SDL_SCANCODE_BACKSPACE: return VK_BACK;
    case SDL_SCANCODE_SPACE: return VK_SPACE;
    case SDL_SCANCODE_LSHIFT: case SDL_SCANCODE_RSHIFT: return VK_SHIFT;
    case SDL_SCANCODE_LCTRL: case SDL_SCANCODE_RCTRL: return VK_CONTROL;
    case SDL_SCANCODE_LALT: case SDL_SCANCODE_RALT: return VK_MENU;
    case SDL_SCANCODE_PAUSE: return VK_PAUSE;
    case SDL_SCANCODE_CAPSLOCK: return VK_CAPITAL;
    case SDL_SCANCODE_PAGEUP: return VK_PRIOR;
    case SDL_SCANCODE_PAGEDOWN: return VK_NEXT;
    case SDL_SCANCODE_END: return VK_END;
    case SDL_SCANCODE_HOME: return VK_HOME;
    case SDL_SCANCODE_LEFT: return VK_LEFT;
    case SDL_SCANCODE_UP: return VK_UP;
    case SDL_SCANCODE_RIGHT: return VK_RIGHT;
    case SDL_SCANCODE_DOWN: return VK_DOWN;
    case SDL_SCANCODE_PRINTSCREEN: return VK_SNAPSHOT;
    case SDL_SCANCODE_INSERT: return VK_INSERT;
    case SDL_SCANCODE_DELETE: return VK_DELETE;
    case SDL_SCANCODE_SEMICOLON: return VK_OEM_1;
    case SDL_SCANCODE_EQUALS: return VK_OEM_PLUS;
    case SDL_SCANCODE_COMMA: return VK_OEM_COMMA;
    case SDL_SCANCODE_MINUS: return VK_OEM_MINUS;
    case SDL_SCANCODE_PERIOD: return VK_OEM_PERIOD;
    case SDL_SCANCODE_SLASH: return VK_OEM_2;
    case SDL_SCANCODE_GRAVE: return VK_OEM_3;
    case SDL_SCANCODE_LEFTBRACKET: return VK_OEM_4;
    case SDL_SCANCODE_BACKSLASH: return VK_OEM_5;
    case SDL_SCANCODE_RIGHTBRACKET: return VK_OEM_6;
    case SDL_SCANCODE_APOSTROPHE: return VK_OEM_7;
    case SDL_SCANCODE_NONUSBACKSLASH: return VK_OEM_102;
    default: break;
  }
  // Letters of other layouts (umlauts) sit on the punctuation keys' positions.
  if (scan >= SDL_SCANCODE_A && scan <= SDL_SCANCODE_Z) return 'A' + (scan - SDL_SCANCODE_A);
  return 0;
}

namespace detail {

void input_drain_script() {
  std::vector<ScriptEvent> events;
  {
    std::lock_guard<std::mutex> lock(g_scriptMutex);
    events.swap(g_script);
  }
  for (const auto& e : events) apply(e);
}

bool input_relative_mode() { return g_capture.load() != nullptr && g_showCount.load() < 0 && g_active.load(); }

void input_apply_on_main() {
  if (!main_sdl_window()) return;
  SDL_ShowCursor(g_showCount.load() >= 0 ? SDL_ENABLE : SDL_DISABLE);
  bool relative = input_relative_mode();
  if ((SDL_GetRelativeMouseMode() == SDL_TRUE) != relative) SDL_SetRelativeMouseMode(relative ? SDL_TRUE : SDL_FALSE);
  if (g_warpPending.exchange(false) && !relative) {
    int ox, oy, w, h;
    client_geometry(ox, oy, w, h);
    // The renderer's logical size maps client pixels to the scaled window.
    SDL_Renderer* r = main_renderer();
    float sx = 1.0f, sy = 1.0f;
    if (r) SDL_RenderGetScale(r, &sx, &sy);
    SDL_WarpMouseInWindow(main_sdl_window(), static_cast<int>((g_cursorX.load() - ox) * sx),
                          static_cast<int>((g_cursorY.load() - oy) * sy));
    SDL_FlushEvent(SDL_MOUSEMOTION);
  }
}

void input_pump_sdl_event(const void* ev) {
  const SDL_Event& e = *static_cast<const SDL_Event*>(ev);
  switch (e.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      input_key(vk_from_sdl(e.key.keysym.sym, e.key.keysym.scancode), e.type == SDL_KEYDOWN);
      break;
    case SDL_TEXTINPUT:
      input_text_utf8(e.text.text);
      break;
    case SDL_MOUSEMOTION:
      if (input_relative_mode())
        input_mouse_by(e.motion.xrel, e.motion.yrel);
      else
        input_mouse_to(e.motion.x, e.motion.y);
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      if (e.button.button == SDL_BUTTON_LEFT || e.button.button == SDL_BUTTON_RIGHT)
        input_button(e.button.button == SDL_BUTTON_LEFT ? 0 : 1, e.type == SDL_MOUSEBUTTONDOWN);
      break;
    default:
      break;
  }
}

}  // namespace detail
}  // namespace plat
