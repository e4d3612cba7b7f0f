/*
 * Settles once per process between SDL and headless back ends and installs the window, dialog and
 * mixer choices to match. The first platform_init fixes g_headless for good. g_sdlStarted carries
 * the need for SDL_Quit over to platform_shutdown.
 */
#include "platform/platform.h"

#include <SDL.h>

#include <atomic>
#include <cstdlib>
#include <cstring>

#include "platform/sound/mixer.h"
#include "platform/sys/dialog.h"
#include "platform/window/sdl_message_box.h"
#include "platform/window/window_backend.h"

namespace plat {
namespace {

std::atomic<int> g_headless{-1};  // -1: not decided yet
std::atomic<bool> g_sdlStarted{false};

bool env_says_headless() {
  const char* h = std::getenv("GH2_HEADLESS");
  // GH2_HEADLESS set to 0 or to nothing does not force windows; the display variables then decide.
  if (h && std::strcmp(h, "0") != 0 && *h) return true;
  const char* x = std::getenv("DISPLAY");
  const char* w = std::getenv("WAYLAND_DISPLAY");
  return !(x && *x) && !(w && *w);
}

}  // namespace

bool platform_headless() { return g_headless.load() == 1; }

void platform_init(int, char**) {
  int undecided = -1;
  // Only the call that swaps out -1 goes on, so the back ends are installed once.
  if (!g_headless.compare_exchange_strong(undecided, env_says_headless() ? 1 : 0)) return;
  if (g_headless.load() == 1) {
    set_window_backend(headless_window_backend());
    set_dialog_backend(stderr_dialog_backend());
    snd::set_mixer_backend(snd::make_silent_mixer);
    return;
  }
  // The real back ends start SDL's video and audio subsystems when they first need them.
  if (SDL_Init(0) == 0) g_sdlStarted = true;
  set_window_backend(sdl_window_backend());
  set_dialog_backend(sdl_dialog_backend());
  snd::set_mixer_backend(snd::make_sdl_mixer);
}

void platform_shutdown() {
  // The exchange lets a single call quit SDL.
  if (g_sdlStarted.exchange(false)) SDL_Quit();
}

}  // namespace plat
