/*
 * Checks winsock-style events: one tied to a listener must wake a wait once for each queued
 * connection, and a manual-reset event must keep its state until it is reset. Everything runs on
 * one thread, as connects complete in the listener's queue before anything is accepted. Waits have
 * time limits, so a lost signal fails the test instead of hanging it.
 */
#include <gtest/gtest.h>

#include <vector>

#include "net_fixture.h"
#include "platform/net/bind_address.h"
#include "platform/net/winsock.h"

namespace events_test {

namespace {

using namespace plat;
using nettest::kHostPort;

class AcceptEvent : public nettest::NetTest {};

// The receive thread of the transport waits on four events, the listener's last.
TEST_F(AcceptEvent, EachWaitingConnectionWakesTheWaitOnce) {
  const SOCKET server = listener(2, kHostPort);
  Event* events[4] = {event_create(false, false), event_create(false, false), event_create(false, false),
                      event_create(false, false)};
  std::vector<SOCKET> clients;
  auto connect_one = [&] {
    ScopedBindAddress from(nettest::loopback(3));
    const SOCKET c = socket(AF_INET, SOCK_STREAM, 0);
    const sockaddr_in to = nettest::address(2, kHostPort);
    EXPECT_EQ(connect(c, nettest::as_sockaddr(to), sizeof(to)), 0);
    clients.push_back(c);
  };
  connect_one();  // one waits before the selection, two come after it
  ASSERT_EQ(WSAEventSelect(server, events[3], FD_ACCEPT), 0);
  connect_one();
  connect_one();
  // Each wait is paired with one accept, which lets the event be signalled again for the next
  // queued connection. The result must name index 3, the listener's event.
  for (int i = 0; i < 3; ++i) {
    ASSERT_EQ(WSAWaitForMultipleEvents(4, events, false, 5000, false), WSA_WAIT_EVENT_0 + 3) << i;
    EXPECT_NE(WSAAccept(server, nullptr, nullptr, nullptr, 0), INVALID_SOCKET) << i;
  }
  EXPECT_EQ(WSAWaitForMultipleEvents(4, events, false, 100, false), WSA_WAIT_TIMEOUT);
  // WSAEventSelect made the listener non-blocking, so accepting from an empty queue returns at
  // once.
  EXPECT_EQ(accept(server, nullptr, nullptr), INVALID_SOCKET);
  EXPECT_EQ(WSAGetLastError(), WSAEWOULDBLOCK);
  for (Event* e : events) event_destroy(e);
}

TEST(SocketEvents, ManualResetEventsAndTheWaitsOnThem) {
  WSAEVENT e = WSACreateEvent();
  ASSERT_NE(e, WSA_INVALID_EVENT);
  EXPECT_EQ(WSAWaitForMultipleEvents(1, &e, false, 0, false), WSA_WAIT_TIMEOUT);
  EXPECT_TRUE(WSASetEvent(e));
  EXPECT_EQ(WSAWaitForMultipleEvents(1, &e, false, 0, false), WSA_WAIT_EVENT_0);
  EXPECT_EQ(WSAWaitForMultipleEvents(1, &e, false, 0, true), WSA_WAIT_EVENT_0);  // stays signalled
  EXPECT_TRUE(WSAResetEvent(e));
  EXPECT_EQ(WSAWaitForMultipleEvents(1, &e, false, 0, false), WSA_WAIT_TIMEOUT);

  // One more than the 64 events a wait may take; the handles are valid, so only the count is at
  // fault.
  std::vector<WSAEVENT> many(65, e);
  WSAEVENT withNull[2] = {e, nullptr};
  // Each row has a single fault: no events, too many, waiting for all, even with one event, and a
  // null handle among valid ones.
  struct Case {
    uint32_t count;
    const WSAEVENT* events;
    bool waitAll;
    int error;
  } cases[] = {
      {0, &e, false, WSA_INVALID_PARAMETER},
      {65, many.data(), false, WSA_INVALID_PARAMETER},
      {1, &e, true, WSA_INVALID_PARAMETER},
      {2, withNull, false, WSA_INVALID_HANDLE},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(WSAWaitForMultipleEvents(c.count, c.events, c.waitAll, 0, false), WSA_WAIT_FAILED) << c.count;
    EXPECT_EQ(WSAGetLastError(), c.error) << c.count;
  }
  EXPECT_FALSE(WSASetEvent(nullptr));
  EXPECT_EQ(WSAGetLastError(), WSA_INVALID_HANDLE);
  EXPECT_TRUE(WSACloseEvent(e));
}

}  // namespace
}  // namespace events_test
