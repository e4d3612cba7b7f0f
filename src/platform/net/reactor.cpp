// The layer's thread: one epoll set holds every socket (edge-triggered, keyed by handle) and an
// eventfd that stops the thread. On each report the thread carries out what waits on that socket.
// An edge that comes while nothing waits is lost on purpose: every operation first tries at once
// under the socket's lock, so data that came before it is found then.
#include <sys/epoll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <thread>

#include "platform/net/net_internal.h"
#include "platform/net/winsock.h"

namespace plat::net {
namespace {

constexpr uint64_t kStopKey = 0;  // socket handles are never 0

struct Reactor {
  std::mutex lock;  // guards the fields while the thread starts, stops and sockets come and go
  int epoll = -1;
  int stop = -1;
  std::thread thread;
};

Reactor& reactor() {
  static auto* r = new Reactor;  // never destroyed, so a thread left running at exit finds it
  return *r;
}

void serve_socket(SOCKET handle, uint32_t events) {
  std::shared_ptr<Sock> s = lookup_socket(handle);
  if (!s) return;
  std::lock_guard<std::mutex> serving(s->serving);
  DeferredSignals signals;  // signalled after the lock below is let go
  std::lock_guard<std::mutex> lock(s->lock);
  serve(*s, events);
}

void run(int epoll) {
  epoll_event events[64];
  for (;;) {
    const int n = epoll_wait(epoll, events, 64, -1);
    if (n < 0) {
      if (errno == EINTR) continue;
      return;
    }
    for (int i = 0; i < n; ++i) {
      if (events[i].data.u64 == kStopKey) return;
      serve_socket(static_cast<SOCKET>(events[i].data.u64), events[i].events);
    }
  }
}

}  // namespace

bool reactor_start() {
  Reactor& r = reactor();
  std::lock_guard<std::mutex> lock(r.lock);
  if (r.epoll >= 0) return true;
  const int epoll = epoll_create1(EPOLL_CLOEXEC);
  const int stop = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
  epoll_event ev{};
  ev.events = EPOLLIN;
  ev.data.u64 = kStopKey;
  if (epoll < 0 || stop < 0 || epoll_ctl(epoll, EPOLL_CTL_ADD, stop, &ev) < 0) {
    if (epoll >= 0) close(epoll);
    if (stop >= 0) close(stop);
    return false;
  }
  r.epoll = epoll;
  r.stop = stop;
  r.thread = std::thread(run, epoll);
  return true;
}

void reactor_stop() {
  Reactor& r = reactor();
  std::thread thread;
  int epoll, stop;
  {
    // The thread is joined outside the lock: it may be waiting for a socket whose closer waits
    // for this lock in reactor_forget.
    std::lock_guard<std::mutex> lock(r.lock);
    if (r.epoll < 0) return;
    thread = std::move(r.thread);
    epoll = r.epoll;
    stop = r.stop;
    r.epoll = r.stop = -1;
  }
  const uint64_t one = 1;
  while (write(stop, &one, sizeof(one)) < 0 && errno == EINTR) {
  }
  thread.join();
  close(epoll);
  close(stop);
}

bool reactor_watch(int fd, SOCKET handle) {
  Reactor& r = reactor();
  std::lock_guard<std::mutex> lock(r.lock);
  if (r.epoll < 0) {
    fail(WSANOTINITIALISED);
    return false;
  }
  epoll_event ev{};
  ev.events = EPOLLIN | EPOLLOUT | EPOLLRDHUP | EPOLLET;
  ev.data.u64 = handle;
  if (epoll_ctl(r.epoll, EPOLL_CTL_ADD, fd, &ev) < 0) {
    fail(wsa_error_from_errno(errno));
    return false;
  }
  return true;
}

void reactor_forget(int fd) {
  Reactor& r = reactor();
  std::lock_guard<std::mutex> lock(r.lock);
  if (r.epoll >= 0) epoll_ctl(r.epoll, EPOLL_CTL_DEL, fd, nullptr);
}

}  // namespace plat::net
