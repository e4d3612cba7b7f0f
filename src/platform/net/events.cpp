// Event objects and the waits on them, and the event that signals incoming connections.
#include "platform/net/net_internal.h"
#include "platform/net/winsock.h"

namespace plat {

WSAEVENT WSACreateEvent() { return event_create(true, false); }

bool WSACloseEvent(WSAEVENT event) {
  if (!event) {
    net::fail(WSA_INVALID_HANDLE);
    return false;
  }
  event_destroy(event);
  return true;
}

bool WSASetEvent(WSAEVENT event) {
  if (!event) {
    net::fail(WSA_INVALID_HANDLE);
    return false;
  }
  event_set(event);
  return true;
}

bool WSAResetEvent(WSAEVENT event) {
  if (!event) {
    net::fail(WSA_INVALID_HANDLE);
    return false;
  }
  event_reset(event);
  return true;
}

int WSAEventSelect(SOCKET s, WSAEVENT event, long networkEvents) {
  if (!net::require_started()) return SOCKET_ERROR;
  if ((networkEvents & ~FD_ACCEPT) != 0 || (networkEvents != 0 && !event)) {
    net::fail(WSAEINVAL);
    return SOCKET_ERROR;
  }
  std::shared_ptr<net::Sock> sock = net::find_socket(s);
  if (!sock) return SOCKET_ERROR;
  std::lock_guard<std::mutex> lock(sock->lock);
  if (sock->closed) {
    net::fail(WSAENOTSOCK);
    return SOCKET_ERROR;
  }
  sock->acceptEvent = networkEvents ? event : nullptr;
  sock->acceptRecorded = false;
  net::signal_accept(*sock);  // a connection that already waits is signalled at once
  return 0;
}

uint32_t WSAWaitForMultipleEvents(uint32_t count, const WSAEVENT* events, bool waitAll, uint32_t timeoutMs, bool) {
  if (waitAll || !events || count == 0 || count > WSA_MAXIMUM_WAIT_EVENTS) {
    net::fail(WSA_INVALID_PARAMETER);
    return WSA_WAIT_FAILED;
  }
  const uint32_t result = event_wait_any(events, count, timeoutMs);
  if (result == WAIT_FAILED) net::fail(WSA_INVALID_HANDLE);  // the list itself is fine: a null event
  return result;
}

}  // namespace plat
