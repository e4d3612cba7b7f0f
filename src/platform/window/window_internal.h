// Shared state of the window module's files: the window record, the message queues and the calls
// between the windows, the queues, the main thread's pump, the input snapshot and the back ends.
#pragma once

#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/window/window_types.h"

namespace plat {

class WindowBackend;
struct NativeWindow;  // a back end's own part of a window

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
  // The icon as 0xAARRGGBB pixels, top row first (guarded by titleMutex).
  std::vector<uint32_t> icon;
  int iconW = 0, iconH = 0;
  WindowBackend* backend = nullptr;  // the back end that opened it
  NativeWindow* native = nullptr;    // the back end's part; main thread only
};

namespace detail {

// window.cpp
// The record of a window handle, or null for a handle that is not (or no more) one.
Window* find_window(HWND hwnd);
// The thread that created the main window (0 when there is none).
uint32_t main_thread_id();
// Sets the client size and the place on the virtual screen for a style (a pop-up takes the screen).
void set_geometry(Window& w, bool popup, int clientWidth, int clientHeight);
// The desktop's size as the real back end found it (0, 0: unknown).
void set_desktop_size(int width, int height);
// The main window's client geometry (client size 0 when there is none).
void client_geometry(int& originX, int& originY, int& width, int& height);
// Posts to the main window when there is one.
void post_to_main(uint32_t message, WPARAM wParam, LPARAM lParam);

// message_queue.cpp
struct Queue {
  std::mutex m;
  std::condition_variable cv;
  std::deque<MSG> msgs;
  bool quit = false;
  int quitCode = 0;
  uint64_t wakes = 0;  // counts wake_main_thread calls, so a wake during a pump is not lost
  // The main thread waits in the platform's event wait (a polling back end): a wake or a message
  // posted then has to end that wait too, once.
  bool platformWait = false;
  bool platformWoken = false;
};
std::shared_ptr<Queue> queue_of(uint32_t threadId, bool create);
void reset_queues();

// main_thread.cpp
void run_on_main(std::function<void()> fn);
// Whether the main thread polls the platform's events instead of sleeping until a message comes.
bool main_thread_polls();
// The main window's back end waits up to `ms` for a platform event (main thread) / ends that wait
// (any thread).
void wait_platform_events(uint32_t ms);
void wake_platform_wait();
// Ends the main thread's platform wait when it is in one (the queue's lock held).
void end_platform_wait_locked(Queue& q);
// Applies cursor, capture and cursor moves to the main window's back end.
void apply_input();
void reset_requests();

// input.cpp
// Moves input_serial on: a window procedure has handled a message (main thread).
void note_message_handled();
bool input_relative_mode();
bool input_cursor_shown();
// The cursor position to move the platform's cursor to, once after each SetCursorPos.
bool input_take_warp(int& screenX, int& screenY);
// Feeds the pending events of the input source to the entry points.
void input_take_source_events();
// Clears the snapshot, the capture and the cursor counter; drops the source's pending events.
void reset_input();

// present.cpp
void reset_present();

}  // namespace detail
}  // namespace plat
