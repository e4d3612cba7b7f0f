/*
 * Turns SIGINT and SIGTERM into a quit message by way of a semaphore, since very little may be
 * called inside a signal handler. A detached thread sleeps on the semaphore, cancels the message
 * boxes and retries the post every 10 ms until there is a main window. g_pending ties that loop to
 * the reset, which clears it to end the retries.
 */
#include "platform/window/close_signals.h"

#include <semaphore.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <mutex>
#include <thread>

#include "platform/sys/dialog.h"
#include "platform/window/window.h"

namespace plat {
namespace {

constexpr auto kWindowPoll = std::chrono::milliseconds(10);

sem_t g_wake;
std::once_flag g_installed;
std::atomic<bool> g_pending{false};
std::atomic<int> g_count{0};

// Async-signal-safe: only wakes the watcher.
void on_close_signal(int) {
  // sem_post may change errno, which the interrupted code could be about to read.
  const int saved = errno;
  sem_post(&g_wake);
  errno = saved;
}

// Posts the quit message to the main window's thread once the window exists; true when it is done
// with the request.
bool post_close_request() {
  HWND window = main_window();
  if (!window) return false;
  if (is_window(window)) PostMessage(window, WM_QUIT, 0, 0);
  return true;
}

void watch_close_signals() {
  for (;;) {
    if (sem_wait(&g_wake) != 0) continue;  // interrupted
    g_count.fetch_add(1);
    g_pending.store(true);
    cancel_message_boxes();
    while (g_pending.load() && !post_close_request()) std::this_thread::sleep_for(kWindowPoll);
    g_pending.store(false);
  }
}

void install() {
  // The semaphore must be ready before the thread waits on it or a handler posts to it.
  sem_init(&g_wake, 0, 0);
  std::thread(watch_close_signals).detach();
  struct sigaction action {};
  action.sa_handler = on_close_signal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  sigaction(SIGINT, &action, nullptr);
  sigaction(SIGTERM, &action, nullptr);
}

}  // namespace

void close_on_signals() { std::call_once(g_installed, install); }

int close_signal_count() { return g_count.load(); }

void reset_close_signals() {
  g_pending.store(false);
  reset_message_box_cancel();
}

}  // namespace plat
