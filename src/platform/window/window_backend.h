// The window layer's back ends. The real one opens an SDL2 window with a renderer for each window,
// turns the platform's events into input and messages and shows the latest presented frame; the
// headless one keeps windows in memory only (geometry, messages, input and presented frames work,
// nothing is shown). The headless one is in use until platform_init picks; a window stays with the
// back end that opened it.
#pragma once

#include <string>

#include "platform/window/window_types.h"

namespace plat {

class WindowBackend {
 public:
  virtual ~WindowBackend() = default;

  // Sets the window's geometry for the description and opens its platform window, hidden.
  // False when the platform cannot.
  virtual bool Open(Window& w, const WindowDesc& desc) = 0;

  // The calls below come from the main thread.
  virtual void Close(Window& w) = 0;
  virtual void Place(Window& w) = 0;                               // after a change of style or client size
  virtual void Show(Window& w, int command) = 0;                   // SW_*, after the window's flags changed
  virtual void SetTitle(Window& w, const std::string& title) = 0;  // code page 1252
  // Shows the window's icon (Window::icon); nothing to show without a screen.
  virtual void SetIcon(Window&) {}
  // Turns the platform's pending events into input and messages, applies the cursor and the
  // capture, and shows the latest presented frame.
  virtual void Pump(Window& main) = 0;
  // Shows the latest presented frame now, without the platform's events: a frame presented by the
  // main thread itself, which does not pump while it draws (the start-up videos).
  virtual void ShowPresented(Window&) {}
  // Applies the cursor's visibility, the capture and a pending cursor move.
  virtual void ApplyInput(Window& main) = 0;
  // Whether the main thread has to poll for the platform's events while it waits for a message.
  virtual bool Polls(const Window& main) const = 0;
  // For a back end that polls: waits up to `ms` for the platform's next event and takes it in as
  // Pump does (main thread). A Wake from another thread ends the wait early.
  virtual void WaitEvents(Window& main, uint32_t ms) {
    (void)main;
    (void)ms;
  }
  // Ends a WaitEvents under way (any thread).
  virtual void Wake() {}

  // Ends what the back end started on the platform (its video subsystem).
  virtual void Shutdown() = 0;
  virtual bool OnScreen() const = 0;
};

WindowBackend& headless_window_backend();
WindowBackend& sdl_window_backend();
// The back end that new windows open with (any thread).
WindowBackend& window_backend();
void set_window_backend(WindowBackend& backend);

}  // namespace plat
