// Two objects under load through a relay that cuts and delays at random: every message arrives
// once, in order and unchanged, also those sent from inside the message callback.
#include <zlib.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <random>
#include <thread>

#include "comm_fixture.h"

namespace commtest {
namespace {

constexpr uint32_t kMessages = 20000;
constexpr uint16_t kAnswer = 0xFFFF;
// How many messages a sender runs ahead of what its peer has taken (about 1 MB). Both receive
// threads answer from inside the callback, and a receive thread that waits for room in its own full
// pipe does not read meanwhile; senders that filled both pipes and the host's buffers (some MB) at
// once could stop each other for good, which no game sends near.
constexpr uint32_t kWindow = 1000;

struct Side {
  std::vector<uint32_t> sentCrcs;
  std::vector<uint32_t> receivedCrcs;  // of the messages, in the order received
  std::vector<uint32_t> answeredNumbers;
  std::atomic<uint32_t> received{0};
  bool inOrder = true;
};

uint32_t crc_of(const uint8_t* data, uint32_t n) { return static_cast<uint32_t>(crc32(0, data, n)); }

Bytes message(uint32_t number, std::mt19937& random) {
  const uint32_t size = std::max<uint32_t>(4, 1 + random() % netframe::kMaxTcpPayload);
  Bytes b = random() % 2 ? random_bytes(size, random()) : compressible_bytes(size, static_cast<uint8_t>(random()));
  std::memcpy(b.data(), &number, 4);
  return b;
}

TEST_F(CommTest, TwoObjectsExchangeTwentyThousandMessagesEachThroughACuttingRelay) {
  auto host = make_comm<0>(1, 0);
  auto joiner = make_comm<1>(2, 1);
  gh2test::StreamScript there, back;
  there.seed = 11;
  back.seed = 12;
  for (gh2test::StreamScript* s : {&there, &back}) {
    s->minPiece = 1;
    s->maxPiece = 3000;
    s->idleFlushMs = 2;
    s->maxDelayMs = 2;
    s->delayEvery = 16;
  }
  gh2test::NetRelay relay(address(3), 0, address(4), address(1), kBasePort, there, back);
  ASSERT_EQ(connect_from(*joiner, 2, address(3), relay.port()), 1);
  ASSERT_TRUE(endpoints[0].wait_connects(1, 10000));

  Side sides[2];
  CSocketComm* comms[2] = {host.get(), joiner.get()};
  for (int s = 0; s < 2; ++s) {
    endpoints[s].keepPayloads = false;
    endpoints[s].react = [&sides, &comms, s](uint16_t type, int32_t peer, const uint8_t* payload, uint32_t length) {
      Side& side = sides[s];
      uint32_t number = 0;
      std::memcpy(&number, payload, 4);
      if (type == kAnswer) {
        side.answeredNumbers.push_back(number);
        return;
      }
      if (number != side.receivedCrcs.size() || type != number % 1000) side.inOrder = false;
      side.receivedCrcs.push_back(crc_of(payload, length));
      if (number % 10 == 9) {
        uint8_t answer[8];
        const uint32_t crc = side.receivedCrcs.back();
        std::memcpy(answer, &number, 4);
        std::memcpy(answer + 4, &crc, 4);
        comms[s]->TCPSendTo(peer, answer, sizeof(answer), kAnswer);
      }
      ++side.received;
    };
  }

  auto send_all = [&](int s) {
    std::mt19937 random(100 + s);
    Side& other = sides[1 - s];
    for (uint32_t n = 0; n < kMessages; ++n) {
      while (n >= other.received + kWindow) std::this_thread::sleep_for(std::chrono::microseconds(200));
      const Bytes b = message(n, random);
      sides[s].sentCrcs.push_back(crc_of(b.data(), static_cast<uint32_t>(b.size())));
      ASSERT_EQ(comms[s]->TCPSendTo(0, b.data(), static_cast<uint32_t>(b.size()), static_cast<uint16_t>(n % 1000)), 1);
    }
  };
  std::thread senders[2] = {std::thread(send_all, 0), std::thread(send_all, 1)};
  for (std::thread& t : senders) t.join();
  const uint32_t total = kMessages + kMessages / 10;
  for (int s = 0; s < 2; ++s) ASSERT_TRUE(endpoints[s].wait_messages(total, 120000)) << "side " << s;

  for (int s = 0; s < 2; ++s) {
    SCOPED_TRACE(s);
    EXPECT_TRUE(sides[s].inOrder);
    EXPECT_EQ(sides[s].receivedCrcs, sides[1 - s].sentCrcs);
    ASSERT_EQ(sides[s].answeredNumbers.size(), kMessages / 10);
    for (uint32_t i = 0; i < kMessages / 10; ++i) ASSERT_EQ(sides[s].answeredNumbers[i], i * 10 + 9);
    EXPECT_TRUE(endpoints[s].errors().empty());
  }
}

}  // namespace
}  // namespace commtest
