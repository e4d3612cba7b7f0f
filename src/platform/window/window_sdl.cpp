// The real window back end: one SDL2 window and renderer per window, opened and driven by the main
// thread. The pump turns SDL's events into input and messages and shows the latest presented frame
// through a streaming texture of the frame's 16-bit format, scaled to the window.
#include <SDL.h>

#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/sys/dialog.h"
#include "platform/window/input.h"
#include "platform/window/present.h"
#include "platform/window/sdl_input.h"
#include "platform/window/window_backend.h"
#include "platform/window/window_internal.h"

namespace plat {

struct NativeWindow {
  SDL_Window* window = nullptr;
  SDL_Renderer* renderer = nullptr;
  // The texture the presented frames go through, and the frame it shows.
  SDL_Texture* texture = nullptr;
  int texW = 0, texH = 0;
  PresentFormat texFormat = PresentFormat::Rgb565;
  PresentedFrame frame;  // the frame shown (its serial) and its pixels
};

namespace {

// The event type that ends the main thread's wait for SDL's events (0: not registered yet).
std::atomic<uint32_t> g_wakeEvent{0};

// Turns one SDL window event into the messages the procedures expect.
void handle_window_event(Window& w, const SDL_WindowEvent& e) {
  switch (e.event) {
    case SDL_WINDOWEVENT_CLOSE: input_close(); break;
    case SDL_WINDOWEVENT_FOCUS_GAINED: input_activate(true); break;
    case SDL_WINDOWEVENT_FOCUS_LOST: input_activate(false); break;
    case SDL_WINDOWEVENT_MINIMIZED:
      w.iconic = true;
      input_syscommand(SC_MINIMIZE);
      break;
    case SDL_WINDOWEVENT_RESTORED:
      if (w.iconic.exchange(false)) input_syscommand(SC_RESTORE);
      break;
    case SDL_WINDOWEVENT_MAXIMIZED: input_syscommand(SC_MAXIMIZE); break;
    default: break;
  }
}

// Shows the presented frame when it is newer than the one shown.
void show_frame(NativeWindow& n) {
  if (!copy_newer_presented_frame(n.frame)) return;
  const PresentedFrame& frame = n.frame;
  if (!n.texture || n.texW != frame.width || n.texH != frame.height || n.texFormat != frame.format) {
    if (n.texture) SDL_DestroyTexture(n.texture);
    n.texture = SDL_CreateTexture(
        n.renderer, frame.format == PresentFormat::Rgb565 ? SDL_PIXELFORMAT_RGB565 : SDL_PIXELFORMAT_RGB555,
        SDL_TEXTUREACCESS_STREAMING, frame.width, frame.height);
    n.texW = frame.width;
    n.texH = frame.height;
    n.texFormat = frame.format;
    if (!n.texture) return;
  }
  SDL_UpdateTexture(n.texture, nullptr, frame.pixels.data(), frame.width * 2);
  SDL_SetRenderDrawColor(n.renderer, 0, 0, 0, 255);
  SDL_RenderClear(n.renderer);
  SDL_RenderCopy(n.renderer, n.texture, nullptr, nullptr);
  SDL_RenderPresent(n.renderer);
}

class SdlWindowBackend final : public WindowBackend {
 public:
  bool Open(Window& w, const WindowDesc& desc) override {
    if (!video_) {
      if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return false;
      video_ = true;
    }
    if (g_wakeEvent.load() == 0) g_wakeEvent.store(SDL_RegisterEvents(1));
    SDL_DisplayMode dm;
    if (SDL_GetDesktopDisplayMode(0, &dm) == 0 && dm.w > 0 && dm.h > 0) detail::set_desktop_size(dm.w, dm.h);
    detail::set_geometry(w, desc.popup, desc.width, desc.height);
    auto n = std::make_unique<NativeWindow>();
    const std::string title = cp1252_to_utf8(desc.title);
    n->window = SDL_CreateWindow(
        title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w.clientW.load() > 0 ? w.clientW.load() : 640,
        w.clientH.load() > 0 ? w.clientH.load() : 480, SDL_WINDOW_HIDDEN | SDL_WINDOW_RESIZABLE);
    if (!n->window) return false;
    n->renderer = SDL_CreateRenderer(n->window, -1, 0);
    if (!n->renderer) n->renderer = SDL_CreateRenderer(n->window, -1, SDL_RENDERER_SOFTWARE);
    if (!n->renderer) {
      SDL_DestroyWindow(n->window);
      return false;
    }
    w.native = n.release();
    Place(w);
    SDL_StartTextInput();
    return true;
  }

  void Close(Window& w) override {
    NativeWindow* n = w.native;
    if (!n) return;
    if (n->texture) SDL_DestroyTexture(n->texture);
    SDL_DestroyRenderer(n->renderer);
    SDL_DestroyWindow(n->window);
    delete n;
    w.native = nullptr;
  }

  void Place(Window& w) override {
    NativeWindow* n = w.native;
    if (!n) return;
    const int cw = w.clientW.load(), ch = w.clientH.load();
    if (w.popup.load()) {
      // The full screen: the desktop's mode kept, the frames scaled to it with black bars.
      SDL_SetWindowFullscreen(n->window, SDL_WINDOW_FULLSCREEN_DESKTOP);
    } else {
      // Sized and placed before and after leaving the full screen: leaving it restores the size and
      // place the window had before it, and the renderer would keep the full screen's size.
      SDL_SetWindowSize(n->window, cw, ch);
      SDL_SetWindowPosition(n->window, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
      SDL_SetWindowFullscreen(n->window, 0);
      SDL_SetWindowBordered(n->window, SDL_TRUE);
      SDL_SetWindowSize(n->window, cw, ch);
      SDL_SetWindowPosition(n->window, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
    }
    SDL_RenderSetLogicalSize(n->renderer, cw, ch);
  }

  void Show(Window& w, int command) override {
    NativeWindow* n = w.native;
    if (!n) return;
    switch (command) {
      case SW_HIDE: SDL_HideWindow(n->window); break;
      case SW_MINIMIZE: SDL_MinimizeWindow(n->window); break;
      case SW_RESTORE:
      case SW_SHOWNORMAL:
        SDL_ShowWindow(n->window);
        SDL_RestoreWindow(n->window);
        break;
      default: SDL_ShowWindow(n->window); break;
    }
  }

  void SetTitle(Window& w, const std::string& title) override {
    if (w.native) SDL_SetWindowTitle(w.native->window, cp1252_to_utf8(title).c_str());
  }

  void SetIcon(Window& w) override {
    if (!w.native) return;
    std::vector<uint32_t> pixels;
    int width = 0, height = 0;
    {
      std::lock_guard<std::mutex> lock(w.titleMutex);
      pixels = w.icon;
      width = w.iconW;
      height = w.iconH;
    }
    if (pixels.empty()) return;
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormatFrom(pixels.data(), width, height, 32, width * 4, SDL_PIXELFORMAT_ARGB8888);
    if (!surface) return;
    SDL_SetWindowIcon(w.native->window, surface);
    SDL_FreeSurface(surface);
  }

  void Pump(Window& main) override {
    if (!main.native) return;
    SDL_Event e;
    while (SDL_PollEvent(&e)) TakeIn(main, e);
    ApplyInput(main);
    show_frame(*main.native);
  }

  void ShowPresented(Window& main) override {
    if (main.native) show_frame(*main.native);
  }

  // SDL's wait sleeps on the display's connection; a wake event pushed from another thread ends it.
  void WaitEvents(Window& main, uint32_t ms) override {
    if (!main.native) return;
    SDL_Event e;
    if (SDL_WaitEventTimeout(&e, static_cast<int>(ms))) TakeIn(main, e);
  }

  void Wake() override {
    const uint32_t type = g_wakeEvent.load();
    if (type == 0 || type == static_cast<uint32_t>(-1)) return;
    SDL_Event e{};
    e.type = type;
    SDL_PushEvent(&e);
  }

  static void TakeIn(Window& main, const SDL_Event& e) {
    if (e.type == SDL_WINDOWEVENT)
      handle_window_event(main, e.window);
    else
      detail::input_from_sdl_event(e);
  }

  void ApplyInput(Window& main) override {
    if (main.native) detail::apply_input_to_sdl(main.native->window, main.native->renderer);
  }

  // SDL's events are polled, not signalled: the main thread waits in SDL's own wait.
  bool Polls(const Window& main) const override { return main.native != nullptr; }

  void Shutdown() override {
    if (video_.exchange(false)) SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }

  bool OnScreen() const override { return true; }

 private:
  std::atomic<bool> video_{false};
};

}  // namespace

WindowBackend& sdl_window_backend() {
  static SdlWindowBackend backend;
  return backend;
}

}  // namespace plat

#if defined(__SANITIZE_ADDRESS__)
// The desktop bus library that SDL's video and audio start keeps a buffer past its own shutdown;
// under the leak checker that would fail every run that opens a window. Weak, so a program may
// give a list of its own.
extern "C" __attribute__((weak)) const char* __lsan_default_suppressions() { return "leak:libdbus-1.so\n"; }
#endif
