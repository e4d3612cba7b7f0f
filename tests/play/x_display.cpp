/*
 * Starts a private Xvfb server as a child process and talks to it over an Xlib connection: it
 * finds a process's windows by their _NET_WM_PID, sends input through XTest and reads pixels off
 * the root window. Xvfb::start learns the display name through a pipe, and XClient::open takes
 * that name. Both window searches share one recursive walk of the window tree and differ only in
 * the visitor they pass. Destroy an XClient before its Xvfb, because Xlib ends the process when it
 * finds its connection broken. Input calls flush without waiting; sync() is the call that waits.
 */
#include "x_display.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <thread>
#include <vector>

namespace play {

namespace {

// A window that closes while it is looked at is no fault of the walk: X errors are ignored (the
// calls then report nothing found) instead of ending the process as Xlib's default handler does.
int ignore_x_error(Display*, XErrorEvent*) { return 0; }

// Polls every 20 ms with WNOHANG so that the limit holds. True means the child is reaped and its
// pid must not be used again; after false the caller still has to reap it.
bool wait_for_child(pid_t pid, std::chrono::milliseconds limit) {
  const auto end = std::chrono::steady_clock::now() + limit;
  while (std::chrono::steady_clock::now() < end) {
    if (waitpid(pid, nullptr, WNOHANG) == pid) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return false;
}

// The value of a window's _NET_WM_PID, or 0.
pid_t window_pid(Display* d, Window w, Atom pidAtom) {
  Atom type = None;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  pid_t pid = 0;
  // Xlib returns format-32 items as unsigned longs, which take 8 bytes each on 64-bit Linux, hence
  // the cast. A missing property also succeeds, but with type None, so the type is checked too.
  if (XGetWindowProperty(d, w, pidAtom, 0, 1, False, XA_CARDINAL, &type, &format, &count, &after, &data) == Success &&
      data && type == XA_CARDINAL && format == 32 && count == 1)
    pid = static_cast<pid_t>(*reinterpret_cast<unsigned long*>(data));
  if (data) XFree(data);
  return pid;
}

// Calls `visit(window, area)` for each viewable window below `parent` (itself included) that belongs to `pid`,
// parents before their children.
template <class Visit>
void each_pid_window(Display* d, Window parent, Atom pidAtom, pid_t pid, Visit& visit) {
  XWindowAttributes attrs;
  // The walk goes on below a window that does not match, since a frame around the process's window
  // may belong to another process.
  if (window_pid(d, parent, pidAtom) == pid && XGetWindowAttributes(d, parent, &attrs) && attrs.map_state == IsViewable)
    visit(parent, attrs.width * attrs.height);
  Window root = 0, up = 0, *children = nullptr;
  unsigned int count = 0;
  // Fails when the window has closed since its parent was listed; only that subtree is skipped.
  if (!XQueryTree(d, parent, &root, &up, &children, &count)) return;
  for (unsigned int i = 0; i < count; ++i) each_pid_window(d, children[i], pidAtom, pid, visit);
  if (children) XFree(children);
}

// A window's title: _NET_WM_NAME in UTF-8, else WM_NAME.
std::string window_title(Display* d, Window w) {
  const Atom utf8 = XInternAtom(d, "UTF8_STRING", False);
  Atom type = None;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  std::string title;
  // The length counts 32-bit units, so 256 reads at most 1024 bytes and a longer title is cut
  // there.
  if (XGetWindowProperty(d, w, XInternAtom(d, "_NET_WM_NAME", False), 0, 256, False, utf8, &type, &format, &count,
                         &after, &data) == Success &&
      data && type == utf8 && format == 8)
    title.assign(reinterpret_cast<const char*>(data), count);
  if (data) XFree(data);
  if (title.empty()) {
    char* name = nullptr;
    if (XFetchName(d, w, &name) && name) title = name;
    if (name) XFree(name);
  }
  return title;
}

// A channel's 8-bit value from a pixel and the channel's mask.
uint8_t channel(unsigned long pixel, unsigned long mask) {
  // With no bit set, the loop below would find nothing to stop at.
  if (!mask) return 0;
  int shift = 0;
  while (!((mask >> shift) & 1)) ++shift;
  // Scales the field to the full 8 bits. Mask 0xF800 gives shift 11 and max 31, so a field of 16
  // becomes 16 * 255 / 31 = 131; an 8-bit field keeps its value.
  const unsigned long max = mask >> shift;
  return static_cast<uint8_t>(((pixel & mask) >> shift) * 255 / max);
}

}  // namespace

std::unique_ptr<Xvfb> Xvfb::start(int width, int height, std::string& error) {
  int fds[2];
  if (pipe(fds) != 0) {
    error = "no pipe for Xvfb's display number";
    return nullptr;
  }
  const std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x24";
  // Built before the fork, so the child has no strings to allocate. The number stays valid in Xvfb
  // because a descriptor from pipe() survives exec.
  const std::string fd = std::to_string(fds[1]);
  const pid_t pid = fork();
  if (pid == 0) {
    close(fds[0]);
    const int null = open("/dev/null", O_RDWR);
    dup2(null, STDIN_FILENO);
    dup2(null, STDOUT_FILENO);
    dup2(null, STDERR_FILENO);
    execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", screen.c_str(), "-nolisten", "tcp", "-noreset",
           static_cast<char*>(nullptr));
    // Reached only when exec fails. _exit skips the parent's exit handlers and buffered output,
    // and the closing pipe tells the parent that no number will come.
    _exit(127);
  }
  // While the parent held its own write end, read would never see end of file after the child's
  // death.
  close(fds[1]);
  if (pid < 0) {
    close(fds[0]);
    error = "cannot start Xvfb";
    return nullptr;
  }
  // Xvfb writes the display number it took once it accepts clients.
  std::string number;
  pollfd p{fds[0], POLLIN, 0};
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (std::chrono::steady_clock::now() < end) {
    // Waits in slices of 100 ms so that the deadline is checked even when the server stays silent.
    if (poll(&p, 1, 100) <= 0) continue;
    char c;
    if (read(fds[0], &c, 1) != 1 || c == '\n') break;
    number += c;
  }
  close(fds[0]);
  // Covers both a child that has exited and one that hangs: until it is reaped its pid cannot be
  // reused, so the kill hits no other process.
  if (number.empty()) {
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    error = "Xvfb did not start within 20 s (is it installed?)";
    return nullptr;
  }
  return std::unique_ptr<Xvfb>(new Xvfb(pid, ":" + number));
}

Xvfb::~Xvfb() {
  kill(pid_, SIGTERM);
  // SIGTERM lets the server shut down by itself; after 5 s it is killed, and the blocking wait
  // leaves no zombie.
  if (!wait_for_child(pid_, std::chrono::seconds(5))) {
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
  }
}

std::unique_ptr<XClient> XClient::open(const std::string& display, std::string& error) {
  // The handler is process-wide, so it applies to every Xlib connection, not just this one.
  XSetErrorHandler(ignore_x_error);
  Display* d = XOpenDisplay(display.c_str());
  if (!d) {
    error = "cannot open display " + display;
    return nullptr;
  }
  int event = 0, errorBase = 0, major = 0, minor = 0;
  if (!XTestQueryExtension(d, &event, &errorBase, &major, &minor)) {
    XCloseDisplay(d);
    error = "display " + display + " has no XTest extension";
    return nullptr;
  }
  return std::unique_ptr<XClient>(new XClient(d));
}

XClient::~XClient() { XCloseDisplay(display_); }

unsigned long XClient::window_of(pid_t pid) const {
  const Atom pidAtom = XInternAtom(display_, "_NET_WM_PID", False);
  // The largest: the game's main window rather than a child or a tool window.
  Window best = 0;
  int bestArea = 0;
  auto largest = [&](Window w, int area) {
    // Strictly greater: of two windows of equal area the one visited first stays, so a parent wins
    // over a child that fills it.
    if (area > bestArea) best = w, bestArea = area;
  };
  each_pid_window(display_, DefaultRootWindow(display_), pidAtom, pid, largest);
  return best;
}

unsigned long XClient::window_titled(pid_t pid, const std::string& title, unsigned long except) const {
  const Atom pidAtom = XInternAtom(display_, "_NET_WM_PID", False);
  // The smallest with this title: a dialog's own window rather than a frame around it.
  Window best = 0;
  int bestArea = 0;
  auto smallest = [&](Window w, int area) {
    // The title is compared last because reading it costs round trips to the server.
    if (w != except && (best == 0 || area < bestArea) && window_title(display_, w) == title) best = w, bestArea = area;
  };
  each_pid_window(display_, DefaultRootWindow(display_), pidAtom, pid, smallest);
  return best;
}

bool XClient::has_focus(unsigned long window) const {
  Window focus = 0;
  int revert = 0;
  XGetInputFocus(display_, &focus, &revert);
  const Window root = DefaultRootWindow(display_);
  // Climbs from the focused window towards the root, so focus on a nested child counts for
  // `window`. None and PointerRoot are special values, not windows to query.
  while (focus && focus != PointerRoot && focus != root) {
    if (focus == window) return true;
    Window top = 0, up = 0, *children = nullptr;
    unsigned int count = 0;
    if (!XQueryTree(display_, focus, &top, &up, &children, &count)) return false;
    if (children) XFree(children);
    focus = up;
  }
  return false;
}

Rect XClient::placement(unsigned long window) const {
  XWindowAttributes attrs;
  if (!window || !XGetWindowAttributes(display_, window, &attrs) || attrs.map_state != IsViewable) return {};
  int x = 0, y = 0;
  Window child = 0;
  // Translates the window's own origin, because attrs.x and attrs.y are relative to the parent,
  // which may be a frame.
  if (!XTranslateCoordinates(display_, window, DefaultRootWindow(display_), 0, 0, &x, &y, &child)) return {};
  return {x, y, attrs.width, attrs.height};
}

Rect XClient::root_size() const {
  const int screen = DefaultScreen(display_);
  return {0, 0, DisplayWidth(display_, screen), DisplayHeight(display_, screen)};
}

Picture XClient::grab(Rect area) const {
  Picture out;
  // The area must lie inside the root window; otherwise the server answers with an error and the
  // image is null.
  XImage* image = XGetImage(display_, DefaultRootWindow(display_), area.x, area.y, static_cast<unsigned>(area.w),
                            static_cast<unsigned>(area.h), AllPlanes, ZPixmap);
  if (!image) return out;
  out.width = area.w;
  out.height = area.h;
  out.rgb.resize(static_cast<size_t>(area.w) * area.h * 3);
  for (int y = 0; y < area.h; ++y)
    for (int x = 0; x < area.w; ++x) {
      const unsigned long pixel = XGetPixel(image, x, y);
      uint8_t* p = out.at(x, y);
      p[0] = channel(pixel, image->red_mask);
      p[1] = channel(pixel, image->green_mask);
      p[2] = channel(pixel, image->blue_mask);
    }
  XDestroyImage(image);
  return out;
}

void XClient::move_to(int rootX, int rootY) {
  // The last argument is a delay in milliseconds; CurrentTime is 0, so the event is sent at once.
  XTestFakeMotionEvent(display_, DefaultScreen(display_), rootX, rootY, CurrentTime);
  XFlush(display_);
}

void XClient::button(int number, bool down) {
  XTestFakeButtonEvent(display_, static_cast<unsigned>(number), down ? True : False, CurrentTime);
  XFlush(display_);
}

bool XClient::key(const std::string& keysym, bool down) {
  const KeySym sym = XStringToKeysym(keysym.c_str());
  if (sym == NoSymbol) return false;
  // Only the key is looked up, not its modifiers: "A" and "a" press the same key, and Shift has to
  // be sent separately.
  const KeyCode code = XKeysymToKeycode(display_, sym);
  if (!code) return false;
  XTestFakeKeyEvent(display_, code, down ? True : False, CurrentTime);
  XFlush(display_);
  return true;
}

// False keeps events already queued on the connection.
void XClient::sync() const { XSync(display_, False); }

}  // namespace play
