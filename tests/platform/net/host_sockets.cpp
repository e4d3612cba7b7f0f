/*
 * Gives the socket tests a peer made of plain kernel sockets, which can force a reset, keep a
 * small receive buffer or read slowly. The caller owns the descriptor it gets from the connect
 * helper, and ends it with just one of the two closing helpers. Only the conversion between
 * address text and number goes through plat.
 */
#include "host_sockets.h"

#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include <gtest/gtest.h>

#include "platform/net/resolve.h"

namespace nettest {

int host_socket_connected_to(const std::string& address, uint16_t port, int receiveBuffer) {
  const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  // Set before connect, because TCP settles its window scale during the handshake.
  if (receiveBuffer > 0) setsockopt(fd, SOL_SOCKET, SO_RCVBUF, &receiveBuffer, sizeof(receiveBuffer));
  ::sockaddr_in to{};
  to.sin_family = AF_INET;
  to.sin_port = htons(port);
  to.sin_addr.s_addr = plat::inet_addr(address.c_str());
  if (fd < 0 || ::connect(fd, reinterpret_cast<const ::sockaddr*>(&to), sizeof(to)) < 0) {
    ADD_FAILURE() << "no host connection to " << address << ": " << errno;
    if (fd >= 0) ::close(fd);
    return -1;
  }
  return fd;
}

void reset_host_socket(int fd) {
  // Linger on with zero seconds makes close drop unsent data and send RST instead of FIN.
  const ::linger l{1, 0};
  setsockopt(fd, SOL_SOCKET, SO_LINGER, &l, sizeof(l));
  ::close(fd);
}

std::string host_read(int fd, size_t n, size_t piece) {
  std::string got;
  std::string buffer(piece, '\0');
  while (got.size() < n) {
    // The min keeps bytes beyond n in the socket: with n 10 and piece 4 the requests are 4, 4 and
    // 2.
    const ssize_t r = ::recv(fd, buffer.data(), std::min(piece, n - got.size()), 0);
    if (r < 0 && errno == EINTR) continue;
    if (r <= 0) break;
    got.append(buffer.data(), static_cast<size_t>(r));
  }
  return got;
}

void close_host_socket(int fd) { ::close(fd); }

std::vector<std::string> interface_addresses() {
  std::vector<std::string> out;
  ifaddrs* list = nullptr;
  if (getifaddrs(&list) < 0) return out;
  for (ifaddrs* i = list; i; i = i->ifa_next) {
    if (!i->ifa_addr || i->ifa_addr->sa_family != AF_INET) continue;
    if (!(i->ifa_flags & IFF_UP) || (i->ifa_flags & IFF_LOOPBACK)) continue;
    plat::in_addr a{reinterpret_cast<const ::sockaddr_in*>(i->ifa_addr)->sin_addr.s_addr};
    out.push_back(plat::inet_ntoa(a));
  }
  freeifaddrs(list);
  return out;
}

}  // namespace nettest
