// The X display a walk plays on: an Xvfb server of its own (or a visible display to watch a walk
// by hand), with a player's devices — absolute pointer moves, buttons and keys sent through XTest,
// so the game receives them as it receives a real mouse and keyboard — and its eyes, pictures of a
// window's pixels read back from the server.
#pragma once

#include <sys/types.h>

#include <memory>
#include <string>

#include "picture.h"

using Display = struct _XDisplay;

namespace play {

// An Xvfb server on a free display number, with one screen of the given size and 24-bit colour;
// stopped when the object goes.
class Xvfb {
 public:
  // Null, with the reason in `error`, when the server did not start within 20 s.
  static std::unique_ptr<Xvfb> start(int width, int height, std::string& error);
  ~Xvfb();
  Xvfb(const Xvfb&) = delete;
  Xvfb& operator=(const Xvfb&) = delete;
  const std::string& display() const { return display_; }

 private:
  Xvfb(pid_t pid, std::string display) : pid_(pid), display_(std::move(display)) {}
  pid_t pid_;
  std::string display_;
};

// One client connection to the display: finds the game's window and drives and reads it.
class XClient {
 public:
  // Null, with the reason in `error`, when the display cannot be opened or lacks XTest.
  static std::unique_ptr<XClient> open(const std::string& display, std::string& error);
  ~XClient();
  XClient(const XClient&) = delete;
  XClient& operator=(const XClient&) = delete;

  // The mapped top-level window of that process (by its _NET_WM_PID), 0 while there is none.
  unsigned long window_of(pid_t pid) const;
  // A viewable window of that process with this title (UTF-8) other than `except`, the smallest
  // when several are (a message box is captioned as its program); 0 while there is none.
  unsigned long window_titled(pid_t pid, const std::string& title, unsigned long except) const;
  // Whether the keyboard's input goes to the window or one of its children.
  bool has_focus(unsigned long window) const;
  // The window's client area on the root window; w == 0 when the window is gone.
  Rect placement(unsigned long window) const;
  Rect root_size() const;
  // The pixels of the root window inside `area` (an empty picture when the read fails).
  Picture grab(Rect area) const;

  void move_to(int rootX, int rootY);
  void button(int number, bool down);              // 1 left, 2 middle, 3 right
  bool key(const std::string& keysym, bool down);  // an X keysym name ("Escape", "F5", "a"); false if unknown
  // Waits until the server has handled every request sent so far.
  void sync() const;

 private:
  explicit XClient(Display* display) : display_(display) {}
  Display* display_;
};

}  // namespace play
