// Sending and receiving: the blocking calls and the overlapped ones share one path. An operation
// that cannot end at once is queued on its socket; an overlapped call returns then, a blocking one
// waits for the layer's thread to end it.
#include <atomic>
#include <memory>
#include <utility>

#include "platform/net/net_internal.h"
#include "platform/net/winsock.h"
#include "platform/sys/clock.h"

namespace plat {
namespace {

using net::Op;
using net::Sock;

// Copies the caller's buffer descriptors; false with WSAEFAULT for a missing list or buffer.
bool take_buffers(const WSABUF* buffers, uint32_t count, Op& op) {
  if (count > 0 && !buffers) {
    net::fail(WSAEFAULT);
    return false;
  }
  op.buffers.reserve(count);
  for (uint32_t i = 0; i < count; ++i) {
    if (buffers[i].len > 0 && !buffers[i].buf) {
      net::fail(WSAEFAULT);
      return false;
    }
    op.buffers.push_back({buffers[i].buf, buffers[i].len});
    op.total += buffers[i].len;
  }
  return true;
}

// Runs a prepared operation to its end or, with an overlapped block, until it must wait. The
// result as the calls give it: 0 with the bytes moved, or SOCKET_ERROR with the last error set.
int run(Sock& s, Op&& prepared, WSAOVERLAPPED* overlapped, std::deque<Op*> Sock::*queue, uint32_t* bytes) {
  if (!overlapped) {
    Op& op = prepared;
    op.wake = net::blocking_wake_event();
    if (!net::start_operation(s, &op, queue)) net::wait_operation(s, op, INFINITE);
    if (bytes) *bytes = static_cast<uint32_t>(op.moved);
    if (op.error) {
      net::fail(op.error);
      return SOCKET_ERROR;
    }
    return 0;
  }
  auto op = std::make_unique<Op>(std::move(prepared));
  op->overlapped = overlapped;
  std::atomic_ref<uintptr_t>(overlapped->InternalHigh).store(0, std::memory_order_relaxed);
  std::atomic_ref<uintptr_t>(overlapped->Internal).store(WSA_IO_PENDING, std::memory_order_release);
  if (!net::start_operation(s, op.get(), queue)) {
    op.release();  // the socket owns it now and frees it at its end
    net::fail(WSA_IO_PENDING);
    return SOCKET_ERROR;
  }
  std::atomic_ref<uintptr_t>(overlapped->InternalHigh).store(op->moved, std::memory_order_relaxed);
  std::atomic_ref<uintptr_t>(overlapped->Internal).store(static_cast<uintptr_t>(op->error), std::memory_order_release);
  if (bytes) *bytes = static_cast<uint32_t>(op->moved);
  if (op->error) {
    net::fail(op->error);
    return SOCKET_ERROR;
  }
  return 0;
}

// The open socket, with flags of 0; null with the last error set.
std::shared_ptr<Sock> socket_for_transfer(SOCKET s, uint32_t flags) {
  if (!net::require_started()) return nullptr;
  if (flags != 0) {
    net::fail(WSAEOPNOTSUPP);
    return nullptr;
  }
  return net::find_socket(s);
}

int receive(SOCKET s, WSABUF* buffers, uint32_t count, uint32_t* bytes, uint32_t* flags, sockaddr* from,
            int* fromLength, WSAOVERLAPPED* overlapped, Op::Kind kind) {
  std::shared_ptr<Sock> sock = socket_for_transfer(s, flags ? *flags : 0);
  if (!sock) return SOCKET_ERROR;
  if (from && (!fromLength || *fromLength < static_cast<int>(sizeof(sockaddr_in)))) {
    net::fail(WSAEFAULT);
    return SOCKET_ERROR;
  }
  Op op(kind);
  op.from = from;
  op.fromLength = fromLength;
  if (!take_buffers(buffers, count, op)) return SOCKET_ERROR;
  const int result = run(*sock, std::move(op), overlapped, &Sock::reads, bytes);
  if (result == 0 && flags) *flags = 0;
  return result;
}

}  // namespace

int recv(SOCKET s, char* buffer, int length, int flags) {
  if (length < 0) {
    net::fail(WSAEFAULT);
    return SOCKET_ERROR;
  }
  WSABUF b{static_cast<uint32_t>(length), buffer};
  uint32_t f = static_cast<uint32_t>(flags), bytes = 0;
  const int result = receive(s, &b, 1, &bytes, &f, nullptr, nullptr, nullptr, Op::Kind::kRecv);
  return result == 0 ? static_cast<int>(bytes) : SOCKET_ERROR;
}

int send(SOCKET s, const char* buffer, int length, int flags) {
  if (length < 0) {
    net::fail(WSAEFAULT);
    return SOCKET_ERROR;
  }
  WSABUF b{static_cast<uint32_t>(length), const_cast<char*>(buffer)};
  uint32_t bytes = 0;
  const int result = WSASend(s, &b, 1, &bytes, static_cast<uint32_t>(flags), nullptr);
  return result == 0 ? static_cast<int>(bytes) : SOCKET_ERROR;
}

int WSARecv(SOCKET s, WSABUF* buffers, uint32_t bufferCount, uint32_t* bytes, uint32_t* flags,
            WSAOVERLAPPED* overlapped, std::nullptr_t) {
  return receive(s, buffers, bufferCount, bytes, flags, nullptr, nullptr, overlapped, Op::Kind::kRecv);
}

int WSARecvFrom(SOCKET s, WSABUF* buffers, uint32_t bufferCount, uint32_t* bytes, uint32_t* flags, sockaddr* from,
                int* fromLength, WSAOVERLAPPED* overlapped, std::nullptr_t) {
  return receive(s, buffers, bufferCount, bytes, flags, from, fromLength, overlapped, Op::Kind::kRecvFrom);
}

int WSASend(SOCKET s, WSABUF* buffers, uint32_t bufferCount, uint32_t* bytes, uint32_t flags, WSAOVERLAPPED* overlapped,
            std::nullptr_t) {
  std::shared_ptr<Sock> sock = socket_for_transfer(s, flags);
  if (!sock) return SOCKET_ERROR;
  Op op(Op::Kind::kSend);
  if (!take_buffers(buffers, bufferCount, op)) return SOCKET_ERROR;
  return run(*sock, std::move(op), overlapped, &Sock::writes, bytes);
}

int WSASendTo(SOCKET s, WSABUF* buffers, uint32_t bufferCount, uint32_t* bytes, uint32_t flags, const sockaddr* to,
              int toLength, WSAOVERLAPPED* overlapped, std::nullptr_t) {
  std::shared_ptr<Sock> sock = socket_for_transfer(s, flags);
  if (!sock) return SOCKET_ERROR;
  Op op(Op::Kind::kSendTo);
  if (!net::read_address(to, toLength, &op.address) || !take_buffers(buffers, bufferCount, op)) return SOCKET_ERROR;
  {
    std::lock_guard<std::mutex> lock(sock->lock);
    if (!sock->closed && !net::bind_unbound(*sock)) return SOCKET_ERROR;
  }
  return run(*sock, std::move(op), overlapped, &Sock::writes, bytes);
}

bool WSAGetOverlappedResult(SOCKET, WSAOVERLAPPED* overlapped, uint32_t* bytes, bool wait, uint32_t* flags) {
  if (!net::require_started()) return false;
  if (!overlapped) {
    net::fail(WSAEFAULT);
    return false;
  }
  std::atomic_ref<uintptr_t> internal(overlapped->Internal);
  uintptr_t result;
  while ((result = internal.load(std::memory_order_acquire)) == WSA_IO_PENDING) {
    if (!wait) {
      net::fail(WSA_IO_INCOMPLETE);
      return false;
    }
    // The end signals the block's event. A manual-reset one may still be signalled from before, so
    // the wait is short, and a wake-up that did not end the operation pauses before looking again.
    if (overlapped->hEvent && event_wait(overlapped->hEvent, 50) == WAIT_TIMEOUT) continue;
    if (internal.load(std::memory_order_acquire) == WSA_IO_PENDING) Sleep(1);
  }
  if (bytes) *bytes = static_cast<uint32_t>(std::atomic_ref<uintptr_t>(overlapped->InternalHigh).load());
  if (flags) *flags = 0;
  if (result != 0) {
    net::fail(static_cast<int>(result));
    return false;
  }
  return true;
}

}  // namespace plat
