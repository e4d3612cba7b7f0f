/*
 * Checks overlapped receives and sends of the plat sockets: how an operation reports that it goes
 * on, how its event and result follow, and what a close or reset on either side does to it. The
 * fixture holds one listener, one overlapped block and one buffer, so only one receive at a time
 * can go through them. post_receive starts the operation, signalled waits for its event and result
 * reads the outcome. The event is auto-reset, so a successful wait uses the signal up.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <thread>

#include "host_sockets.h"
#include "net_fixture.h"
#include "platform/net/bind_address.h"
#include "platform/net/winsock.h"

namespace overlapped_test {

namespace {

using namespace plat;
using nettest::kHostPort;

class Overlapped : public nettest::NetTest {
 protected:
  void SetUp() override {
    server = listener(2, kHostPort);
    ov.hEvent = event_create(false, false);  // auto-reset, as the transport makes them
  }
  void TearDown() override { event_destroy(ov.hEvent); }
  // The block zeroed before its next use, keeping its event.
  void clear_overlapped() {
    // The event handle must survive the zeroing, because TearDown destroys it through this block.
    WSAEVENT e = ov.hEvent;
    ov = WSAOVERLAPPED{};
    ov.hEvent = e;
  }
  int post_receive(SOCKET s) {
    clear_overlapped();
    WSABUF b{sizeof(buffer), buffer};
    // No receive here moves 12345 bytes, so a count that the call should have written and did not
    // will show.
    bytes = 12345;
    flags = 0;
    return WSARecv(s, &b, 1, &bytes, &flags, &ov);
  }
  bool signalled(uint32_t ms) { return WSAWaitForMultipleEvents(1, &ov.hEvent, false, ms, false) == WSA_WAIT_EVENT_0; }
  // The ended operation's count, or minus its error.
  long result(SOCKET s) {
    // Starting f at 7 lets the check below prove that the call wrote 0.
    uint32_t n = 0, f = 7;
    // The wait argument is false, so an operation still going on gives minus WSA_IO_INCOMPLETE
    // instead of blocking.
    if (!WSAGetOverlappedResult(s, &ov, &n, false, &f)) return -WSAGetLastError();
    EXPECT_EQ(f, 0u);
    return n;
  }

  SOCKET server = INVALID_SOCKET;
  WSAOVERLAPPED ov{};
  char buffer[2000];
  uint32_t bytes = 0, flags = 0;
};

TEST_F(Overlapped, ReceiveBeforeDataGoesOnThenSignalsItsCount) {
  auto [client, peer] = connection(server, 2, kHostPort, 3);
  ASSERT_EQ(post_receive(peer), SOCKET_ERROR);
  ASSERT_EQ(WSAGetLastError(), WSA_IO_PENDING);
  EXPECT_FALSE(signalled(20));
  EXPECT_EQ(result(peer), -WSA_IO_INCOMPLETE);
  EXPECT_EQ(send(client, "VLHD!", 5, 0), 5);
  ASSERT_TRUE(signalled(5000));
  EXPECT_EQ(result(peer), 5);
  EXPECT_EQ(std::string(buffer, 5), "VLHD!");
}

TEST_F(Overlapped, ReceiveAfterDataEndsAtOnceAndLeavesTheEvent) {
  auto [client, peer] = connection(server, 2, kHostPort, 3);
  // Both bytes go in one send, so the blocking recv of the first also waits for the second.
  ASSERT_EQ(send(client, "ab", 2, 0), 2);
  char first;
  ASSERT_EQ(recv(peer, &first, 1, 0), 1);  // the rest is there now
  EXPECT_EQ(post_receive(peer), 0);
  EXPECT_EQ(bytes, 1u);
  EXPECT_EQ(buffer[0], 'b');
  // An operation that ends at once is reported by the return value; a caller that waited on the
  // event here would wait in vain.
  EXPECT_FALSE(signalled(0));
  EXPECT_EQ(result(peer), 1);
}

TEST_F(Overlapped, PeerCloseEndsTheReceiveWithZeroBytes) {
  auto [client, peer] = connection(server, 2, kHostPort, 3);
  ASSERT_EQ(post_receive(peer), SOCKET_ERROR);
  EXPECT_EQ(closesocket(client), 0);
  ASSERT_TRUE(signalled(5000));
  EXPECT_EQ(result(peer), 0);
}

TEST_F(Overlapped, PeerResetEndsTheReceiveWithConnectionReset) {
  const int host = nettest::host_socket_connected_to(nettest::loopback(2), kHostPort);
  const SOCKET peer = accept(server, nullptr, nullptr);
  ASSERT_NE(peer, INVALID_SOCKET);
  ASSERT_EQ(post_receive(peer), SOCKET_ERROR);
  // The reset makes the pending receive fail, where an orderly close would end it with success and
  // 0 bytes.
  nettest::reset_host_socket(host);
  ASSERT_TRUE(signalled(5000));
  EXPECT_EQ(result(peer), -WSAECONNRESET);
}

TEST_F(Overlapped, CloseDuringReceiveAbortsItAndSignals) {
  auto [client, peer] = connection(server, 2, kHostPort, 3);
  ASSERT_EQ(post_receive(peer), SOCKET_ERROR);
  EXPECT_EQ(closesocket(peer), 0);
  // The 0 ms wait shows that the abort is signalled before closesocket returns. It also uses up
  // that signal, so the later check can only see a new one.
  EXPECT_TRUE(signalled(0));
  EXPECT_EQ(result(peer), -WSA_OPERATION_ABORTED);
  // Once closed, nothing of the layer touches the block or the buffer again.
  EXPECT_EQ(send(client, "late", 4, 0), 4);
  EXPECT_FALSE(signalled(50));
}

TEST_F(Overlapped, SendEndsOnceEveryByteIsTakenAndLaterSendsKeepTheirOrder) {
  const int reader = nettest::host_socket_connected_to(nettest::loopback(2), kHostPort, 4096);
  const SOCKET sender = accept(server, nullptr, nullptr);
  ASSERT_NE(sender, INVALID_SOCKET);
  std::string big(1 << 20, '\0');
  // The i / 251 term breaks the 256-byte period of i * 7: byte 0 is 0, but byte 256 is 1 (1792 +
  // 1, cut to eight bits). Misplaced chunks therefore do not pass for the right ones.
  for (size_t i = 0; i < big.size(); ++i) big[i] = static_cast<char>(i * 7 + i / 251);
  WSABUF parts[2] = {{static_cast<uint32_t>(big.size() / 2), big.data()},
                     {static_cast<uint32_t>(big.size() / 2), big.data() + big.size() / 2}};
  // The host takes a few megabytes at once over loopback; the send after those must wait for the
  // reader.
  constexpr int kMaxSends = 12;
  // The extra block is for the tail send, even when the twelfth big send is the one that waits.
  WSAOVERLAPPED blocks[kMaxSends + 1] = {};
  int sends = 0;
  bool pending = false;
  // The increment also runs after the send that stays pending, so sends includes it and
  // blocks[sends - 1] is that send.
  for (; !pending && sends < kMaxSends; ++sends) {
    blocks[sends].hEvent = event_create(false, false);
    bytes = 0;
    if (WSASend(sender, parts, 2, &bytes, 0, &blocks[sends]) == 0) {
      EXPECT_EQ(bytes, big.size());
      continue;
    }
    ASSERT_EQ(WSAGetLastError(), WSA_IO_PENDING);
    pending = true;
  }
  ASSERT_TRUE(pending) << "every send ended at once";
  WSAOVERLAPPED& last = blocks[sends - 1];
  WSAOVERLAPPED& tail = blocks[sends];
  tail.hEvent = WSACreateEvent();
  char tailText[] = "tail";
  WSABUF t{4, tailText};
  ASSERT_EQ(WSASend(sender, &t, 1, &bytes, 0, &tail), SOCKET_ERROR);  // waits behind the others
  EXPECT_EQ(WSAWaitForMultipleEvents(1, &last.hEvent, false, 20, false), WSA_WAIT_TIMEOUT);

  // Four big sends would make 4 * 1048576 + 4 = 4194308 bytes. The exact total lets host_read stop
  // without an end of stream.
  const size_t total = sends * big.size() + 4;
  const std::string got = nettest::host_read(reader, total, 64 * 1024);
  ASSERT_EQ(got.size(), total);
  for (int i = 0; i < sends; ++i) EXPECT_TRUE(got.compare(i * big.size(), big.size(), big) == 0) << i;
  EXPECT_EQ(got.substr(total - 4), "tail");
  uint32_t n = 0, f = 0;
  EXPECT_EQ(WSAWaitForMultipleEvents(1, &last.hEvent, false, 5000, false), WSA_WAIT_EVENT_0);
  EXPECT_TRUE(WSAGetOverlappedResult(sender, &last, &n, false, &f));
  EXPECT_EQ(n, big.size());
  // This call waits, because nothing has yet shown that the tail send has ended.
  EXPECT_TRUE(WSAGetOverlappedResult(sender, &tail, &n, true, &f));
  EXPECT_EQ(n, 4u);
  for (int i = 0; i < sends; ++i) event_destroy(blocks[i].hEvent);
  WSACloseEvent(tail.hEvent);
  nettest::close_host_socket(reader);
}

TEST_F(Overlapped, ReceiveFromGivesTheSourceAndCutsALongDatagram) {
  const SOCKET receiver = udp_socket(2, kHostPort);
  SOCKET sender;
  {
    // The scope is over before anything is sent, yet the source is expected to be host 3, so the
    // address has to stay with the socket.
    ScopedBindAddress scope(nettest::loopback(3));
    sender = socket(AF_INET, SOCK_DGRAM, 0);
  }
  const sockaddr_in to = nettest::address(2, kHostPort);
  struct Case {
    size_t sent;
    // A datagram of 100 bytes just fills the buffer and is whole; one of 150 is cut and ends in
    // WSAEMSGSIZE, with its source still reported.
    long result;
  } cases[] = {{60, 60}, {100, 100}, {150, -WSAEMSGSIZE}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.sent);
    clear_overlapped();
    // The buffer, from and fromLength must live until the event is signalled, because the receive
    // fills them after WSARecvFrom has returned.
    char small[100];
    WSABUF b{sizeof(small), small};
    sockaddr_in from{};
    int fromLength = sizeof(from);
    ASSERT_EQ(WSARecvFrom(receiver, &b, 1, &bytes, &flags, nettest::as_sockaddr(from), &fromLength, &ov), SOCKET_ERROR);
    ASSERT_EQ(WSAGetLastError(), WSA_IO_PENDING);
    std::string datagram(c.sent, 'd');
    WSABUF out{static_cast<uint32_t>(datagram.size()), datagram.data()};
    uint32_t sent = 0;
    ASSERT_EQ(WSASendTo(sender, &out, 1, &sent, 0, nettest::as_sockaddr(to), sizeof(to), nullptr), 0);
    EXPECT_EQ(sent, c.sent);
    ASSERT_TRUE(signalled(5000));
    EXPECT_EQ(result(receiver), c.result);
    EXPECT_EQ(nettest::text_of(from), nettest::loopback(3));
    EXPECT_EQ(fromLength, static_cast<int>(sizeof(sockaddr_in)));
  }
}

}  // namespace
}  // namespace overlapped_test
