/*
 * Builds the addresses, environment changes and sockets that the socket tests share. Both ends of
 * a test call address, which takes the same 127.a.b prefix from the process id, so they meet
 * without agreeing on anything but a host number and a port. The NetTest constructor starts the
 * layer before a test body can use the socket helpers.
 */
#include "net_fixture.h"

#include <unistd.h>

#include <cstdlib>

#include "platform/net/bind_address.h"
#include "platform/net/resolve.h"

namespace nettest {

std::string loopback(int host) {
  const unsigned pid = static_cast<unsigned>(getpid());
  // Process 4660 (0x1234) gives 127.19.52.host: 18 % 254 + 1 is 19, and 0x34 is 52. The second
  // part is never 0, which keeps clear of 127.0.0.1.
  return "127." + std::to_string(1 + (pid >> 8) % 254) + "." + std::to_string(pid & 0xFF) + "." + std::to_string(host);
}

plat::sockaddr_in address(int host, uint16_t port) {
  plat::sockaddr_in a{};
  a.sin_family = plat::AF_INET;
  a.sin_port = plat::htons(port);
  a.sin_addr.s_addr = plat::inet_addr(loopback(host).c_str());
  return a;
}

std::string text_of(const plat::sockaddr_in& a) { return plat::inet_ntoa(a.sin_addr); }

ScopedEnv::ScopedEnv(const char* name, const char* value) : name_(name) {
  const char* old = std::getenv(name);
  // Unset and empty are different states, and only had_ lets the destructor tell them apart.
  had_ = old != nullptr;
  // Copied now, since the setenv below may invalidate the pointer from getenv.
  if (old) old_ = old;
  if (value)
    ::setenv(name, value, 1);
  else
    ::unsetenv(name);
}

ScopedEnv::~ScopedEnv() {
  if (had_)
    ::setenv(name_.c_str(), old_.c_str(), 1);
  else
    ::unsetenv(name_.c_str());
}

NetTest::NetTest() {
  // The state member is constructed before this body runs, so the start falls within its lifetime.
  plat::WSADATA data;
  EXPECT_EQ(plat::WSAStartup(plat::MAKEWORD(2, 2), &data), 0);
}

plat::SOCKET NetTest::listener(int host, uint16_t port, int backlog) {
  const plat::SOCKET s =
      plat::WSASocket(plat::AF_INET, plat::SOCK_STREAM, plat::IPPROTO_TCP, nullptr, 0, plat::WSA_FLAG_OVERLAPPED);
  const plat::sockaddr_in a = address(host, port);
  if (s == plat::INVALID_SOCKET || plat::bind(s, as_sockaddr(a), sizeof(a)) != 0 || plat::listen(s, backlog) != 0) {
    ADD_FAILURE() << "no listener on " << text_of(a) << ": " << plat::WSAGetLastError();
    return plat::INVALID_SOCKET;
  }
  return s;
}

plat::SOCKET NetTest::udp_socket(int host, uint16_t port) {
  const plat::SOCKET s = plat::socket(plat::AF_INET, plat::SOCK_DGRAM, 0);
  const plat::sockaddr_in a = address(host, port);
  if (s == plat::INVALID_SOCKET || plat::bind(s, as_sockaddr(a), sizeof(a)) != 0) {
    ADD_FAILURE() << "no UDP socket on " << text_of(a) << ": " << plat::WSAGetLastError();
    return plat::INVALID_SOCKET;
  }
  return s;
}

std::pair<plat::SOCKET, plat::SOCKET> NetTest::connection(plat::SOCKET listener, int host, uint16_t port,
                                                          int fromHost) {
  plat::ScopedBindAddress from(loopback(fromHost));
  const plat::SOCKET c = plat::socket(plat::AF_INET, plat::SOCK_STREAM, 0);
  const plat::sockaddr_in to = address(host, port);
  if (plat::connect(c, as_sockaddr(to), sizeof(to)) != 0) {
    ADD_FAILURE() << "no connection to " << text_of(to) << ": " << plat::WSAGetLastError();
    return {c, plat::INVALID_SOCKET};
  }
  // The kernel completes the handshake through the backlog, so one thread can connect first and
  // accept afterwards.
  const plat::SOCKET accepted = plat::accept(listener, nullptr, nullptr);
  EXPECT_NE(accepted, plat::INVALID_SOCKET) << plat::WSAGetLastError();
  return {c, accepted};
}

}  // namespace nettest
