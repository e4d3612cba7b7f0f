/*
 * Counts the callers using the layer and runs its thread while there are some. The first
 * successful WSAStartup starts the reactor and the last WSACleanup stops it, both under
 * start_lock; require_started, the gate of the socket calls, reads the atomic count without that
 * lock.
 */
#include <atomic>
#include <cstring>
#include <mutex>

#include "platform/net/net_internal.h"
#include "platform/net/reset.h"
#include "platform/net/resolve.h"
#include "platform/net/winsock.h"

namespace plat {
namespace {

constexpr uint16_t kHighestVersion = MAKEWORD(2, 2);

std::mutex& start_lock() {
  static auto* lock = new std::mutex;  // never destroyed: the layer may be ended late at exit
  return *lock;
}
std::atomic<int> g_startups{0};

}  // namespace

int WSAStartup(uint16_t versionRequested, WSADATA* data) {
  // The low byte is the major version: 0x0101 is 1.1, while 0x0001 is 1.0 and refused.
  const int major = versionRequested & 0xFF;
  const int minor = versionRequested >> 8;
  if (major < 1 || (major == 1 && minor < 1)) return WSAVERNOTSUPPORTED;
  if (!data) return WSAEFAULT;
  {
    std::lock_guard<std::mutex> lock(start_lock());
    // A failed start leaves the count at 0, so the next call tries again.
    if (g_startups.load() == 0 && !net::reactor_start()) return WSASYSNOTREADY;
    g_startups.fetch_add(1);
  }
  std::memset(data, 0, sizeof(*data));
  data->wVersion = (major > 2 || (major == 2 && minor >= 2)) ? kHighestVersion : versionRequested;
  data->wHighVersion = kHighestVersion;
  std::strcpy(data->szDescription, "gh2 sockets on POSIX");
  std::strcpy(data->szSystemStatus, "Running");
  data->iMaxUdpDg = 65467;
  return 0;
}

int WSACleanup() {
  std::lock_guard<std::mutex> lock(start_lock());
  if (g_startups.load() == 0) {
    net::fail(WSANOTINITIALISED);
    return SOCKET_ERROR;
  }
  // fetch_sub gives the count before the subtraction, so 1 marks the last user. Sockets are closed
  // before the reactor stops because close_socket still calls reactor_forget.
  if (g_startups.fetch_sub(1) == 1) {
    net::close_all_sockets();
    net::reactor_stop();
  }
  return 0;
}

void reset_net_state() {
  {
    std::lock_guard<std::mutex> lock(start_lock());
    net::close_all_sockets();
    net::reactor_stop();
    g_startups.store(0);
  }
  remove_host_table();
}

namespace net {

bool require_started() {
  if (g_startups.load() > 0) return true;
  fail(WSANOTINITIALISED);
  return false;
}

}  // namespace net
}  // namespace plat
