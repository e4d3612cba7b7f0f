/*
 * Checks how a configured loopback address takes effect in winsock-style calls, so that several
 * instances can use the same ports on one machine. The address comes from a ScopedBindAddress or,
 * without one, from an environment variable. It applies to binds to the any address, to the source
 * of a connect and to the lookup of the machine's own name. Tests mostly read the peer address
 * seen by the accepting side to learn which one was used. The last test covers the environment
 * variable for the connect timeout.
 */
#include "platform/net/bind_address.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <thread>

#include "net_fixture.h"
#include "platform/net/resolve.h"
#include "platform/net/winsock.h"
#include "platform/testing/dialog_recorder.h"

namespace bind_address_test {

namespace {

using namespace plat;
using nettest::address;
using nettest::as_sockaddr;
using nettest::kHostPort;
using nettest::loopback;

class BindAddress : public nettest::NetTest {
 protected:
  // Looks up the machine's own name and returns the first address as text. A failed lookup gives
  // "none", so the caller's comparison fails with a readable value instead of reading through a
  // null pointer.
  static std::string first_address_of_own_name() {
    char name[256];
    EXPECT_EQ(gethostname(name, sizeof(name)), 0);
    const hostent* h = gethostbyname(name);
    if (!h || !h->h_addr_list[0]) return "none";
    in_addr a;
    std::memcpy(&a, h->h_addr_list[0], 4);
    // inet_ntoa returns a buffer that later calls reuse; the conversion to std::string copies it
    // at once.
    return inet_ntoa(a);
  }
  // The wildcard address leaves the choice to the configured one; an explicit address would bypass
  // the setting under test.
  static sockaddr_in any(uint16_t port) {
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(port);
    a.sin_addr.s_addr = INADDR_ANY;
    return a;
  }
};

TEST_F(BindAddress, KeepsInstancesApartOnTheSamePorts) {
  SOCKET host, joiner;
  {
    ScopedBindAddress scope(loopback(2));
    host = socket(AF_INET, SOCK_STREAM, 0);
    const sockaddr_in all = any(kHostPort);
    ASSERT_EQ(bind(host, as_sockaddr(all), sizeof(all)), 0);
    ASSERT_EQ(listen(host, SOMAXCONN), 0);
    EXPECT_EQ(first_address_of_own_name(), loopback(2));
  }
  {
    ScopedBindAddress scope(loopback(3));
    joiner = socket(AF_INET, SOCK_STREAM, 0);
    // The joiner never binds, so its source address can come only from the scope around it.
    const sockaddr_in to = address(2, kHostPort);
    ASSERT_EQ(connect(joiner, as_sockaddr(to), sizeof(to)), 0) << WSAGetLastError();
    EXPECT_EQ(first_address_of_own_name(), loopback(3));
  }
  sockaddr_in peer{};
  int length = sizeof(peer);
  // The connection is already complete and queued on the listener, so accepting on the same thread
  // does not wait for anyone.
  const SOCKET accepted = WSAAccept(host, as_sockaddr(peer), &length, nullptr, 0);
  ASSERT_NE(accepted, INVALID_SOCKET);
  EXPECT_EQ(length, static_cast<int>(sizeof(sockaddr_in)));
  EXPECT_EQ(nettest::text_of(peer), loopback(3));
}

TEST_F(BindAddress, SecondUdpBindToOneAddressFailsAndAnotherAddressBinds) {
  const sockaddr_in all = any(kHostPort);
  SOCKET udp[3];
  int results[3], errors[3];
  // The second socket repeats the first one's address and must clash; the third has the same port
  // on another address. All three stay open, so the first still holds its port when the others
  // bind.
  const int hosts[3] = {2, 2, 3};
  for (int i = 0; i < 3; ++i) {
    ScopedBindAddress scope(loopback(hosts[i]));
    udp[i] = socket(AF_INET, SOCK_DGRAM, IPPROTO_UDP);
    results[i] = bind(udp[i], as_sockaddr(all), sizeof(all));
    // Read straight after the bind, before the next round's calls can replace it. It has meaning
    // only where the bind failed.
    errors[i] = WSAGetLastError();
  }
  EXPECT_EQ(results[0], 0);
  EXPECT_EQ(results[1], SOCKET_ERROR);
  EXPECT_EQ(errors[1], WSAEADDRINUSE);
  EXPECT_EQ(results[2], 0) << errors[2];
}

TEST_F(BindAddress, ClosedListenerBindsAgainAtOnce) {
  // The host's side ends the connection first, so it waits out its time on the listener's port.
  const SOCKET first = listener(2, kHostPort);
  auto [client, accepted] = connection(first, 2, kHostPort, 3);
  ASSERT_NE(accepted, INVALID_SOCKET);
  EXPECT_EQ(closesocket(accepted), 0);
  EXPECT_EQ(closesocket(client), 0);
  EXPECT_EQ(closesocket(first), 0);
  // The same address and port must be free for a new listener even while the old connection is
  // still waiting out its time.
  const SOCKET again = listener(2, kHostPort);
  EXPECT_NE(again, INVALID_SOCKET);
}

TEST_F(BindAddress, SocketKeepsTheScopeItWasMadeIn) {
  const SOCKET host = listener(2, kHostPort);
  SOCKET joiner;
  {
    ScopedBindAddress scope(loopback(4));
    joiner = socket(AF_INET, SOCK_STREAM, 0);
  }
  int result = -1;
  // The scope has ended and the connect runs on a fresh thread, so address 4 can come only from
  // what the socket kept at its creation. The join makes result ready to read.
  std::thread([&] {
    const sockaddr_in to = address(2, kHostPort);
    result = connect(joiner, as_sockaddr(to), sizeof(to));
  }).join();
  ASSERT_EQ(result, 0);
  sockaddr_in peer{};
  int length = sizeof(peer);
  ASSERT_NE(accept(host, as_sockaddr(peer), &length), INVALID_SOCKET);
  EXPECT_EQ(nettest::text_of(peer), loopback(4));
}

TEST_F(BindAddress, EnvironmentServesWhenNoScopeIsSet) {
  const SOCKET host = listener(2, kHostPort);
  // Set after the listener exists, so the host stays on address 2 and only the joiner and the name
  // lookup use address 5.
  nettest::ScopedEnv env(kBindAddressVariable, loopback(5).c_str());
  const SOCKET joiner = socket(AF_INET, SOCK_STREAM, 0);
  const sockaddr_in to = address(2, kHostPort);
  ASSERT_EQ(connect(joiner, as_sockaddr(to), sizeof(to)), 0);
  sockaddr_in peer{};
  int length = sizeof(peer);
  ASSERT_NE(accept(host, as_sockaddr(peer), &length), INVALID_SOCKET);
  EXPECT_EQ(nettest::text_of(peer), loopback(5));
  EXPECT_EQ(first_address_of_own_name(), loopback(5));
  {
    // A scope takes precedence over the environment.
    ScopedBindAddress scope(loopback(6));
    EXPECT_EQ(first_address_of_own_name(), loopback(6));
  }
}

TEST_F(BindAddress, ValueThatIsNoAddressFailsEachCallThatReadsIt) {
  const SOCKET host = listener(2, kHostPort);
  // An octet above 255, a name, trailing text, and the broadcast address, which is well formed but
  // is refused as well.
  for (const char* value : {"127.0.0.256", "localhost", "127.0.0.2 x", "255.255.255.255"}) {
    SCOPED_TRACE(value);
    nettest::ScopedEnv env(kBindAddressVariable, value);
    // Drops the lines of the previous value, so the count below belongs to this one alone.
    dialog_clear();
    const sockaddr_in all = any(nettest::kJoinerPort);
    const SOCKET s = socket(AF_INET, SOCK_STREAM, 0);
    EXPECT_EQ(bind(s, as_sockaddr(all), sizeof(all)), SOCKET_ERROR);
    EXPECT_EQ(WSAGetLastError(), WSAEINVAL);
    const sockaddr_in to = address(2, kHostPort);
    EXPECT_EQ(connect(s, as_sockaddr(to), sizeof(to)), SOCKET_ERROR);
    EXPECT_EQ(WSAGetLastError(), WSAEINVAL);
    char name[256];
    ASSERT_EQ(gethostname(name, sizeof(name)), 0);
    EXPECT_EQ(gethostbyname(name), nullptr);
    EXPECT_EQ(WSAGetLastError(), WSAEINVAL);
    // One line for each failing call: bind, connect and gethostbyname. The socket and gethostname
    // calls add none.
    EXPECT_EQ(dialog_debug_output().size(), 3u);
    // A bind to an address of its own does not read the setting.
    const sockaddr_in own = address(3, nettest::kJoinerPort);
    EXPECT_EQ(bind(s, as_sockaddr(own), sizeof(own)), 0);
    // Frees address 3 and its port, which the next value binds again.
    closesocket(s);
  }
  (void)host;
}

TEST(ConnectTimeout, ComesFromTheEnvironmentOrIsTenSeconds) {
  gh2test::DialogRecorder dialogs;
  // Unset and empty give the default silently. Zero, a negative number, a trailing unit and
  // 99999999999, which exceeds 32 bits, give the default of 10000 and one debug line; "250" is
  // taken as it is.
  struct Case {
    const char* value;
    uint32_t ms;
    size_t debugLines;
  } cases[] = {{nullptr, 10000, 0}, {"", 10000, 0},   {"250", 250, 0},          {"0", 10000, 1},
               {"-5", 10000, 1},    {"3s", 10000, 1}, {"99999999999", 10000, 1}};
  for (const Case& c : cases) {
    dialog_clear();
    nettest::ScopedEnv env(kConnectTimeoutVariable, c.value);
    EXPECT_EQ(connect_timeout_ms(), c.ms) << (c.value ? c.value : "unset");
    EXPECT_EQ(dialog_debug_output().size(), c.debugLines) << (c.value ? c.value : "unset");
  }
}

}  // namespace
}  // namespace bind_address_test
