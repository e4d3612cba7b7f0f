// What the socket tests share: the layer started and put back around each test, loopback addresses
// of the test process's own (so test processes run side by side on the ports the game uses), and
// connections made with them.
#pragma once

#include <cstdint>
#include <string>
#include <utility>

#include <gtest/gtest.h>

#include "platform/net/reset.h"
#include "platform/net/winsock.h"
#include "support/testsupport.h"

namespace nettest {

constexpr uint16_t kHostPort = 2111;
constexpr uint16_t kJoinerPort = 2112;

// 127.a.b.host, with a and b taken from the process id.
std::string loopback(int host);
plat::sockaddr_in address(int host, uint16_t port);
inline const plat::sockaddr* as_sockaddr(const plat::sockaddr_in& a) {
  return reinterpret_cast<const plat::sockaddr*>(&a);
}
inline plat::sockaddr* as_sockaddr(plat::sockaddr_in& a) { return reinterpret_cast<plat::sockaddr*>(&a); }
// The dotted text of a socket address.
std::string text_of(const plat::sockaddr_in& a);

// An environment variable set (or, with null, removed) for the life of the object.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const char* value);
  ~ScopedEnv();
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

 private:
  std::string name_, old_;
  bool had_;
};

class NetTest : public gh2test::PlatformTest {
 protected:
  NetTest();

  // A TCP socket listening on 127.a.b.host:port; INVALID_SOCKET (and a failure) when that fails.
  plat::SOCKET listener(int host, uint16_t port, int backlog = plat::SOMAXCONN);
  // A UDP socket bound to 127.a.b.host:port.
  plat::SOCKET udp_socket(int host, uint16_t port);
  // A connection from 127.a.b.fromHost to the listener on 127.a.b.host:port: the connecting socket
  // and the accepted one.
  std::pair<plat::SOCKET, plat::SOCKET> connection(plat::SOCKET listener, int host, uint16_t port, int fromHost);

  gh2test::ResetState state{plat::reset_net_state};
};

}  // namespace nettest
