#include <SDL.h>

#include <cstdarg>
#include <cstdio>

#include "platform/sys/dialog.h"
#include "platform/sys/platform.h"
#include "updater/updater.h"

namespace {

// 317 x 82 dialog units in the usual dialog font.
constexpr int kWindowWidth = 476;
constexpr int kWindowHeight = 133;

SDL_Window* g_window = nullptr;
bool g_sdlStarted = false;
std::vector<std::string> g_statusLog;

void paint_window() {
  if (!g_window) return;
  SDL_PumpEvents();
  if (SDL_Surface* s = SDL_GetWindowSurface(g_window)) {
    SDL_FillRect(s, nullptr, SDL_MapRGB(s->format, 0xC0, 0xC0, 0xC0));
    SDL_UpdateWindowSurface(g_window);
  }
}

}  // namespace

void status_window_create() {
  if (plat::headless() || g_window) return;
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return;  // no window: the texts still go to stdout
  g_sdlStarted = true;
  g_window = SDL_CreateWindow("Velmora Dateiupdater", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                              kWindowWidth, kWindowHeight, SDL_WINDOW_SHOWN);
  paint_window();
}

void status_window_destroy() {
  if (g_window) SDL_DestroyWindow(g_window);
  g_window = nullptr;
  if (g_sdlStarted) SDL_Quit();  // the updater is the only user of SDL in its process
  g_sdlStarted = false;
}

void show_status(const std::string& text) {
  g_statusLog.push_back(text);
  std::string out = plat::cp1252_to_utf8(text);
  std::fwrite(out.data(), 1, out.size(), stdout);
  std::fputc('\n', stdout);
  std::fflush(stdout);
  paint_window();
}

void show_status_f(const char* format, ...) {
  char buf[2048];
  va_list ap;
  va_start(ap, format);
  std::vsnprintf(buf, sizeof buf, format, ap);
  va_end(ap);
  show_status(buf);
}

const std::vector<std::string>& status_log() { return g_statusLog; }
void status_log_reset() { g_statusLog.clear(); }
