#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "net_fixture.h"
#include "platform/net/bind_address.h"
#include "platform/net/winsock.h"
#include "platform/sys/clock.h"

namespace connect_test {

namespace {

using namespace plat;
using nettest::kHostPort;
using Clock = std::chrono::steady_clock;

long ms_since(Clock::time_point start) {
  return static_cast<long>(std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count());
}

class Connect : public nettest::NetTest {
 protected:
  // A TCP socket of 127.a.b.3, not connected.
  static SOCKET joiner_socket() {
    ScopedBindAddress from(nettest::loopback(3));
    return socket(AF_INET, SOCK_STREAM, 0);
  }
  static int connect_to_host(SOCKET s) {
    const sockaddr_in to = nettest::address(2, kHostPort);
    return connect(s, nettest::as_sockaddr(to), sizeof(to));
  }
  // Connects until the host, which never accepts, takes no more; true when a connect then timed out.
  static bool fill_backlog() {
    nettest::ScopedEnv shortWait(kConnectTimeoutVariable, "300");
    for (int i = 0; i < 8; ++i) {
      const SOCKET s = joiner_socket();
      const auto start = Clock::now();
      if (connect_to_host(s) == 0) continue;
      EXPECT_EQ(WSAGetLastError(), WSAETIMEDOUT);
      EXPECT_GE(ms_since(start), 250);
      EXPECT_LT(ms_since(start), 5000);
      closesocket(s);
      return true;
    }
    return false;
  }
};

TEST_F(Connect, NoListenerIsRefusedAtOnce) {
  const SOCKET s = joiner_socket();
  const auto start = Clock::now();
  EXPECT_EQ(connect_to_host(s), SOCKET_ERROR);
  EXPECT_EQ(WSAGetLastError(), WSAECONNREFUSED);
  EXPECT_LT(ms_since(start), 1000);
}

TEST_F(Connect, FullBacklogTimesOut) {
  ASSERT_NE(listener(2, kHostPort, 0), INVALID_SOCKET);
  EXPECT_TRUE(fill_backlog());
}

// A blocking call on another thread, ended from this one: its result and error, and how long it
// went on after the end.
struct Ended {
  int result = 1, error = 0;
  long msAfterEnd = 0;
};

// Runs call(s) on another thread on a socket from make() and ends it with end(s) once it waits. On
// a busy machine the end may come before the call has begun (the end then fails, or the call finds
// no socket); the round is repeated with a longer pause.
template <class Make, class Call, class End>
Ended end_waiting_call(Make make, Call call, End end) {
  Ended e;
  for (uint32_t pause : {50u, 200u, 800u, 3200u}) {
    const SOCKET s = make();
    std::atomic<int> result{1}, error{0};
    std::thread waiting([&] {
      result = call(s);
      error = WSAGetLastError();
    });
    Sleep(pause);
    const bool stillWaiting = result.load() == 1;
    const bool endedIt = end(s) == 0;
    const auto ended = Clock::now();
    if (!endedIt) closesocket(s);  // lets the call go
    waiting.join();
    e = Ended{result.load(), error.load(), ms_since(ended)};
    if (stillWaiting && endedIt && e.error != WSAENOTSOCK) break;
  }
  return e;
}

TEST_F(Connect, ClosingTheSocketOnAnotherThreadEndsAWaitingConnect) {
  ASSERT_NE(listener(2, kHostPort, 0), INVALID_SOCKET);
  ASSERT_TRUE(fill_backlog());
  for (bool byShutdown : {false, true}) {
    SCOPED_TRACE(byShutdown ? "shutdown" : "closesocket");
    const Ended e = end_waiting_call(joiner_socket, connect_to_host,
                                     [&](SOCKET s) { return byShutdown ? shutdown(s, SD_BOTH) : closesocket(s); });
    EXPECT_EQ(e.result, SOCKET_ERROR);
    EXPECT_EQ(e.error, WSAEINTR);
    EXPECT_LT(e.msAfterEnd, 2000);
  }
}

TEST_F(Connect, ShutdownOrCloseOnAnotherThreadEndsABlockingReceive) {
  const SOCKET server = listener(2, kHostPort);
  for (bool byShutdown : {true, false}) {
    SCOPED_TRACE(byShutdown ? "shutdown" : "closesocket");
    const Ended e = end_waiting_call([&] { return connection(server, 2, kHostPort, 3).first; },
                                     [](SOCKET s) {
                                       char b[16];
                                       return recv(s, b, sizeof(b), 0);
                                     },
                                     [&](SOCKET s) { return byShutdown ? shutdown(s, SD_BOTH) : closesocket(s); });
    // A shutdown ends the stream; a close ends the call.
    EXPECT_EQ(e.result, byShutdown ? 0 : SOCKET_ERROR);
    EXPECT_EQ(e.error, byShutdown ? 0 : WSAEINTR);
    EXPECT_LT(e.msAfterEnd, 2000);
  }
}

TEST_F(Connect, BlockingCallsCarryDataBothWays) {
  const SOCKET server = listener(2, kHostPort);
  auto [client, peer] = connection(server, 2, kHostPort, 3);
  std::string block(300000, 'x');
  for (size_t i = 0; i < block.size(); ++i) block[i] = static_cast<char>(i % 253);
  std::thread reader([&, p = peer] {
    std::string got;
    char b[4096];
    int n;
    while (got.size() < block.size() && (n = recv(p, b, sizeof(b), 0)) > 0) got.append(b, n);
    EXPECT_TRUE(got == block);
    EXPECT_EQ(send(p, "done", 4, 0), 4);
  });
  EXPECT_EQ(send(client, block.data(), static_cast<int>(block.size()), 0), static_cast<int>(block.size()));
  char answer[8];
  EXPECT_EQ(recv(client, answer, sizeof(answer), 0), 4);
  reader.join();
  EXPECT_EQ(shutdown(client, SD_SEND), 0);
  EXPECT_EQ(recv(peer, answer, sizeof(answer), 0), 0);
  EXPECT_EQ(send(client, "x", 1, 0), SOCKET_ERROR);
  EXPECT_EQ(WSAGetLastError(), WSAESHUTDOWN);
  EXPECT_EQ(send(client, "x", 1, 4), SOCKET_ERROR);
  EXPECT_EQ(WSAGetLastError(), WSAEOPNOTSUPP);
}

TEST_F(Connect, SendAfterThePeerClosedFailsAndTheProcessLives) {
  const SOCKET server = listener(2, kHostPort);
  auto [client, peer] = connection(server, 2, kHostPort, 3);
  ASSERT_EQ(closesocket(peer), 0);
  int result = 0;
  for (int i = 0; i < 100 && result != SOCKET_ERROR; ++i) {
    result = send(client, "after", 5, 0);
    Sleep(5);
  }
  EXPECT_EQ(result, SOCKET_ERROR);
  EXPECT_EQ(WSAGetLastError(), WSAECONNRESET);
}

}  // namespace
}  // namespace connect_test
