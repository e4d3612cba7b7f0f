// The windows: their records (kept until the reset, so handles stay valid memory), the main window
// and its thread, the geometry on the virtual screen, and the calls that change a window, which the
// main thread carries out through the window's back end.
#include "platform/window/window.h"
#include "platform/window/reset.h"

#include <atomic>
#include <cassert>
#include <utility>
#include <vector>

#include "platform/sys/thread.h"
#include "platform/window/window_backend.h"
#include "platform/window/window_internal.h"

namespace plat {
namespace {

std::mutex g_mutex;                              // guards the table
// Held by pointer because a handle is the record's address, which must not move when the vector
// grows.
std::vector<std::unique_ptr<Window>> g_windows;  // kept until the reset: handles stay valid
std::atomic<Window*> g_main{nullptr};
std::atomic<uint32_t> g_mainThread{0};
std::atomic<WindowBackend*> g_backend{nullptr};  // null: the headless one
std::atomic<int> g_screenW{0}, g_screenH{0};     // set by a display mode; 0: the desktop's
std::atomic<int> g_desktopW{0}, g_desktopH{0};

// The procedure gets WM_DESTROY while the window still counts as alive and its platform window is
// still open. When two threads both ask for the destruction, the second request finds alive false
// and does nothing.
void destroy_on_main(Window* w) {
  if (!w->alive.load()) return;
  WndProc proc = w->proc.load();
  if (proc) proc(w, WM_DESTROY, 0, 0);
  w->alive = false;
  w->visible = false;
  w->backend->Close(*w);
}

void show_on_main(Window* w, int command) {
  switch (command) {
    case SW_HIDE: w->visible = false; break;
    case SW_MINIMIZE: w->iconic = true; break;
    case SW_RESTORE:
    case SW_SHOWNORMAL:
      // Cleared before the back end acts: SDL's restored event then finds iconic already false and
      // sends no further SC_RESTORE.
      w->iconic = false;
      w->visible = true;
      break;
    default: w->visible = true; break;
  }
  w->backend->Show(*w, command);
}

}  // namespace

namespace detail {

// Compares addresses without following the handle, so a stale one is simply not found. A destroyed
// window is still found until the reset, which is why callers that need a live one test alive as
// well.
Window* find_window(HWND hwnd) {
  if (!hwnd) return nullptr;
  std::lock_guard<std::mutex> lock(g_mutex);
  for (auto& w : g_windows)
    if (w.get() == hwnd) return w.get();
  return nullptr;
}

void set_geometry(Window& w, bool popup, int cw, int ch) {
  const int sw = GetSystemMetrics(SM_CXSCREEN), sh = GetSystemMetrics(SM_CYSCREEN);
  w.popup = popup;
  // One missing size replaces both: a pop-up of 0 x 480 on a 1024 x 768 screen becomes 1024 x 768.
  if (popup && (cw <= 0 || ch <= 0)) {
    cw = sw;
    ch = sh;
  }
  w.clientW = cw;
  w.clientH = ch;
  // A framed 640 x 480 window on a 1024 x 768 screen gets the origin (192, 144).
  w.originX = popup ? 0 : (sw - cw) / 2;
  w.originY = popup ? 0 : (sh - ch) / 2;
}

uint32_t main_thread_id() { return g_mainThread.load(); }

void set_desktop_size(int width, int height) {
  g_desktopW = width;
  g_desktopH = height;
}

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

}  // namespace detail

WindowBackend& window_backend() {
  WindowBackend* b = g_backend.load();
  return b ? *b : headless_window_backend();
}

void set_window_backend(WindowBackend& backend) { g_backend.store(&backend); }

bool windows_on_screen() { return window_backend().OnScreen(); }

HWND create_main_window(const WindowDesc& desc) {
  auto w = std::make_unique<Window>();
  w->proc = desc.proc;
  w->thread = current_thread_id();
  w->title = desc.title;
  w->backend = &window_backend();
  // Opened before it is entered anywhere: on failure the record is freed here, and the table and
  // the current main window stay as they were.
  if (!w->backend->Open(*w, desc)) return nullptr;
  Window* raw = w.get();
  {
    std::lock_guard<std::mutex> lock(g_mutex);
    g_windows.push_back(std::move(w));
  }
  // Stored before g_main, so a thread that sees the new window also finds its thread id in place.
  g_mainThread = raw->thread;
  g_main = raw;
  detail::queue_of(raw->thread, true);
  return raw;
}

HWND main_window() { return g_main.load(); }
bool is_window(HWND hwnd) {
  Window* w = detail::find_window(hwnd);
  return w && w->alive.load();
}
bool on_main_thread() { return g_mainThread.load() != 0 && current_thread_id() == g_mainThread.load(); }
uint32_t window_thread_id(HWND hwnd) {
  Window* w = detail::find_window(hwnd);
  return w ? w->thread : 0;
}

bool DestroyWindow(HWND hwnd) {
  Window* w = detail::find_window(hwnd);
  if (!w || !w->alive.load()) return false;
  detail::run_on_main([w] { destroy_on_main(w); });
  return true;
}

bool ShowWindow(HWND hwnd, int command) {
  Window* w = detail::find_window(hwnd);
  if (!w || !w->alive.load()) return false;
  // Read before the request, because on the main thread run_on_main acts at once and the old state
  // would be gone.
  bool was = w->visible.load();
  detail::run_on_main([w, command] { show_on_main(w, command); });
  return was;
}

bool IsIconic(HWND hwnd) {
  Window* w = detail::find_window(hwnd);
  return w && w->iconic.load();
}
bool IsWindowVisible(HWND hwnd) {
  Window* w = detail::find_window(hwnd);
  return w && w->visible.load();
}

void SetWindowText(HWND hwnd, const std::string& title) {
  Window* w = detail::find_window(hwnd);
  if (!w) return;
  {
    std::lock_guard<std::mutex> lock(w->titleMutex);
    w->title = title;
  }
  // The request carries its own copy of the title, so the back end needs no lock, and the mutex is
  // already released when it runs.
  detail::run_on_main([w, title] { w->backend->SetTitle(*w, title); });
}

std::string GetWindowText(HWND hwnd) {
  Window* w = detail::find_window(hwnd);
  if (!w) return {};
  std::lock_guard<std::mutex> lock(w->titleMutex);
  return w->title;
}

void set_window_style(HWND hwnd, bool popup, int clientWidth, int clientHeight) {
  Window* w = detail::find_window(hwnd);
  if (!w) return;
  // The geometry changes at once on the calling thread, so GetClientRect gives the new size
  // straight away; the platform window follows when the main thread runs Place.
  detail::set_geometry(*w, popup, clientWidth, clientHeight);
  detail::run_on_main([w] { w->backend->Place(*w); });
}

bool window_is_popup(HWND hwnd) {
  Window* w = detail::find_window(hwnd);
  return w && w->popup.load();
}

WndProc set_window_proc(HWND hwnd, WndProc proc) {
  Window* w = detail::find_window(hwnd);
  if (!w) return nullptr;
  assert(current_thread_id() == w->thread && "the window procedure changes on the main thread only");
  // Swaps in one step, so the caller gets exactly the procedure it replaced and can pass messages
  // on to it or put it back.
  return w->proc.exchange(proc);
}

WndProc get_window_proc(HWND hwnd) {
  Window* w = detail::find_window(hwnd);
  return w ? w->proc.load() : nullptr;
}

LRESULT DefWindowProc(HWND hwnd, uint32_t message, WPARAM wParam, LPARAM) {
  switch (message) {
    case WM_CLOSE: DestroyWindow(hwnd); return 0;
    case WM_SYSCOMMAND:
      // The low four bits are not part of the command: 0xF023 is handled as 0xF020.
      switch (wParam & 0xFFF0) {
        case SC_MINIMIZE: ShowWindow(hwnd, SW_MINIMIZE); break;
        case SC_RESTORE:
        // There is no maximised state in the window record, so maximising is carried out as a
        // restore.
        case SC_MAXIMIZE: ShowWindow(hwnd, SW_RESTORE); break;
        default: break;
      }
      return 0;
    default: return 0;
  }
}

bool GetClientRect(HWND hwnd, RECT* rect) {
  Window* w = detail::find_window(hwnd);
  if (!w || !rect) return false;
  *rect = RECT{0, 0, w->clientW.load(), w->clientH.load()};
  return true;
}

bool ClientToScreen(HWND hwnd, POINT* p) {
  Window* w = detail::find_window(hwnd);
  if (!w || !p) return false;
  // With the origin (192, 144), the client point (10, 20) becomes (202, 164). A pop-up has the
  // origin (0, 0), so its points stay the same.
  p->x += w->originX.load();
  p->y += w->originY.load();
  return true;
}

bool ScreenToClient(HWND hwnd, POINT* p) {
  Window* w = detail::find_window(hwnd);
  if (!w || !p) return false;
  p->x -= w->originX.load();
  p->y -= w->originY.load();
  return true;
}

int GetSystemMetrics(int index) {
  int w = g_screenW.load(), h = g_screenH.load();
  // Width and height fall back as a pair: a mode size with one side at 0 is ignored whole, so
  // sizes from two sources are never mixed.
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

// Stores the size only; open windows are not placed anew here, since their geometry is worked out
// in set_geometry.
void set_screen_size(int width, int height) {
  g_screenW = width;
  g_screenH = height;
}

void reset_window_state() {
  Window* main = g_main.load();
  WindowBackend* mainBackend = main ? main->backend : nullptr;
  // Worked out before g_mainThread is cleared below, after which on_main_thread would answer false
  // everywhere.
  const bool closeHere = main && on_main_thread();
  // Pending requests capture bare Window pointers, so they have to go before the records are
  // freed.
  detail::reset_requests();
  g_main = nullptr;
  g_mainThread = 0;
  detail::reset_queues();
  {
    std::lock_guard<std::mutex> lock(g_mutex);
    // Back ends take Close from the main thread only. The loop also meets windows destroyed
    // earlier; for those the SDL back end finds no native part and returns.
    if (closeHere)
      for (auto& w : g_windows) w->backend->Close(*w);
    g_windows.clear();
  }
  // The main window may have been opened by a back end that is no longer the one in use, so both
  // are shut down. When they are the same, SDL's second Shutdown finds its video flag already
  // cleared.
  if (mainBackend) mainBackend->Shutdown();
  window_backend().Shutdown();
  g_screenW = 0;
  g_screenH = 0;
  g_desktopW = 0;
  g_desktopH = 0;
  detail::reset_input();
  detail::reset_present();
}

}  // namespace plat
