#include "platform/window/window.h"

#include <SDL.h>

#include <atomic>
#include <cassert>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/sys/clock.h"
#include "platform/sys/dialog.h"
#include "platform/sys/platform.h"
#include "platform/sys/thread.h"
#include "platform/window/input.h"
#include "platform/window/present.h"
#include "platform/window/window_internal.h"

namespace plat {

struct Window {
  std::atomic<WndProc> proc{nullptr};
  uint32_t thread = 0;
  std::atomic<bool> alive{true};
  std::atomic<bool> visible{false};
  std::atomic<bool> iconic{false};
  std::atomic<bool> popup{true};
  std::atomic<int> clientW{0}, clientH{0}, originX{0}, originY{0};
  std::mutex titleMutex;
  std::string title;
  // Real back end; main thread only.
  SDL_Window* sdl = nullptr;
  SDL_Renderer* renderer = nullptr;
};

namespace {

std::mutex g_mutex;                                   // guards the tables below
std::unordered_map<uint32_t, std::shared_ptr<detail::Queue>> g_queues;
std::vector<std::unique_ptr<Window>> g_windows;        // kept until window_reset: handles stay valid
std::atomic<Window*> g_main{nullptr};
std::atomic<uint32_t> g_mainThread{0};
std::atomic<bool> g_sdlVideo{false};
std::atomic<int> g_screenW{0}, g_screenH{0};     // set by a display mode; 0: the desktop's
std::atomic<int> g_desktopW{0}, g_desktopH{0};

std::mutex g_requestMutex;
std::vector<std::function<void()>> g_requests;

bool message_matches(const MSG& m, HWND hwnd, uint32_t lo, uint32_t hi) {
  if (hwnd && m.hwnd != hwnd) return false;
  if (lo == 0 && hi == 0) return true;
  return m.message >= lo && m.message <= hi;
}

void close_sdl_window(Window* w) {
  detail::present_release_window();
  if (w->renderer) SDL_DestroyRenderer(w->renderer);
  if (w->sdl) SDL_DestroyWindow(w->sdl);
  w->renderer = nullptr;
  w->sdl = nullptr;
}

void place_sdl_window(Window* w) {
  if (!w->sdl) return;
  int cw = w->clientW.load(), ch = w->clientH.load();
  if (w->popup.load()) {
    SDL_SetWindowBordered(w->sdl, SDL_FALSE);
    SDL_SetWindowSize(w->sdl, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN));
    SDL_SetWindowPosition(w->sdl, 0, 0);
  } else {
    SDL_SetWindowBordered(w->sdl, SDL_TRUE);
    SDL_SetWindowSize(w->sdl, cw, ch);
    SDL_SetWindowPosition(w->sdl, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
  }
  if (w->renderer) SDL_RenderSetLogicalSize(w->renderer, cw, ch);
}

void update_geometry(Window* w, bool popup, int cw, int ch) {
  int sw = GetSystemMetrics(SM_CXSCREEN), sh = GetSystemMetrics(SM_CYSCREEN);
  w->popup = popup;
  if (popup) {
    cw = sw;
    ch = sh;
  }
  w->clientW = cw;
  w->clientH = ch;
  w->originX = popup ? 0 : (sw - cw) / 2;
  w->originY = popup ? 0 : (sh - ch) / 2;
}

bool open_sdl(Window* w, const WindowDesc& desc) {
  if (!g_sdlVideo.load()) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return false;
    g_sdlVideo = true;
  }
  SDL_DisplayMode dm;
  if (SDL_GetDesktopDisplayMode(0, &dm) == 0 && dm.w > 0 && dm.h > 0) {
    g_desktopW = dm.w;
    g_desktopH = dm.h;
  }
  update_geometry(w, desc.popup, desc.width, desc.height);
  std::string title = cp1252_to_utf8(desc.title);
  w->sdl = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                            w->clientW.load() > 0 ? w->clientW.load() : 640,
                            w->clientH.load() > 0 ? w->clientH.load() : 480,
                            SDL_WINDOW_HIDDEN | SDL_WINDOW_RESIZABLE);
  if (!w->sdl) return false;
  w->renderer = SDL_CreateRenderer(w->sdl, -1, 0);
  if (!w->renderer) w->renderer = SDL_CreateRenderer(w->sdl, -1, SDL_RENDERER_SOFTWARE);
  if (!w->renderer) {
    close_sdl_window(w);
    return false;
  }
  place_sdl_window(w);
  SDL_StartTextInput();
  return true;
}

Window* checked(HWND hwnd) {
  if (!hwnd) return nullptr;
  std::lock_guard<std::mutex> lock(g_mutex);
  for (auto& w : g_windows)
    if (w.get() == hwnd) return w.get();
  return nullptr;
}

void destroy_on_main(Window* w) {
  if (!w->alive.load()) return;
  WndProc proc = w->proc.load();
  if (proc) proc(w, WM_DESTROY, 0, 0);
  w->alive = false;
  w->visible = false;
  close_sdl_window(w);
}

void show_on_main(Window* w, int command) {
  switch (command) {
    case SW_HIDE:
      w->visible = false;
      if (w->sdl) SDL_HideWindow(w->sdl);
      break;
    case SW_MINIMIZE:
      w->iconic = true;
      if (w->sdl) SDL_MinimizeWindow(w->sdl);
      break;
    case SW_RESTORE:
    case SW_SHOWNORMAL:
      w->iconic = false;
      w->visible = true;
      if (w->sdl) {
        SDL_ShowWindow(w->sdl);
        SDL_RestoreWindow(w->sdl);
      }
      break;
    default:
      w->visible = true;
      if (w->sdl) SDL_ShowWindow(w->sdl);
      break;
  }
}

// Turns one SDL window event into the messages the procedures expect.
void handle_window_event(const SDL_WindowEvent& e) {
  Window* w = g_main.load();
  if (!w) return;
  switch (e.event) {
    case SDL_WINDOWEVENT_CLOSE:
      input_close();
      break;
    case SDL_WINDOWEVENT_FOCUS_GAINED:
      input_activate(true);
      break;
    case SDL_WINDOWEVENT_FOCUS_LOST:
      input_activate(false);
      break;
    case SDL_WINDOWEVENT_MINIMIZED:
      w->iconic = true;
      input_syscommand(SC_MINIMIZE);
      break;
    case SDL_WINDOWEVENT_RESTORED:
      if (w->iconic.exchange(false)) input_syscommand(SC_RESTORE);
      break;
    case SDL_WINDOWEVENT_MAXIMIZED:
      input_syscommand(SC_MAXIMIZE);
      break;
    default:
      break;
  }
}

void wait_on(detail::Queue& q, std::unique_lock<std::mutex>& lock, bool pumpsSdl) {
  if (pumpsSdl)
    q.cv.wait_for(lock, std::chrono::milliseconds(4));   // SDL events are polled, not signalled
  else
    q.cv.wait(lock);
}

}  // namespace

namespace detail {

std::shared_ptr<Queue> queue_of(uint32_t threadId, bool create) {
  std::lock_guard<std::mutex> lock(g_mutex);
  auto it = g_queues.find(threadId);
  if (it != g_queues.end()) return it->second;
  if (!create) return nullptr;
  auto q = std::make_shared<Queue>();
  g_queues.emplace(threadId, q);
  return q;
}

bool real_backend() { return g_main.load() && g_main.load()->sdl; }

void client_geometry(int& originX, int& originY, int& width, int& height) {
  Window* w = g_main.load();
  if (!w) {
    originX = originY = width = height = 0;
    return;
  }
  originX = w->originX;
  originY = w->originY;
  width = w->clientW;
  height = w->clientH;
}

void post_to_main(uint32_t message, WPARAM wParam, LPARAM lParam) {
  Window* w = g_main.load();
  if (w) PostMessage(w, message, wParam, lParam);
}

void run_on_main(std::function<void()> fn) {
  if (on_main_thread()) {
    fn();
    return;
  }
  {
    std::lock_guard<std::mutex> lock(g_requestMutex);
    g_requests.push_back(std::move(fn));
  }
  wake_main_thread();
}

SDL_Renderer* main_renderer() {
  Window* w = g_main.load();
  return w && on_main_thread() ? w->renderer : nullptr;
}

SDL_Window* main_sdl_window() {
  Window* w = g_main.load();
  return w && on_main_thread() ? w->sdl : nullptr;
}

}  // namespace detail

HWND create_main_window(const WindowDesc& desc) {
  auto w = std::make_unique<Window>();
  w->proc = desc.proc;
  w->thread = current_thread_id();
  w->title = desc.title;
  if (!headless()) {
    if (!open_sdl(w.get(), desc)) return nullptr;
  } else {
    update_geometry(w.get(), desc.popup, desc.width, desc.height);
  }
  Window* raw = w.get();
  {
    std::lock_guard<std::mutex> lock(g_mutex);
    g_windows.push_back(std::move(w));
  }
  g_mainThread = raw->thread;
  g_main = raw;
  detail::queue_of(raw->thread, true);
  return raw;
}

HWND main_window() { return g_main.load(); }
bool is_window(HWND hwnd) {
  Window* w = checked(hwnd);
  return w && w->alive.load();
}
bool on_main_thread() { return g_mainThread.load() != 0 && current_thread_id() == g_mainThread.load(); }
uint32_t window_thread_id(HWND hwnd) {
  Window* w = checked(hwnd);
  return w ? w->thread : 0;
}

bool DestroyWindow(HWND hwnd) {
  Window* w = checked(hwnd);
  if (!w || !w->alive.load()) return false;
  detail::run_on_main([w] { destroy_on_main(w); });
  return true;
}

bool ShowWindow(HWND hwnd, int command) {
  Window* w = checked(hwnd);
  if (!w || !w->alive.load()) return false;
  bool was = w->visible.load();
  detail::run_on_main([w, command] { show_on_main(w, command); });
  return was;
}

bool IsIconic(HWND hwnd) {
  Window* w = checked(hwnd);
  return w && w->iconic.load();
}
bool IsWindowVisible(HWND hwnd) {
  Window* w = checked(hwnd);
  return w && w->visible.load();
}

void SetWindowText(HWND hwnd, const std::string& title) {
  Window* w = checked(hwnd);
  if (!w) return;
  {
    std::lock_guard<std::mutex> lock(w->titleMutex);
    w->title = title;
  }
  detail::run_on_main([w, title] {
    if (w->sdl) SDL_SetWindowTitle(w->sdl, cp1252_to_utf8(title).c_str());
  });
}

std::string GetWindowText(HWND hwnd) {
  Window* w = checked(hwnd);
  if (!w) return {};
  std::lock_guard<std::mutex> lock(w->titleMutex);
  return w->title;
}

void set_window_style(HWND hwnd, bool popup, int clientWidth, int clientHeight) {
  Window* w = checked(hwnd);
  if (!w) return;
  update_geometry(w, popup, clientWidth, clientHeight);
  detail::run_on_main([w] { place_sdl_window(w); });
}

bool window_is_popup(HWND hwnd) {
  Window* w = checked(hwnd);
  return w && w->popup.load();
}

WndProc set_window_proc(HWND hwnd, WndProc proc) {
  Window* w = checked(hwnd);
  if (!w) return nullptr;
  assert(current_thread_id() == w->thread && "the window procedure changes on the main thread only");
  return w->proc.exchange(proc);
}

WndProc get_window_proc(HWND hwnd) {
  Window* w = checked(hwnd);
  return w ? w->proc.load() : nullptr;
}

LRESULT DefWindowProc(HWND hwnd, uint32_t message, WPARAM wParam, LPARAM) {
  switch (message) {
    case WM_CLOSE:
      DestroyWindow(hwnd);
      return 0;
    case WM_SYSCOMMAND:
      switch (wParam & 0xFFF0) {
        case SC_MINIMIZE:
          ShowWindow(hwnd, SW_MINIMIZE);
          break;
        case SC_RESTORE:
        case SC_MAXIMIZE:
          ShowWindow(hwnd, SW_RESTORE);
          break;
        default:
          break;
      }
      return 0;
    default:
      return 0;
  }
}

bool GetClientRect(HWND hwnd, RECT* rect) {
  Window* w = checked(hwnd);
  if (!w || !rect) return false;
  *rect = RECT{0, 0, w->clientW.load(), w->clientH.load()};
  return true;
}

bool ClientToScreen(HWND hwnd, POINT* p) {
  Window* w = checked(hwnd);
  if (!w || !p) return false;
  p->x += w->originX.load();
  p->y += w->originY.load();
  return true;
}

bool ScreenToClient(HWND hwnd, POINT* p) {
  Window* w = checked(hwnd);
  if (!w || !p) return false;
  p->x -= w->originX.load();
  p->y -= w->originY.load();
  return true;
}

int GetSystemMetrics(int index) {
  int w = g_screenW.load(), h = g_screenH.load();
  if (w <= 0 || h <= 0) {
    w = g_desktopW.load();
    h = g_desktopH.load();
  }
  if (w <= 0 || h <= 0) {
    w = 1024;
    h = 768;
  }
  if (index == SM_CXSCREEN) return w;
  if (index == SM_CYSCREEN) return h;
  return 0;
}

void set_screen_size(int width, int height) {
  g_screenW = width;
  g_screenH = height;
}

bool PostMessage(HWND hwnd, uint32_t message, WPARAM wParam, LPARAM lParam) {
  Window* w = checked(hwnd);
  if (!w || !w->alive.load()) return false;
  auto q = detail::queue_of(w->thread, true);
  MSG m;
  m.hwnd = w;
  m.message = message;
  m.wParam = wParam;
  m.lParam = lParam;
  m.time = GetTickCount();
  GetCursorPos(&m.pt);
  {
    std::lock_guard<std::mutex> lock(q->m);
    q->msgs.push_back(m);
  }
  q->cv.notify_all();
  return true;
}

bool PostThreadMessage(uint32_t threadId, uint32_t message, WPARAM wParam, LPARAM lParam) {
  if (threadId == 0) return false;
  auto q = detail::queue_of(threadId, true);
  MSG m;
  m.message = message;
  m.wParam = wParam;
  m.lParam = lParam;
  m.time = GetTickCount();
  {
    std::lock_guard<std::mutex> lock(q->m);
    q->msgs.push_back(m);
  }
  q->cv.notify_all();
  return true;
}

void PostQuitMessage(int exitCode) {
  auto q = detail::queue_of(current_thread_id(), true);
  {
    std::lock_guard<std::mutex> lock(q->m);
    q->quit = true;
    q->quitCode = exitCode;
  }
  q->cv.notify_all();
}

namespace {

// Pumps on the main thread; returns the queue's wake count from before the pump. A request, script
// event or frame that arrives during the pump changes the count, so the caller does not go to sleep
// on it.
uint64_t pump_counting_wakes(detail::Queue& q) {
  uint64_t seen;
  {
    std::lock_guard<std::mutex> lock(q.m);
    seen = q.wakes;
  }
  pump_events();
  return seen;
}

// Takes (or peeks) the first matching message; the quit message comes once the queue is empty.
bool take(detail::Queue& q, MSG* msg, HWND hwnd, uint32_t lo, uint32_t hi, bool remove) {
  for (auto it = q.msgs.begin(); it != q.msgs.end(); ++it) {
    if (!message_matches(*it, hwnd, lo, hi)) continue;
    if (msg) *msg = *it;
    if (remove) q.msgs.erase(it);
    return true;
  }
  if (q.quit && q.msgs.empty()) {
    if (msg) {
      *msg = MSG{};
      msg->message = WM_QUIT;
      msg->wParam = static_cast<WPARAM>(q.quitCode);
    }
    if (remove) q.quit = false;
    return true;
  }
  return false;
}

}  // namespace

bool PeekMessage(MSG* msg, HWND hwnd, uint32_t filterMin, uint32_t filterMax, uint32_t removeFlags) {
  if (on_main_thread()) pump_events();
  auto q = detail::queue_of(current_thread_id(), true);
  std::lock_guard<std::mutex> lock(q->m);
  return take(*q, msg, hwnd, filterMin, filterMax, (removeFlags & PM_REMOVE) != 0);
}

int GetMessage(MSG* msg, HWND hwnd, uint32_t filterMin, uint32_t filterMax) {
  const bool main = on_main_thread();
  auto q = detail::queue_of(current_thread_id(), true);
  MSG local;
  for (;;) {
    const uint64_t seen = main ? pump_counting_wakes(*q) : 0;
    std::unique_lock<std::mutex> lock(q->m);
    if (take(*q, &local, hwnd, filterMin, filterMax, true)) {
      if (msg) *msg = local;
      return local.message == WM_QUIT ? 0 : 1;
    }
    if (!main || q->wakes == seen) wait_on(*q, lock, main && detail::real_backend());
  }
}

void WaitMessage() {
  const bool main = on_main_thread();
  auto q = detail::queue_of(current_thread_id(), true);
  for (;;) {
    const uint64_t seen = main ? pump_counting_wakes(*q) : 0;
    std::unique_lock<std::mutex> lock(q->m);
    if (!q->msgs.empty() || q->quit) return;
    if (!main || q->wakes == seen) wait_on(*q, lock, main && detail::real_backend());
  }
}

bool TranslateMessage(const MSG* msg) {
  return msg && (msg->message == WM_KEYDOWN || msg->message == WM_KEYUP ||
                 msg->message == WM_SYSKEYDOWN || msg->message == WM_SYSKEYUP);
}

LRESULT DispatchMessage(const MSG* msg) {
  if (!msg || !msg->hwnd) return 0;
  Window* w = checked(msg->hwnd);
  if (!w || !w->alive.load()) return 0;
  WndProc proc = w->proc.load();
  return proc ? proc(w, msg->message, msg->wParam, msg->lParam) : DefWindowProc(w, msg->message, msg->wParam, msg->lParam);
}

LRESULT SendMessage(HWND hwnd, uint32_t message, WPARAM wParam, LPARAM lParam) {
  Window* w = checked(hwnd);
  if (!w || !w->alive.load()) return 0;
  WndProc proc = w->proc.load();
  return proc ? proc(w, message, wParam, lParam) : DefWindowProc(w, message, wParam, lParam);
}

void run_on_main_thread(void (*fn)(void*), void* arg) {
  detail::run_on_main([fn, arg] { fn(arg); });
}

void pump_events() {
  if (!on_main_thread()) return;
  std::vector<std::function<void()>> requests;
  {
    std::lock_guard<std::mutex> lock(g_requestMutex);
    requests.swap(g_requests);
  }
  for (auto& r : requests) r();
  if (detail::real_backend()) {
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
      if (e.type == SDL_WINDOWEVENT)
        handle_window_event(e.window);
      else
        detail::input_pump_sdl_event(&e);
    }
    detail::input_apply_on_main();
    present_to_window();
  } else {
    detail::input_drain_script();
  }
}

void wake_main_thread() {
  uint32_t tid = g_mainThread.load();
  if (!tid) return;
  auto q = detail::queue_of(tid, false);
  if (!q) return;
  {
    std::lock_guard<std::mutex> lock(q->m);
    ++q->wakes;
  }
  q->cv.notify_all();
}

void window_reset() {
  Window* w = g_main.load();
  if (w && on_main_thread()) close_sdl_window(w);
  {
    std::lock_guard<std::mutex> lock(g_requestMutex);
    g_requests.clear();
  }
  g_main = nullptr;
  g_mainThread = 0;
  {
    std::lock_guard<std::mutex> lock(g_mutex);
    g_queues.clear();
    g_windows.clear();
  }
  if (g_sdlVideo.exchange(false)) SDL_QuitSubSystem(SDL_INIT_VIDEO);
  g_screenW = 0;
  g_screenH = 0;
  g_desktopW = 0;
  g_desktopH = 0;
  input_reset();
  present_reset();
}

}  // namespace plat
