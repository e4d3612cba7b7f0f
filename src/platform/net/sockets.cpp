// Making, binding, connecting, accepting, shutting down and closing sockets.
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/net/bind_address.h"
#include "platform/net/net_internal.h"
#include "platform/net/winsock.h"

namespace plat {
namespace net {

// Turns the caller's address into the host's form. A length above 16 is accepted and the rest
// ignored; port and address are copied unchanged, as both sides keep them in network order. `out`
// is written only on success.
bool read_address(const sockaddr* name, int length, ::sockaddr_in* out) {
  if (!name || length < static_cast<int>(sizeof(sockaddr_in))) {
    fail(WSAEFAULT);
    return false;
  }
  sockaddr_in in;
  std::memcpy(&in, name, sizeof(in));
  if (in.sin_family != AF_INET) {
    fail(WSAEAFNOSUPPORT);
    return false;
  }
  *out = ::sockaddr_in{};
  out->sin_family = AF_INET;
  out->sin_port = in.sin_port;
  out->sin_addr.s_addr = in.sin_addr.s_addr;
  return true;
}

// Gives an unbound socket the instance's bind address, with port 0 so that the host picks one. The
// caller holds s.lock. When the address is INADDR_ANY nothing is bound and `bound` stays false, so
// the host chooses the local address itself and a later call asks again.
bool bind_unbound(Sock& s) {
  if (s.bound) return true;
  uint32_t address;
  if (!bind_address(s.scope, &address)) return false;
  if (address == INADDR_ANY) return true;
  ::sockaddr_in local{};
  local.sin_family = AF_INET;
  local.sin_addr.s_addr = address;
  if (::bind(s.fd, reinterpret_cast<const ::sockaddr*>(&local), sizeof(local)) < 0) {
    fail(wsa_error_from_errno(errno));
    return false;
  }
  s.bound = true;
  return true;
}

}  // namespace net

namespace {

using net::bind_unbound;
using net::Op;
using net::read_address;
using net::Sock;

// Must directly follow the failed host call, since another call in between could replace errno.
int host_failure() {
  net::fail(net::wsa_error_from_errno(errno));
  return SOCKET_ERROR;
}

// A null `to` means the caller does not want the address. Otherwise `length` must not be null and
// `to` needs room for 16 bytes, which accept_connection checks before it accepts anything.
void write_address(const ::sockaddr_in& from, sockaddr* to, int* length) {
  if (!to) return;
  sockaddr_in out{};
  out.sin_family = AF_INET;
  out.sin_port = from.sin_port;
  out.sin_addr.s_addr = from.sin_addr.s_addr;
  std::memcpy(to, &out, sizeof(out));
  *length = sizeof(out);
}

SOCKET make_socket(int af, int type, int protocol) {
  if (!net::require_started()) return INVALID_SOCKET;
  if (af != AF_INET) {
    net::fail(WSAEAFNOSUPPORT);
    return INVALID_SOCKET;
  }
  if (type != SOCK_STREAM && type != SOCK_DGRAM) {
    net::fail(WSAESOCKTNOSUPPORT);
    return INVALID_SOCKET;
  }
  // Protocol 0 leaves the choice to the host; any other must match the type, so SOCK_STREAM with
  // IPPROTO_UDP ends here.
  if (protocol != 0 && protocol != (type == SOCK_STREAM ? IPPROTO_TCP : IPPROTO_UDP)) {
    net::fail(WSAEPROTONOSUPPORT);
    return INVALID_SOCKET;
  }
  // Non-blocking, because host calls are made while the socket's lock is held; a call that has to
  // block waits on its Op instead.
  const int fd = ::socket(AF_INET, type | SOCK_NONBLOCK | SOCK_CLOEXEC, protocol);
  if (fd < 0) {
    host_failure();
    return INVALID_SOCKET;
  }
  // add_socket closes the descriptor itself when it fails, so there is nothing to undo here.
  return net::add_socket(fd, type, false);
}

SOCKET accept_connection(SOCKET s, sockaddr* address, int* length) {
  if (!net::require_started()) return INVALID_SOCKET;
  if (address && (!length || *length < static_cast<int>(sizeof(sockaddr_in)))) {
    net::fail(WSAEFAULT);
    return INVALID_SOCKET;
  }
  std::shared_ptr<Sock> sock = net::find_socket(s);
  if (!sock) return INVALID_SOCKET;
  // The queue holds a plain pointer to this local, so the function may not return while it is
  // queued; hence the wait without a time limit below.
  Op op(Op::Kind::kAccept);
  op.wake = net::blocking_wake_event();
  bool ended;
  {
    std::lock_guard<std::mutex> lock(sock->lock);
    // closesocket may have run between the look-up and the lock, so `closed` is tested again under
    // the lock.
    if (sock->closed || !sock->listening) {
      net::fail(sock->closed ? WSAENOTSOCK : WSAEINVAL);
      return INVALID_SOCKET;
    }
    if (sock->acceptEvent) {
      // Selected for FD_ACCEPT: never waits, and the event is signalled again while more wait.
      sock->acceptRecorded = false;
      ended = net::attempt(*sock, op);
      net::signal_accept(*sock);
      if (!ended) {
        net::fail(WSAEWOULDBLOCK);
        return INVALID_SOCKET;
      }
    } else {
      // Tried at once only when no earlier accept is waiting, so that connections go to callers in
      // the order they asked. Trying and queuing happen under one hold of the lock.
      ended = sock->reads.empty() && net::attempt(*sock, op);
      if (!ended) sock->reads.push_back(&op);
    }
  }
  if (!ended) net::wait_operation(*sock, op, INFINITE);
  if (op.error) {
    net::fail(op.error);
    return INVALID_SOCKET;
  }
  // Entered as bound, since an accepted connection already has its local address and bind_unbound
  // must leave it alone. The peer's address is written only once the new handle exists.
  const SOCKET accepted = net::add_socket(op.acceptedFd, SOCK_STREAM, true);
  if (accepted != INVALID_SOCKET) write_address(op.address, address, length);
  return accepted;
}

}  // namespace

SOCKET socket(int af, int type, int protocol) { return make_socket(af, type, protocol); }

SOCKET WSASocket(int af, int type, int protocol, std::nullptr_t, uint32_t, uint32_t) {
  return make_socket(af, type, protocol);
}

int bind(SOCKET s, const sockaddr* name, int nameLength) {
  if (!net::require_started()) return SOCKET_ERROR;
  ::sockaddr_in local;
  if (!read_address(name, nameLength, &local)) return SOCKET_ERROR;
  std::shared_ptr<Sock> sock = net::find_socket(s);
  if (!sock) return SOCKET_ERROR;
  std::lock_guard<std::mutex> lock(sock->lock);
  if (sock->closed) {
    net::fail(WSAENOTSOCK);
    return SOCKET_ERROR;
  }
  if (local.sin_addr.s_addr == INADDR_ANY && !net::bind_address(sock->scope, &local.sin_addr.s_addr))
    return SOCKET_ERROR;
  // A TCP port of its own may be taken again at once after its socket closed, while connections
  // that used it wait out their time on the host.
  if (sock->type == SOCK_STREAM && local.sin_port != 0) {
    const int on = 1;
    setsockopt(sock->fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof(on));
  }
  if (::bind(sock->fd, reinterpret_cast<const ::sockaddr*>(&local), sizeof(local)) < 0) return host_failure();
  sock->bound = true;
  return 0;
}

int listen(SOCKET s, int backlog) {
  if (!net::require_started()) return SOCKET_ERROR;
  std::shared_ptr<Sock> sock = net::find_socket(s);
  if (!sock) return SOCKET_ERROR;
  std::lock_guard<std::mutex> lock(sock->lock);
  if (sock->closed) {
    net::fail(WSAENOTSOCK);
    return SOCKET_ERROR;
  }
  if (::listen(sock->fd, backlog < 0 ? 0 : backlog) < 0) return host_failure();
  // accept fails with WSAEINVAL until this is set. The host gives an unbound TCP socket a port of
  // its own on listen, so the socket counts as bound from here on.
  sock->listening = true;
  sock->bound = true;
  return 0;
}

SOCKET accept(SOCKET s, sockaddr* address, int* length) { return accept_connection(s, address, length); }

SOCKET WSAAccept(SOCKET s, sockaddr* address, int* length, std::nullptr_t, uintptr_t) {
  return accept_connection(s, address, length);
}

int connect(SOCKET s, const sockaddr* name, int nameLength) {
  if (!net::require_started()) return SOCKET_ERROR;
  ::sockaddr_in peer;
  if (!read_address(name, nameLength, &peer)) return SOCKET_ERROR;
  std::shared_ptr<Sock> sock = net::find_socket(s);
  if (!sock) return SOCKET_ERROR;
  const uint32_t timeout = connect_timeout_ms();
  Op op(Op::Kind::kConnect);
  op.wake = net::blocking_wake_event();
  {
    std::lock_guard<std::mutex> lock(sock->lock);
    if (sock->closed) {
      net::fail(WSAENOTSOCK);
      return SOCKET_ERROR;
    }
    if (!bind_unbound(*sock)) return SOCKET_ERROR;
    // A datagram socket has no handshake and normally ends here with 0; a TCP connect usually
    // gives EINPROGRESS and goes on to the wait.
    if (::connect(sock->fd, reinterpret_cast<const ::sockaddr*>(&peer), sizeof(peer)) == 0) return 0;
    // Interrupted, the connection goes on as if it had been started without blocking.
    if (errno != EINPROGRESS && errno != EINTR) return host_failure();
    // At the front, ahead of sends already queued, because they need the connection first;
    // shutdown also looks for a waiting connect only there.
    sock->writes.push_front(&op);
  }
  if (!net::wait_operation(*sock, op, timeout)) {
    // The lock was free during the wait, so the socket may have been closed meanwhile and its
    // descriptor be -1.
    std::lock_guard<std::mutex> lock(sock->lock);
    if (!sock->closed) {
      // Dissolving the association stops the host's further attempts.
      ::sockaddr none{};
      none.sa_family = AF_UNSPEC;
      ::connect(sock->fd, &none, sizeof(none));
    }
    op.error = WSAETIMEDOUT;
  }
  if (op.error) {
    net::fail(op.error);
    return SOCKET_ERROR;
  }
  return 0;
}

int shutdown(SOCKET s, int how) {
  if (!net::require_started()) return SOCKET_ERROR;
  if (how != SD_RECEIVE && how != SD_SEND && how != SD_BOTH) {
    net::fail(WSAEINVAL);
    return SOCKET_ERROR;
  }
  std::shared_ptr<Sock> sock = net::find_socket(s);
  if (!sock) return SOCKET_ERROR;
  std::lock_guard<std::mutex> lock(sock->lock);
  if (sock->closed) {
    net::fail(WSAENOTSOCK);
    return SOCKET_ERROR;
  }
  // A connect that waits ends here, whatever the host makes of the shutdown.
  bool endedConnect = false;
  if (!sock->writes.empty() && sock->writes.front()->kind == Op::Kind::kConnect) {
    // The operation leaves the queue before finish lets its caller go on, since it lives on the
    // stack of that connect call.
    Op* op = sock->writes.front();
    sock->writes.pop_front();
    op->error = WSAEINTR;
    net::finish(op);
    endedConnect = true;
  }
  const int hostHow = how == SD_RECEIVE ? SHUT_RD : how == SD_SEND ? SHUT_WR : SHUT_RDWR;
  // Once a waiting connect has been ended, the call counts as successful even if the host refuses
  // the shutdown.
  if (::shutdown(sock->fd, hostHow) < 0) return endedConnect ? 0 : host_failure();
  if (how != SD_SEND) {
    // The flag is set before the queue is served, so receives already waiting are tried again at
    // once with it in place; the write side below works the same way.
    sock->readShut = true;
    net::serve_queue(*sock, sock->reads);
  }
  if (how != SD_RECEIVE) {
    sock->writeShut = true;
    net::serve_queue(*sock, sock->writes);
  }
  return 0;
}

int closesocket(SOCKET s) {
  if (!net::require_started()) return SOCKET_ERROR;
  // Taking the handle out of the table first means that, of two threads closing it, one gets the
  // record and the other WSAENOTSOCK.
  std::shared_ptr<Sock> sock = net::take_socket(s);
  if (!sock) return SOCKET_ERROR;
  net::close_socket(*sock);
  return 0;
}

}  // namespace plat
