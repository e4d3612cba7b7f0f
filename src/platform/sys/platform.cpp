#include "platform/sys/platform.h"

#include <atomic>
#include <cstdlib>
#include <cstring>

namespace plat {
namespace {
std::atomic<int> g_headless{-1};  // -1: not decided yet

bool env_says_headless() {
  const char* h = std::getenv("GH2_HEADLESS");
  if (h && std::strcmp(h, "0") != 0 && *h) return true;
  const char* x = std::getenv("DISPLAY");
  const char* w = std::getenv("WAYLAND_DISPLAY");
  return !(x && *x) && !(w && *w);
}
}  // namespace

void platform_init(int, char**) {
  int expected = -1;
  g_headless.compare_exchange_strong(expected, env_says_headless() ? 1 : 0);
}

void platform_shutdown() {}

bool headless() {
  if (g_headless.load() < 0) platform_init(0, nullptr);
  return g_headless.load() == 1;
}

void set_headless(bool on) { g_headless.store(on ? 1 : 0); }

}  // namespace plat

#if defined(__SANITIZE_ADDRESS__)
// The desktop bus library that SDL's video and audio start keeps a buffer past its own shutdown;
// under the leak checker that would fail every run that opens a window. Weak, so a program may
// give a list of its own.
extern "C" __attribute__((weak)) const char* __lsan_default_suppressions() {
  return "leak:libdbus-1.so\n";
}
#endif
