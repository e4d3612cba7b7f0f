// The two peer records: taken in turn by connections made and accepted, never taken again after a
// close; connections beyond them are refused; datagrams reach the game only from a connected peer.
#include <algorithm>

#include "comm_fixture.h"
#include "platform/net/resolve.h"
#include "support/scripted_peer.h"

namespace commtest {
namespace comm_records_test {
namespace {

using gh2test::ScriptedPeer;

// Upper bound in milliseconds for the waits that should succeed. The one accept that should fail
// uses 300 instead, so that a good run does not sit out ten seconds.
constexpr uint32_t kWaitMs = 10000;

using CommRecordsTest = CommTest;

// Three scripted peers listen on addresses of their own. The first two connections must take
// records 0 and 1, and the third must fail because both are in use.
TEST_F(CommRecordsTest, ConnectTakesTheRecordsInTurnAndRefusesAThirdWithoutTouchingThem) {
  auto joiner = make_comm<0>(1, 1);
  ScriptedPeer first, second, third;
  ASSERT_TRUE(first.listen(address(5), 0) && second.listen(address(6), 0) && third.listen(address(7), 0));

  // A refused connection fails quietly and takes nothing.
  uint16_t closedPort;
  {
    // Listening once and then leaving the block gives a real port number on which nobody listens
    // any more.
    ScriptedPeer closed;
    ASSERT_TRUE(closed.listen(address(8), 0));
    closedPort = closed.port();
  }
  // The failed attempt must leave record 0 free. Otherwise the list of connects below would not
  // begin with 0.
  EXPECT_EQ(connect_from(*joiner, 1, address(8), closedPort), 0);
  EXPECT_EQ(joiner->peerCount(), 0);

  // A host given by name is looked up; the second by its dotted address.
  ASSERT_TRUE(plat::install_host_table({{"Burg", {address(5)}}}));
  EXPECT_EQ(connect_from(*joiner, 1, "Burg", first.port()), 1);
  EXPECT_EQ(connect_from(*joiner, 1, address(6), second.port()), 1);
  // The result 0 is the same as for the closed port above, so it does not tell why the connection
  // failed. The accept that runs out on the next line shows that no connection reached the
  // listening peer.
  EXPECT_EQ(connect_from(*joiner, 1, address(7), third.port()), 0);
  EXPECT_FALSE(third.accept(300));
  EXPECT_EQ(joiner->peerCount(), 2);
  EXPECT_EQ(endpoints[0].connects(), (std::vector<uint16_t>{0, 1}));
  EXPECT_TRUE(endpoints[0].errors().empty());

  char text[64];
  // The text must still name the second peer: the refused third attempt may not overwrite the
  // address and port of the last good connection.
  ASSERT_EQ(joiner->GetConnectAddressText(text), 1);
  EXPECT_EQ(std::string(text), address(6) + " Port " + std::to_string(second.port()));
  ASSERT_EQ(joiner->GetPeerIpText(text, 0), 1);
  EXPECT_EQ(std::string(text), address(5));
  {
    plat::ScopedBindAddress scope(address(1));
    ASSERT_EQ(joiner->GetLocalIpText(text), 1);
    EXPECT_EQ(std::string(text), address(1));
  }

  // Both connects have already succeeded by now. The peers accept only here, and the second must
  // do so before it can read the message sent to record 1.
  ASSERT_TRUE(first.accept(kWaitMs) && second.accept(kWaitMs));
  EXPECT_EQ(joiner->TCPSendTo(1, "zwei", 4, 2), 1);
  ASSERT_TRUE(second.wait_messages(1, kWaitMs));
  EXPECT_EQ(second.messages()[0].payload, (Bytes{'z', 'w', 'e', 'i'}));
}

TEST_F(CommRecordsTest, AThirdIncomingConnectionIsClosedWhileThePeersGoOn) {
  auto host = make_comm<0>(1, 0);
  ScriptedPeer p0, p1, p2;
  // Each connect is waited for before the next peer starts, which fixes the order: p0 gets record
  // 0 and p1 gets record 1.
  ASSERT_TRUE(p0.connect(address(5), address(1), kBasePort));
  ASSERT_TRUE(endpoints[0].wait_connects(1, kWaitMs));
  ASSERT_TRUE(p1.connect(address(6), address(1), kBasePort));
  ASSERT_TRUE(endpoints[0].wait_connects(2, kWaitMs));
  // The connect itself succeeds even though no record is free. The refusal shows only afterwards,
  // when the host closes the connection.
  ASSERT_TRUE(p2.connect(address(7), address(1), kBasePort));
  EXPECT_TRUE(p2.wait_closed(kWaitMs));

  ASSERT_TRUE(p0.send_frame(10, {0}) && p1.send_frame(11, {1}));
  ASSERT_TRUE(endpoints[0].wait_messages(2, kWaitMs));
  std::vector<Received> got = endpoints[0].messages();
  // The two messages travel on separate connections and may arrive in either order, so they are
  // sorted by peer before the comparison.
  std::sort(got.begin(), got.end(), [](const Received& a, const Received& b) { return a.peer < b.peer; });
  EXPECT_EQ(got, (std::vector<Received>{{10, 0, {0}}, {11, 1, {1}}}));
  EXPECT_EQ(host->TCPSendTo(0, "a", 1, 20), 1);
  EXPECT_EQ(host->TCPSendTo(1, "b", 1, 21), 1);
  ASSERT_TRUE(p0.wait_messages(1, kWaitMs) && p1.wait_messages(1, kWaitMs));
  EXPECT_EQ(p0.messages()[0].type, 20);
  EXPECT_EQ(p1.messages()[0].type, 21);
  // Still two entries after three incoming connections: the refused one was not announced to the
  // game, and the next line shows it was no error either.
  EXPECT_EQ(endpoints[0].connects(), (std::vector<uint16_t>{0, 1}));
  EXPECT_TRUE(endpoints[0].errors().empty());
}

TEST_F(CommRecordsTest, APeerThatEndsItsStreamIsReportedAndItsRecordIsNotTakenAgain) {
  auto host = make_comm<0>(1, 0);
  ScriptedPeer p0, p1, p2;
  ASSERT_TRUE(p0.connect(address(5), address(1), kBasePort));
  ASSERT_TRUE(endpoints[0].wait_connects(1, kWaitMs));
  // An orderly end of the stream, not a reset, which is why the report below carries WSAEDISCON.
  p0.close();
  ASSERT_TRUE(endpoints[0].wait_errors(1, kWaitMs));
  const Reported report = endpoints[0].errors()[0];
  EXPECT_EQ(report.peer, 0);
  EXPECT_EQ(report.code, WSAEDISCON);
  EXPECT_EQ(report.location, "CSocketComm::TCPReceive() WSARecv(..)");
  EXPECT_EQ(report.text, CSocketComm::GetErrorText(WSAEDISCON));
  char text[32];
  // Once the end is reported, record 0 yields neither an address nor a way to send, and both calls
  // return 0.
  EXPECT_EQ(host->GetPeerIpText(text, 0), 0);
  EXPECT_EQ(host->TCPSendTo(0, "x", 1, 1), 0);

  // Record 0 has no live connection now, yet p1 must get record 1. If record 0 were used again,
  // the game would see a new peer under the number of the one that left.
  ASSERT_TRUE(p1.connect(address(6), address(1), kBasePort));
  ASSERT_TRUE(endpoints[0].wait_connects(2, kWaitMs));
  EXPECT_EQ(endpoints[0].connects(), (std::vector<uint16_t>{0, 1}));
  ASSERT_TRUE(p2.connect(address(7), address(1), kBasePort));
  EXPECT_TRUE(p2.wait_closed(kWaitMs));
  // The count is of records taken, not of live connections: p0 is gone and p2 was refused, but the
  // result is 2.
  EXPECT_EQ(host->peerCount(), 2);
  EXPECT_EQ(endpoints[0].errors().size(), 1u);
}

TEST_F(CommRecordsTest, ASecondObjectOnTheSameAddressCannotBindTheDatagramPort) {
  auto host = make_comm<0>(1, 0);
  // Both objects use address 1, so the second bind meets a port that is already taken. The first
  // object must exist before this line, or the error would land on the other endpoint.
  auto joiner = make_comm<1>(1, 1);
  ASSERT_TRUE(endpoints[1].wait_errors(1, kWaitMs));
  const Reported report = endpoints[1].errors()[0];
  // The error belongs to the object and not to a connection, so the peer number is -1.
  EXPECT_EQ(report.peer, -1);
  EXPECT_EQ(report.code, plat::WSAEADDRINUSE);
  EXPECT_EQ(report.text,
            "Only one usage of each socket address (protocol/network address/port) is normally permitted.  "
            "WSAEADDRINUSE ");
  EXPECT_EQ(report.location, "CSocketComm::CSocketComm bind(..)");
  EXPECT_NE(joiner->status(), kCommReady);
  EXPECT_TRUE(endpoints[0].errors().empty());

  // The first object goes on.
  ScriptedPeer peer;
  ASSERT_TRUE(peer.connect(address(5), address(1), kBasePort));
  ASSERT_TRUE(peer.send_frame(3, {3}));
  ASSERT_TRUE(endpoints[0].wait_messages(1, kWaitMs));
}

TEST_F(CommRecordsTest, DatagramsReachTheGameOnlyFromAConnectedPeerAndWithTheirType) {
  auto host = make_comm<0>(1, 0);
  ScriptedPeer peer;
  ASSERT_TRUE(peer.connect(address(5), address(1), kBasePort));
  // The connection must be known to the host before the first datagram leaves, because datagrams
  // are matched against connected peers.
  ASSERT_TRUE(endpoints[0].wait_connects(1, kWaitMs));
  const std::string to = address(1);
  const Bytes raw150 = random_bytes(150, 3);
  ASSERT_TRUE(ScriptedPeer::send_datagram(address(5), 0, to, kBasePort, ScriptedPeer::datagram(7, {'a', 'b', 'c'})));
  // A single byte from the right address is dropped, while the message of type 9 below arrives
  // with an empty payload. An empty payload is valid; a datagram without its framing is not.
  ASSERT_TRUE(ScriptedPeer::send_datagram(address(5), 0, to, kBasePort, {0x42}));
  // Well formed, but address 6 has no connection, so the sender alone is the reason to drop it.
  ASSERT_TRUE(ScriptedPeer::send_datagram(address(6), 0, to, kBasePort, ScriptedPeer::datagram(8, {'x'})));
  ASSERT_TRUE(ScriptedPeer::send_datagram(address(5), 0, to, kBasePort, raw150));
  ASSERT_TRUE(ScriptedPeer::send_datagram(address(5), 0, to, kBasePort, ScriptedPeer::datagram(9, {})));
  // The result is not checked because the next line compares the whole list. The second valid
  // datagram is sent last, so the three bad ones go out ahead of it.
  endpoints[0].wait_messages(2, kWaitMs);
  EXPECT_EQ(endpoints[0].messages(), (std::vector<Received>{{7, 0, {'a', 'b', 'c'}}, {9, 0, {}}}));
  // Only delivered datagrams count: 2 of the 5 sent.
  EXPECT_EQ(host->peer(0)->udpReceived.load(), 2);
  EXPECT_TRUE(endpoints[0].errors().empty());
}

TEST_F(CommRecordsTest, DatagramsBetweenTwoObjectsArriveAsTheNetworkPassesThem) {
  auto host = make_comm<0>(1, 0);
  auto joiner = make_comm<1>(2, 1);
  // The joiner reaches the host through a relay (3 -> 4); its datagrams to address 3 go on to the
  // host from address 4, which the host knows as its peer.
  gh2test::NetRelay relay(address(3), 0, address(4), address(1), kBasePort);
  gh2test::DatagramScript toHost;
  // Datagram 1 is lost, 2 comes twice and 3 is overtaken by 4. Numbers 0 to 5 therefore arrive as
  // 0, 2, 2, 4, 3, 5.
  toHost.drop = {1};
  toHost.duplicate = {2};
  toHost.holdBack = {3};
  gh2test::DatagramRelay datagrams(address(3), address(4), kBasePort, address(2), address(1), kBasePort, toHost);
  ASSERT_TRUE(datagrams.ok());
  ASSERT_EQ(connect_from(*joiner, 2, address(3), relay.port()), 1);
  ASSERT_TRUE(endpoints[0].wait_connects(1, kWaitMs));

  // The result is 1 for the lost datagram too: it tells that the datagram was sent, not that it
  // arrived. Type and payload both carry n, so a mix-up between messages would show.
  for (uint8_t n = 0; n < 6; ++n) EXPECT_EQ(joiner->UDPSendTo(0, &n, 1, static_cast<uint16_t>(n)), 1);
  // Six sent, less one lost, plus one doubled, makes six again.
  ASSERT_TRUE(endpoints[0].wait_messages(6, kWaitMs));
  std::vector<uint16_t> types;
  for (const Received& r : endpoints[0].messages()) {
    types.push_back(r.type);
    EXPECT_EQ(r.payload, Bytes{static_cast<uint8_t>(r.type)});
    EXPECT_EQ(r.peer, 0);
  }
  EXPECT_EQ(types, (std::vector<uint16_t>{0, 2, 2, 4, 3, 5}));

  const uint8_t back = 9;
  // The answer also crosses the relay, as the host knows its peer as address 4 and the joiner
  // knows its own as address 3.
  EXPECT_EQ(host->UDPSendTo(0, &back, 1, 99), 1);
  ASSERT_TRUE(endpoints[1].wait_messages(1, kWaitMs));
  EXPECT_EQ(endpoints[1].messages()[0], (Received{99, 0, {9}}));
}

TEST(CommErrorText, EachCodeGetsItsDescriptionAndName) {
  struct Case {
    int code;
    const char* text;
  };
  // The texts are compared exactly, including the trailing space and the one or two spaces before
  // the name. Code 997 puts the name first. The last four codes have no description and must give
  // an empty text.
  const Case cases[] = {
      {10054, "An existing connection was forcibly closed by the remote host.  WSAECONNRESET "},
      {997, "ERROR_IO_PENDING :Overlapped I/O operation is in progress. "},
      {10004, "A blocking operation was interrupted by a call to WSACancelBlockingCall.  WSAEINTR "},
      {10111, "A database query failed because it was actively refused.  WSAEREFUSED "},
      {11015, "General QOS error.  WSA_QOS_GENERIC_ERROR "},
      {11016, "An invalid or unrecognized service type was found in the flowspec. WSA_QOS_ESERVICETYPE "},
      {11031, "A reserved policy element was found in the QOS provider-specific buffer. WSA_QOS_RESERVED_PETYPE "},
      {0, ""},
      {11008, ""},
      {10072, ""},
      {-3, ""},
  };
  for (const Case& c : cases) EXPECT_EQ(CSocketComm::GetErrorText(c.code), c.text) << c.code;
}

}  // namespace
}  // namespace comm_records_test
}  // namespace commtest
