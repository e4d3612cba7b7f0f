// Operations on a socket: one try each against the non-blocking descriptor, the queues that keep
// them in order, and their end (an overlapped block filled and its event signalled, or a blocking
// caller woken).
#include <poll.h>
#include <sys/epoll.h>
#include <sys/socket.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>

#include "platform/net/net_internal.h"
#include "platform/net/winsock.h"

namespace plat::net {
namespace {

template <class F>
auto retry_interrupted(F call) {
  for (;;) {
    auto r = call();
    if (r >= 0 || errno != EINTR) return r;
  }
}

bool would_block(int err) { return err == EAGAIN || err == EWOULDBLOCK; }

bool attempt_receive(Sock& s, Op& op) {
  ::sockaddr_in source{};
  msghdr m{};
  m.msg_iov = op.buffers.data();
  m.msg_iovlen = op.buffers.size();
  if (op.kind == Op::Kind::kRecvFrom) {
    m.msg_name = &source;
    m.msg_namelen = sizeof(source);
  }
  const ssize_t n = retry_interrupted([&] { return recvmsg(s.fd, &m, 0); });
  if (n < 0) {
    if (!would_block(errno)) {
      op.error = wsa_error_from_errno(errno);
      return true;
    }
    return s.readShut;  // after shutdown a receive that finds nothing ends with 0 bytes
  }
  op.moved = static_cast<size_t>(n);
  if (m.msg_flags & MSG_TRUNC) op.error = WSAEMSGSIZE;
  if (op.kind == Op::Kind::kRecvFrom && op.from && op.fromLength) {
    sockaddr_in from{};
    from.sin_family = AF_INET;
    from.sin_port = source.sin_port;
    from.sin_addr.s_addr = source.sin_addr.s_addr;
    std::memcpy(op.from, &from, sizeof(from));
    *op.fromLength = sizeof(from);
  }
  return true;
}

bool attempt_send(Sock& s, Op& op) {
  if (s.writeShut) {
    op.error = WSAESHUTDOWN;
    return true;
  }
  // Sends until every byte is taken or the host would block: only a send that found the buffer
  // full can count on a later report that there is room again.
  do {
    // The buffers from the first byte not yet sent.
    std::vector<iovec> rest;
    size_t skip = op.moved;
    for (const iovec& v : op.buffers) {
      if (skip >= v.iov_len) {
        skip -= v.iov_len;
        continue;
      }
      rest.push_back({static_cast<char*>(v.iov_base) + skip, v.iov_len - skip});
      skip = 0;
    }
    msghdr m{};
    m.msg_iov = rest.data();
    m.msg_iovlen = rest.size();
    if (op.kind == Op::Kind::kSendTo) {
      m.msg_name = &op.address;
      m.msg_namelen = sizeof(op.address);
    }
    const ssize_t n = retry_interrupted([&] { return sendmsg(s.fd, &m, MSG_NOSIGNAL); });
    if (n < 0) {
      if (would_block(errno)) return false;
      op.error = wsa_error_from_errno(errno);
      return true;
    }
    op.moved += static_cast<size_t>(n);
  } while (op.moved < op.total && op.kind != Op::Kind::kSendTo);
  return true;
}

// Errors that accept reports for one connection that went away before it was taken; the next one
// may be fine.
bool connection_gone(int err) {
  return err == ECONNABORTED || err == EPROTO || err == ENETDOWN || err == ENOPROTOOPT || err == EHOSTDOWN ||
         err == ENONET || err == EHOSTUNREACH || err == ENETUNREACH;
}

bool attempt_accept(Sock& s, Op& op) {
  for (;;) {
    socklen_t length = sizeof(op.address);
    const int fd = accept4(s.fd, reinterpret_cast<::sockaddr*>(&op.address), &length, SOCK_NONBLOCK | SOCK_CLOEXEC);
    if (fd >= 0) {
      op.acceptedFd = fd;
      return true;
    }
    if (errno == EINTR || connection_gone(errno)) continue;
    if (would_block(errno)) return false;
    op.error = wsa_error_from_errno(errno);
    return true;
  }
}

bool attempt_connect(Sock& s, Op& op) {
  int err = 0;
  socklen_t length = sizeof(err);
  if (getsockopt(s.fd, SOL_SOCKET, SO_ERROR, &err, &length) < 0) err = errno;
  if (err != 0) {
    op.error = wsa_error_from_errno(err);
    return true;
  }
  ::sockaddr_in peer{};
  socklen_t peerLength = sizeof(peer);
  return getpeername(s.fd, reinterpret_cast<::sockaddr*>(&peer), &peerLength) == 0;
}

bool connection_waits(int fd) {
  pollfd p{fd, POLLIN, 0};
  return retry_interrupted([&] { return poll(&p, 1, 0); }) > 0 && (p.revents & POLLIN);
}

struct WakeEvent {
  Event* event = event_create(false, false);
  ~WakeEvent() { event_destroy(event); }
};

thread_local DeferredSignals* t_deferred = nullptr;

}  // namespace

DeferredSignals::DeferredSignals() { t_deferred = this; }

DeferredSignals::~DeferredSignals() {
  t_deferred = nullptr;
  for (Event* e : events) event_set(e);
}

bool attempt(Sock& s, Op& op) {
  switch (op.kind) {
    case Op::Kind::kRecv:
    case Op::Kind::kRecvFrom: return attempt_receive(s, op);
    case Op::Kind::kSend:
    case Op::Kind::kSendTo: return attempt_send(s, op);
    case Op::Kind::kAccept: return attempt_accept(s, op);
    case Op::Kind::kConnect: return attempt_connect(s, op);
  }
  return true;
}

void finish(Op* op) {
  if (WSAOVERLAPPED* ov = op->overlapped) {
    // The caller may read the block without waiting (WSAGetOverlappedResult) and use it again at
    // once: the event is read first, then the count written and the result published.
    Event* event = ov->hEvent;
    std::atomic_ref<uintptr_t>(ov->InternalHigh).store(op->moved, std::memory_order_relaxed);
    std::atomic_ref<uintptr_t>(ov->Internal).store(static_cast<uintptr_t>(op->error), std::memory_order_release);
    if (event && t_deferred)
      t_deferred->events.push_back(event);
    else if (event)
      event_set(event);
    delete op;
    return;
  }
  op->done = true;
  event_set(op->wake);
}

void serve_queue(Sock& s, std::deque<Op*>& queue) {
  while (!queue.empty()) {
    Op* op = queue.front();
    if (!attempt(s, *op)) return;
    queue.pop_front();
    finish(op);
  }
}

void serve(Sock& s, uint32_t events) {
  if (s.closed) return;
  if (events & (EPOLLIN | EPOLLRDHUP | EPOLLHUP | EPOLLERR)) serve_queue(s, s.reads);
  if (events & (EPOLLOUT | EPOLLHUP | EPOLLERR)) serve_queue(s, s.writes);
  if (events & EPOLLIN) signal_accept(s);
}

bool start_operation(Sock& s, Op* op, std::deque<Op*> Sock::*queue) {
  std::lock_guard<std::mutex> lock(s.lock);
  if (s.closed) {
    op->error = WSAENOTSOCK;
    return true;
  }
  std::deque<Op*>& q = s.*queue;
  if (q.empty() && attempt(s, *op)) return true;
  q.push_back(op);
  return false;
}

bool wait_operation(Sock& s, Op& op, uint32_t ms) {
  event_wait(op.wake, ms);
  std::lock_guard<std::mutex> lock(s.lock);
  if (op.done) return true;
  for (std::deque<Op*>* queue : {&s.reads, &s.writes})
    queue->erase(std::remove(queue->begin(), queue->end(), &op), queue->end());
  return false;
}

void signal_accept(Sock& s) {
  if (!s.acceptEvent || !s.listening || s.acceptRecorded || !connection_waits(s.fd)) return;
  s.acceptRecorded = true;
  event_set(s.acceptEvent);
}

Event* blocking_wake_event() {
  thread_local WakeEvent wake;
  event_reset(wake.event);
  return wake.event;
}

}  // namespace plat::net
