// Frames from a peer reach the game once, whole and in order however the stream is cut; a peer
// whose stream breaks or ends is closed with a report while the other goes on.
#include <cstring>

#include "comm_fixture.h"
#include "support/scripted_peer.h"

namespace commtest {
namespace {

using gh2test::NetRelay;
using gh2test::ScriptedPeer;
using gh2test::StreamScript;

constexpr uint32_t kWaitMs = 10000;

class CommReceiveTest : public CommTest {
 protected:
  // The host on address 1; a scripted peer reaches it through a relay (3 -> 4).
  void SetUp() override {
    host = make_comm<0>(1, 0);
    ASSERT_EQ(host->status(), kCommReady);
  }

  // Port 0 leaves the choice of a free port to the relay, so peers must ask it for port(). The
  // script applies to the direction towards the host.
  std::unique_ptr<NetRelay> relay_to_host(StreamScript forward) {
    return std::make_unique<NetRelay>(address(3), 0, address(4), address(1), kBasePort, std::move(forward));
  }

  std::vector<Received> messages_of(int32_t peer) const {
    std::vector<Received> out;
    for (const Received& r : endpoints[0].messages())
      if (r.peer == peer) out.push_back(r);
    return out;
  }

  // Being a member of the derived fixture, it is destroyed before the CommTest destructor clears
  // the endpoints its callbacks write to.
  std::unique_ptr<CSocketComm> host;
};

TEST_F(CommReceiveTest, AFrameIsDeliveredOnceWholeAndInOrderHoweverTheStreamIsCut) {
  const Bytes a = compressible_bytes(600), b = random_bytes(150, 2), c = {7};
  const Bytes frameA = ScriptedPeer::frame(10, a), frameB = ScriptedPeer::frame(11, b),
              frameC = ScriptedPeer::frame(12, c);
  struct Case {
    const char* what;
    StreamScript script;
  };
  StreamScript bytewise;
  // One piece of size 1 for every byte of the three frames.
  bytewise.pieces = std::vector<size_t>(frameA.size() + frameB.size() + frameC.size(), 1);
  bytewise.gapMs = 1;
  StreamScript threePieces;
  // 3 + (size − 10) + 7 is just the first frame. The cut after 3 bytes falls inside its 4-byte
  // length, and the last piece holds the other two frames together.
  threePieces.pieces = {3, frameA.size() - 10, 7, frameB.size() + frameC.size()};
  threePieces.gapMs = 30;
  StreamScript joined;
  joined.pieces = {frameA.size() + frameB.size(), frameC.size()};
  const Case cases[] = {{"in 1-byte pieces", bytewise},
                        {"the first frame in three pieces", threePieces},
                        {"two frames in one piece", joined}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The old object goes first: its callbacks write to the endpoint about to be cleared, and the
    // new one takes the same address and port.
    host.reset();
    endpoints[0].clear();
    host = make_comm<0>(1, 0);
    auto relay = relay_to_host(c.script);
    ScriptedPeer peer;
    ASSERT_TRUE(peer.connect(address(5), address(3), relay->port()));
    ASSERT_TRUE(endpoints[0].wait_connects(1, kWaitMs));
    // Each frame written on its own; the relay cuts and joins them.
    ASSERT_TRUE(peer.send_frame(10, a) && peer.send_frame(11, b) && peer.send_frame(12, Bytes{7}));
    ASSERT_TRUE(endpoints[0].wait_messages(3, kWaitMs));
    // The index the host gave this peer, which its messages must carry.
    const int32_t index = endpoints[0].connects()[0];
    EXPECT_EQ(endpoints[0].messages(), (std::vector<Received>{{10, index, a}, {11, index, b}, {12, index, Bytes{7}}}));
    EXPECT_TRUE(endpoints[0].errors().empty());
  }
}

// How the stream of the first peer goes wrong after its first frame.
struct Breakage {
  const char* what;
  Bytes bytes;          // written after the first frame, before a last good one
  StreamScript script;  // what the relay does
  int32_t code;         // -1: any
  std::string location;
};

// Builds a frame whose length field is whatever the caller claims, so it can be made to lie. A
// true length counts 4 bytes of magic, 2 of type and the wire bytes, such as 8 for two wire bytes.
// Only the low 16 bits are written, lowest byte first, and everything after the length is
// scrambled.
Bytes raw_head(uint32_t length, const char magic[4], uint16_t type, const Bytes& wire) {
  Bytes body(magic, magic + 4);
  body.push_back(static_cast<uint8_t>(type));
  body.push_back(static_cast<uint8_t>(type >> 8));
  body.insert(body.end(), wire.begin(), wire.end());
  netframe::Scramble(body.data(), body.size());
  Bytes frame = {static_cast<uint8_t>(length), static_cast<uint8_t>(length >> 8), 0, 0};
  frame.insert(frame.end(), body.begin(), body.end());
  return frame;
}

// Each case sends a good frame, then the damage, then another good frame in one stream. The first
// must arrive and the last must not, since after a break the host can no longer tell where a frame
// starts.
TEST_F(CommReceiveTest, ABrokenOrEndedStreamClosesThatPeerWithAReportAndTheOtherGoesOn) {
  const Bytes first = ScriptedPeer::frame(1, Bytes{1, 1});
  // Relay offsets count from the start of the stream, so adding k leaves the first frame whole. In
  // the following frame k to k + 3 is the length and k + 4 to k + 7 the magic.
  const size_t k = first.size();
  auto at = [](size_t offset, bool reset) {
    StreamScript s;
    s.closeAfter = offset;
    s.reset = reset;
    // The bytes before the end are read before the reset comes.
    s.gapMs = 200;
    return s;
  };
  auto edit = [](size_t offset, Bytes bytes, bool insert) {
    StreamScript s;
    s.edits.push_back({offset, std::move(bytes), insert});
    return s;
  };
  const std::string receive = "CSocketComm::TCPReceive() WSARecv(..)";
  // A length of 5 is too short for the 6 bytes of magic and type, and 1997 is 1991 wire bytes plus
  // those 6. The relay's X has to be given in its scrambled form, as it replaces a byte already on
  // the wire. Its inserted 0x40 becomes the second byte of the length, which makes it at least
  // 16384.
  const Breakage cases[] = {
      {"a length of 5", raw_head(5, "VLHD", 2, {}), {}, -1, "CSocketComm::TCPReceive() L\xE4nge im Header ung\xFCltig"},
      {"a length of 1997",
       raw_head(1997, "VLHD", 2, Bytes(1991)),
       {},
       -1,
       "CSocketComm::TCPReceive() L\xE4nge im Header ung\xFCltig"},
      {"a fourth magic byte X",
       raw_head(8, "VLHX", 2, {1, 2}),
       {},
       -1,
       "CSocketComm::TCPReceive() Weder Z noch D im Header gefunfen"},
      {"broken zlib data", raw_head(10, "VLHZ", 2, {1, 2, 3, 4}), {}, -3, "CSocketComm::TCPReceive() uncompress(..)"},
      {"no magic at all", raw_head(8, "ABCD", 2, {1, 2}), {}, -1, "CSocketComm::TCPReceive() Kein Header gefunfen"},
      {"the relay changes the fourth magic byte to X",
       {},
       edit(k + 7, {netframe::transform_byte('X')}, false),
       -1,
       "CSocketComm::TCPReceive() Weder Z noch D im Header gefunfen"},
      {"the relay inserts a byte into the length",
       {},
       edit(k + 1, {0x40}, true),
       -1,
       "CSocketComm::TCPReceive() L\xE4nge im Header ung\xFCltig"},
      {"the relay ends the stream with FIN inside a frame", {}, at(k + 5, false), WSAEDISCON, receive},
      {"the relay resets the connection", {}, at(k + 5, true), plat::WSAECONNRESET, receive},
  };
  for (const Breakage& c : cases) {
    SCOPED_TRACE(c.what);
    host.reset();
    endpoints[0].clear();
    host = make_comm<0>(1, 0);
    auto relay = relay_to_host(c.script);
    ScriptedPeer bad, good;
    ASSERT_TRUE(bad.connect(address(5), address(3), relay->port()));
    // Waiting here before the second peer connects fixes the indices used below: 0 for the bad
    // peer, 1 for the good one.
    ASSERT_TRUE(endpoints[0].wait_connects(1, kWaitMs));
    ASSERT_TRUE(good.connect(address(6), address(1), kBasePort));
    ASSERT_TRUE(endpoints[0].wait_connects(2, kWaitMs));

    Bytes stream = first;
    stream.insert(stream.end(), c.bytes.begin(), c.bytes.end());
    const Bytes last = ScriptedPeer::frame(3, Bytes{3, 3, 3});
    stream.insert(stream.end(), last.begin(), last.end());
    ASSERT_TRUE(bad.send_raw(stream));

    ASSERT_TRUE(endpoints[0].wait_errors(1, kWaitMs));
    const Reported report = endpoints[0].errors()[0];
    EXPECT_EQ(report.peer, 0);
    EXPECT_EQ(report.location, c.location);
    if (c.code != -1) {
      EXPECT_EQ(report.code, c.code);
      EXPECT_EQ(report.text, CSocketComm::GetErrorText(c.code));
    }
    EXPECT_TRUE(bad.wait_closed(kWaitMs));
    EXPECT_EQ(messages_of(0), (std::vector<Received>{{1, 0, Bytes{1, 1}}}));
    // Sending to the closed index is refused with 0, while the same call for peer 1 further down
    // gives 1.
    EXPECT_EQ(host->TCPSendTo(0, "x", 1, 5), 0);

    // The other peer goes on both ways.
    ASSERT_TRUE(good.send_frame(4, Bytes{4}));
    // Two in all: the bad peer's first frame and this one.
    ASSERT_TRUE(endpoints[0].wait_messages(2, kWaitMs));
    EXPECT_EQ(messages_of(1), (std::vector<Received>{{4, 1, Bytes{4}}}));
    EXPECT_EQ(host->TCPSendTo(1, "ok", 2, 6), 1);
    ASSERT_TRUE(good.wait_messages(1, kWaitMs));
    EXPECT_EQ(good.messages()[0].type, 6);
    // Still a single report, so neither closing the bad peer nor the later traffic added another.
    EXPECT_EQ(endpoints[0].errors().size(), 1u);
  }
}

TEST_F(CommReceiveTest, APeerClosedFromInsideTheMessageCallbackGetsNoFurtherMessages) {
  endpoints[0].react = [this](uint16_t type, int32_t peer, const uint8_t*, uint32_t) {
    if (type == 2) host->ClosePeer(peer);
  };
  ScriptedPeer peer;
  ASSERT_TRUE(peer.connect(address(5), address(1), kBasePort));
  ASSERT_TRUE(endpoints[0].wait_connects(1, kWaitMs));
  // All three frames go out in one write, so the third may already have reached the host when the
  // callback closes the peer on the second.
  Bytes stream = ScriptedPeer::frame(1, {1});
  for (uint16_t type : {2, 3}) {
    const Bytes f = ScriptedPeer::frame(type, {static_cast<uint8_t>(type)});
    stream.insert(stream.end(), f.begin(), f.end());
  }
  ASSERT_TRUE(peer.send_raw(stream));
  EXPECT_TRUE(peer.wait_closed(kWaitMs));
  // The peer can see the close while the callback for message 2 is still running, and that message
  // is recorded only after the callback's reaction returns, so the wait is needed.
  ASSERT_TRUE(endpoints[0].wait_messages(2, kWaitMs));
  EXPECT_EQ(endpoints[0].messages(), (std::vector<Received>{{1, 0, Bytes{1}}, {2, 0, Bytes{2}}}));
  // Closed on purpose: nothing to report.
  EXPECT_TRUE(endpoints[0].errors().empty());
}

}  // namespace
}  // namespace commtest
