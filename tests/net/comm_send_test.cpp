// Messages to a peer leave in the order given, one send in flight and the rest waiting in the
// pipe; a full pipe makes the sender wait and loses nothing; the end of the object waits a bounded
// time for what still waits.
#include <atomic>
#include <chrono>
#include <thread>

#include "comm_fixture.h"
#include "platform/testing/dialog_recorder.h"
#include "support/scripted_peer.h"

namespace commtest {
namespace comm_send_test {
namespace {

using gh2test::NetRelay;
using gh2test::ScriptedPeer;
using gh2test::StreamScript;

constexpr uint32_t kWaitMs = 30000;

// The payload of message n: its number, then bytes that zlib cannot shrink, so every frame is near
// the largest.
Bytes numbered(uint32_t n) {
  Bytes b = random_bytes(netframe::kMaxTcpPayload, n + 1);
  std::memcpy(b.data(), &n, 4);
  return b;
}

class CommSendTest : public CommTest {
 protected:
  // The host on address 1; a scripted peer reaches it through a relay whose direction towards the
  // peer stalls from the first byte.
  void SetUp() override {
    host = make_comm<0>(1, 0);
    StreamScript stalled;
    stalled.stallAfter = 0;
    relay = std::make_unique<NetRelay>(address(3), 0, address(4), address(1), kBasePort, StreamScript{}, stalled);
    ASSERT_TRUE(peer.connect(address(5), address(3), relay->port()));
    ASSERT_TRUE(endpoints[0].wait_connects(1, kWaitMs));
  }

  // Sends numbered messages from `first` on until a frame is in flight and `waiting` more wait
  // behind it; the number of the next message.
  uint32_t fill_pipe(uint32_t first, uint32_t waiting) {
    uint32_t n = first;
    while (host->WaitingPackets(0, true) < waiting && n < first + 20000) {
      const Bytes b = numbered(n++);
      EXPECT_EQ(host->TCPSendTo(0, b.data(), static_cast<uint32_t>(b.size()), 100), 1);
    }
    return n;
  }

  void expect_received_in_order(uint32_t count) {
    ASSERT_TRUE(peer.wait_messages(count, kWaitMs))
        << peer.messages().size() << " of " << count << " waiting " << host->WaitingPackets(0, true) << " relayed "
        << relay->passed(false) << " in flight " << host->peer(0)->tcpSendBuffer.len << " busy "
        << host->peer(0)->tcpPipeBusy << " sent " << host->peer(0)->tcpSent;
    const std::vector<ScriptedPeer::Message> got = peer.messages();
    ASSERT_EQ(got.size(), count);
    for (uint32_t n = 0; n < count; ++n) ASSERT_EQ(got[n].payload, numbered(n)) << "message " << n;
  }

  ScriptedPeer peer;
  std::unique_ptr<NetRelay> relay;
  std::unique_ptr<CSocketComm> host;
};

TEST_F(CommSendTest, TenMessagesGivenWhileAFrameIsInFlightLeaveInTheOrderGiven) {
  uint32_t next = fill_pipe(0, 1);
  ASSERT_GE(host->WaitingPackets(0, true), 1u);
  for (int i = 0; i < 10; ++i) {
    const Bytes b = numbered(next++);
    ASSERT_EQ(host->TCPSendTo(0, b.data(), static_cast<uint32_t>(b.size()), 100), 1);
  }
  EXPECT_EQ(host->WaitingPackets(0, true), 11u);
  relay->resume(false);
  expect_received_in_order(next);
}

TEST_F(CommSendTest, TheHundredthWaitingMessageMakesTheSenderWaitAndNothingIsLostAfterTheStall) {
  const uint32_t start = fill_pipe(0, 99), total = start + 50;
  ASSERT_EQ(host->WaitingPackets(0, true), 99u);
  std::atomic<uint32_t> sent{start};
  std::thread sender([&] {
    for (uint32_t n = start; n < total; ++n) {
      const Bytes b = numbered(n);
      host->TCPSendTo(0, b.data(), static_cast<uint32_t>(b.size()), 100);
      sent = n + 1;
    }
  });
  // The sender waits for a free slot as long as the reader stalls.
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  EXPECT_EQ(sent.load(), start);
  EXPECT_EQ(host->WaitingPackets(0, true), 99u);
  relay->resume(false);
  sender.join();
  expect_received_in_order(total);
}

TEST_F(CommSendTest, TheEndOfTheObjectChecksTheWaitingPipeTenTimesAndThenGoesOn) {
  fill_pipe(0, 5);
  plat::dialog_clear();
  const int64_t before = clock.clock().Counter();
  host.reset();
  const int64_t waitedMs = (clock.clock().Counter() - before) / 1000;
  int checks = 0, givenUp = 0;
  for (const std::string& line : plat::dialog_debug_output()) {
    checks += line == "Warte auf Pipeentleerung \n";
    givenUp += line == "Pipe wird gel\xF6scht, obwohl nicht leer!!\n";
  }
  EXPECT_EQ(checks, 10);
  EXPECT_EQ(givenUp, 1);
  EXPECT_GE(waitedMs, 10000);
  relay->resume(false);
  EXPECT_TRUE(peer.wait_closed(kWaitMs));
}

TEST_F(CommSendTest, MessagesThatNoBufferHoldsAreRefused) {
  const Bytes b = random_bytes(2000, 1);
  EXPECT_EQ(host->TCPSendTo(0, b.data(), netframe::kMaxTcpPayload + 1, 1), 0);
  EXPECT_EQ(host->UDPSendTo(0, b.data(), netframe::kMaxDatagramPayload + 1, 1), 0);
  EXPECT_EQ(host->TCPSendTo(1, b.data(), 10, 1), 0);  // no such peer yet
  EXPECT_EQ(host->TCPSendTo(-1, b.data(), 10, 1), 0);
  EXPECT_EQ(host->TCPSendTo(2, b.data(), 10, 1), 0);
  EXPECT_EQ(host->TCPSendTo(0, b.data(), netframe::kMaxTcpPayload, 1), 1);
  relay->resume(false);
  ASSERT_TRUE(peer.wait_messages(1, kWaitMs));
  EXPECT_EQ(peer.messages()[0].payload, Bytes(b.begin(), b.begin() + netframe::kMaxTcpPayload));
}

}  // namespace
}  // namespace comm_send_test
}  // namespace commtest
