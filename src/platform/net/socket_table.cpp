/*
 * Maps socket handles to shared Sock records and ends those records. Look-ups hand out shared
 * pointers, so a record outlives its removal while a call still uses it. Closing takes two steps:
 * the entry leaves the table, then close_socket ends the queued operations and closes the
 * descriptor.
 */
#include <unistd.h>

#include <unordered_map>
#include <utility>

#include "platform/net/net_internal.h"
#include "platform/net/winsock.h"

namespace plat::net {
namespace {

// Handles count up in steps of 4 from 4 and are never given twice, so a handle that an operation,
// a record or the layer's thread still holds can never name another socket.
struct Table {
  std::mutex lock;
  std::unordered_map<SOCKET, std::shared_ptr<Sock>> sockets;
  SOCKET next = 4;
};

Table& table() {
  static auto* t = new Table;  // never destroyed: the layer's thread may outlive static objects
  return *t;
}

}  // namespace

SOCKET add_socket(int fd, int type, bool bound) {
  auto s = std::make_shared<Sock>();
  s->fd = fd;
  s->type = type;
  s->bound = bound;
  s->scope = current_scope();
  Table& t = table();
  {
    std::lock_guard<std::mutex> lock(t.lock);
    s->handle = t.next;
    t.next += 4;
    t.sockets.emplace(s->handle, s);
  }
  // The entry is in the table before the watch begins, so the handle given to the reactor already
  // resolves.
  if (!reactor_watch(fd, s->handle)) {
    const int error = WSAGetLastError();
    take_socket(s->handle);
    ::close(fd);
    fail(error);
    return INVALID_SOCKET;
  }
  return s->handle;
}

std::shared_ptr<Sock> lookup_socket(SOCKET s) {
  Table& t = table();
  std::lock_guard<std::mutex> lock(t.lock);
  auto it = t.sockets.find(s);
  return it == t.sockets.end() ? nullptr : it->second;
}

std::shared_ptr<Sock> find_socket(SOCKET s) {
  std::shared_ptr<Sock> sock = lookup_socket(s);
  if (!sock) fail(WSAENOTSOCK);
  return sock;
}

std::shared_ptr<Sock> take_socket(SOCKET s) {
  Table& t = table();
  std::shared_ptr<Sock> sock;
  {
    std::lock_guard<std::mutex> lock(t.lock);
    auto it = t.sockets.find(s);
    if (it != t.sockets.end()) {
      sock = std::move(it->second);
      t.sockets.erase(it);
    }
  }
  if (!sock) fail(WSAENOTSOCK);
  return sock;
}

void close_socket(Sock& s) {
  std::lock_guard<std::mutex> serving(s.serving);
  std::lock_guard<std::mutex> lock(s.lock);
  // A second call must not close the descriptor number again, since the host may have given it to
  // another socket.
  if (s.closed) return;
  s.closed = true;
  for (std::deque<Op*>* queue : {&s.reads, &s.writes}) {
    for (Op* op : *queue) {
      // The error goes in before finish, after which the operation is not touched: a blocking
      // accept or connect keeps it on its caller's stack.
      op->error = op->overlapped ? WSA_OPERATION_ABORTED : WSAEINTR;
      finish(op);
    }
    queue->clear();
  }
  s.acceptEvent = nullptr;
  reactor_forget(s.fd);
  ::close(s.fd);
  s.fd = -1;
}

void close_all_sockets() {
  Table& t = table();
  std::unordered_map<SOCKET, std::shared_ptr<Sock>> all;
  {
    // Swapped out under the table's lock but closed after its release, so no socket's lock is
    // taken inside it.
    std::lock_guard<std::mutex> lock(t.lock);
    all.swap(t.sockets);
  }
  for (auto& [handle, sock] : all) close_socket(*sock);
}

}  // namespace plat::net
