/*
 * Checks how the plat socket layer starts and stops, and which errors it gives when it is down or
 * asked for something it does not offer. The fixture only holds the state reset and leaves
 * WSAStartup to the tests, because the number of starts is itself under test. Error checks read
 * WSAGetLastError right after the failing call, before another call can replace the value.
 */
#include <gtest/gtest.h>

#include <thread>

#include "net_fixture.h"
#include "platform/net/reset.h"
#include "platform/net/resolve.h"
#include "platform/net/winsock.h"
#include "support/testsupport.h"

namespace startup_test {

namespace {

using namespace plat;

class Startup : public gh2test::PlatformTest {
 protected:
  gh2test::ResetState state{reset_net_state};
};

TEST_F(Startup, ServesVersionsFromOneOneUpAndCountsEachStart) {
  struct Case {
    // MAKEWORD puts its first argument, the major version, in the low byte: 3.0 is 0x0003 and 1.1
    // is 0x0101, so the raw words do not sort by version.
    uint16_t asked;
    int result;
    uint16_t given;
  } cases[] = {
      {MAKEWORD(1, 1), 0, MAKEWORD(1, 1)},     {MAKEWORD(2, 2), 0, MAKEWORD(2, 2)},
      {MAKEWORD(3, 0), 0, MAKEWORD(2, 2)},     {MAKEWORD(1, 0), WSAVERNOTSUPPORTED, 0},
      {MAKEWORD(0, 9), WSAVERNOTSUPPORTED, 0},
  };
  // Refused versions do not count as starts: the five cases leave this at 3.
  int started = 0;
  for (const Case& c : cases) {
    WSADATA data{};
    EXPECT_EQ(WSAStartup(c.asked, &data), c.result) << std::hex << c.asked;
    if (c.result == 0) {
      ++started;
      EXPECT_EQ(data.wVersion, c.given) << std::hex << c.asked;
      EXPECT_EQ(data.wHighVersion, MAKEWORD(2, 2));
    }
  }
  // Every start needs its own end; the layer serves until the last one.
  for (int i = 0; i < started; ++i) {
    // A new socket in each round shows that the layer still serves after i cleanups; only the
    // third cleanup stops it.
    const SOCKET s = socket(AF_INET, SOCK_STREAM, 0);
    EXPECT_NE(s, INVALID_SOCKET) << "after " << i << " ends";
    closesocket(s);
    EXPECT_EQ(WSACleanup(), 0);
  }
  EXPECT_EQ(socket(AF_INET, SOCK_STREAM, 0), INVALID_SOCKET);
  EXPECT_EQ(WSAGetLastError(), WSANOTINITIALISED);
  EXPECT_EQ(WSACleanup(), SOCKET_ERROR);
  EXPECT_EQ(WSAGetLastError(), WSANOTINITIALISED);
  EXPECT_EQ(gethostbyname("anything"), nullptr);
  EXPECT_EQ(WSAGetLastError(), WSANOTINITIALISED);
}

TEST_F(Startup, LastCleanupEndsWhatStillWaitsAndHandlesAreNeverGivenTwice) {
  WSADATA data;
  ASSERT_EQ(WSAStartup(MAKEWORD(2, 2), &data), 0);
  const SOCKET first = socket(AF_INET, SOCK_DGRAM, 0);
  ASSERT_NE(first, INVALID_SOCKET);
  EXPECT_NE(first, 0u);
  const sockaddr_in a = nettest::address(2, nettest::kHostPort);
  ASSERT_EQ(bind(first, nettest::as_sockaddr(a), sizeof(a)), 0);
  char buffer[100];
  WSABUF b{sizeof(buffer), buffer};
  WSAOVERLAPPED ov{};
  ov.hEvent = WSACreateEvent();
  uint32_t bytes = 0, flags = 0;
  // The test sends nothing to this port, so the receive stays pending until the cleanup ends it.
  ASSERT_EQ(WSARecv(first, &b, 1, &bytes, &flags, &ov), SOCKET_ERROR);
  ASSERT_EQ(WSAGetLastError(), WSA_IO_PENDING);

  EXPECT_EQ(WSACleanup(), 0);
  // The 0 ms wait shows that the event was signalled before WSACleanup returned.
  EXPECT_EQ(WSAWaitForMultipleEvents(1, &ov.hEvent, false, 0, false), WSA_WAIT_EVENT_0);
  // Started again first, since calls fail with WSANOTINITIALISED while the layer is down. The old
  // block must still report its abort.
  ASSERT_EQ(WSAStartup(MAKEWORD(2, 2), &data), 0);
  EXPECT_FALSE(WSAGetOverlappedResult(first, &ov, &bytes, false, &flags));
  EXPECT_EQ(WSAGetLastError(), WSA_OPERATION_ABORTED);
  EXPECT_EQ(closesocket(first), SOCKET_ERROR);
  EXPECT_EQ(WSAGetLastError(), WSAENOTSOCK);

  // The port is free again, and the new socket has a handle of its own.
  const SOCKET second = socket(AF_INET, SOCK_DGRAM, 0);
  EXPECT_EQ(bind(second, nettest::as_sockaddr(a), sizeof(a)), 0);
  // With a reused value, a stale copy of the first handle would act on the second socket.
  EXPECT_NE(second, first);
  EXPECT_NE(second, INVALID_SOCKET);
  WSACloseEvent(ov.hEvent);
}

TEST_F(Startup, RefusesWhatTheLayerDoesNotServe) {
  WSADATA data;
  ASSERT_EQ(WSAStartup(MAKEWORD(2, 2), &data), 0);
  struct Case {
    int af, type, protocol, error;
  } cases[] = {
      {23, SOCK_STREAM, 0, WSAEAFNOSUPPORT},
      {AF_INET, 3, 0, WSAESOCKTNOSUPPORT},
      {AF_INET, SOCK_STREAM, IPPROTO_UDP, WSAEPROTONOSUPPORT},
      {AF_INET, SOCK_DGRAM, IPPROTO_TCP, WSAEPROTONOSUPPORT},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(socket(c.af, c.type, c.protocol), INVALID_SOCKET);
    EXPECT_EQ(WSAGetLastError(), c.error) << c.af << " " << c.type << " " << c.protocol;
  }
  EXPECT_EQ(closesocket(12345), SOCKET_ERROR);
  EXPECT_EQ(WSAGetLastError(), WSAENOTSOCK);

  // The last error belongs to its thread.
  int seen = -1;
  // The new thread has made no socket call, so it reads 0; join orders its write to seen before
  // the check.
  std::thread([&] { seen = WSAGetLastError(); }).join();
  EXPECT_EQ(seen, 0);
  EXPECT_EQ(WSAGetLastError(), WSAENOTSOCK);
}

}  // namespace
}  // namespace startup_test
