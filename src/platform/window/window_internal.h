// Shared state of the window module's files.
#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>

#include "platform/window/window.h"

struct SDL_Renderer;
struct SDL_Window;

namespace plat::detail {

struct Queue {
  std::mutex m;
  std::condition_variable cv;
  std::deque<MSG> msgs;
  bool quit = false;
  int quitCode = 0;
  uint64_t wakes = 0;   // counts wake_main_thread calls, so a wake during a pump is not lost
};

std::shared_ptr<Queue> queue_of(uint32_t threadId, bool create);
bool real_backend();
// The main window's client geometry (client size 0 when there is none).
void client_geometry(int& originX, int& originY, int& width, int& height);
// Posts to the main window when there is one.
void post_to_main(uint32_t message, WPARAM wParam, LPARAM lParam);
void run_on_main(std::function<void()> fn);

SDL_Renderer* main_renderer();   // main thread, real back end; null otherwise
SDL_Window* main_sdl_window();

// input.cpp
void input_drain_script();
void input_apply_on_main();          // SDL cursor, capture, relative mode (real back end)
bool input_relative_mode();
void input_pump_sdl_event(const void* sdlEvent);

// present.cpp
void present_release_window();       // drops the texture (before the renderer goes)

}  // namespace plat::detail
