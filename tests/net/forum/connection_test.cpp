// The client's connection: frames out and in, the end of a connection, and the login across the
// authentication server and the game server.
#include <sys/stat.h>
#include <zlib.h>

#include <filesystem>
#include <fstream>

#include "base/registry.h"
#include "base/shared_flags.h"
#include "forum_fixture.h"

namespace forumtest {
namespace {

using forum::LoginRecord;

// The bytes run 0 to 6 and start again, so the ninth byte is 1. Such a short cycle shrinks well,
// which lets a payload of 201 bytes gain from packing.
Bytes pattern(size_t n) {
  Bytes out(n);
  for (size_t i = 0; i < n; ++i) out[i] = static_cast<uint8_t>(i % 7);
  return out;
}

// The magic of a built frame, read back through the transform.
std::string magic_of(const Bytes& frame) {
  // The first four bytes of a frame hold its length and the next four the magic, which passes
  // through transform_byte before it can be compared.
  std::string magic;
  for (int i = 4; i < 8; ++i) magic.push_back(static_cast<char>(netframe::transform_byte(frame[i])));
  return magic;
}

// The cases sit on both sides of each limit: 200 stays plain and 201 is packed, 1024 is accepted
// and 1025 is refused. Bit 15 of the type turns packing off but does not lift the upper limit.
TEST(ForumFrame, PacksPayloadsAbove200BytesUnlessTheTypeAsksForPlainAndRefusesAbove1024) {
  struct Case {
    size_t size;
    uint32_t type;
    const char* magic;  // null: refused
  } cases[] = {
      {0, 3, "VLHD"},     {200, 3, "VLHD"},       {201, 3, "VLHZ"},    {201, 0x8000 | 14, "VLHD"},
      {1024, 14, "VLHZ"}, {1024, 0x800E, "VLHD"}, {1025, 14, nullptr}, {1025, 0x800E, nullptr},
  };
  for (const Case& c : cases) {
    uint8_t frame[netframe::kForumSendFrameSize];
    const Bytes payload = pattern(c.size);
    const int size =
        netframe::build_forum_frame(payload.data(), static_cast<uint32_t>(c.size), c.type, frame, sizeof frame);
    SCOPED_TRACE(c.size);
    if (!c.magic) {
      EXPECT_EQ(size, -1);
      // A refused payload leaves no frame to look at, and the size -1 would give a bad range
      // below.
      continue;
    }
    ASSERT_GT(size, 0);
    EXPECT_EQ(magic_of(Bytes(frame, frame + size)), c.magic);
    // The type goes without bit 15.
    EXPECT_EQ(netframe::transform_byte(frame[9]), (c.type >> 8) & 0x7F);
  }
}

class ForumConnection : public ForumTest {};

TEST_F(ForumConnection, SendsFramesTheServerTakesApartAndRefusesAPayloadAbove1024Bytes) {
  ASSERT_TRUE(connect_client());
  const Bytes small = pattern(200), packed = pattern(201), plain = pattern(300);
  // A plain frame is the payload plus a head of 10 bytes, so 200 gives 210 and 300 gives 310. The
  // packed size depends on zlib, hence only the check for a positive result.
  EXPECT_EQ(client.Send(small.data(), 200, 3), 210);
  EXPECT_GT(client.Send(packed.data(), 201, 14), 0);
  EXPECT_EQ(client.Send(plain.data(), 300, 0x8000 | 14), 310);
  const Bytes tooLong = pattern(1025);
  // The refusal must happen before anything is sent: the server counts exactly three messages
  // below.
  EXPECT_EQ(client.Send(tooLong.data(), 1025, 14), -1);
  ASSERT_TRUE(auth->wait_messages(3, kWaitMs));
  const auto got = auth->messages();
  ASSERT_EQ(got.size(), 3u);
  EXPECT_EQ(got[0].type, 3);
  EXPECT_EQ(got[0].payload, small);
  // Types 14 and 0x8000 | 14 both arrive as 14, since bit 15 is only a request to the sender's
  // packing and does not travel.
  EXPECT_EQ(got[1].type, 14);
  EXPECT_EQ(got[1].payload, packed);
  EXPECT_EQ(got[2].type, 14);
  EXPECT_EQ(got[2].payload, plain);
}

TEST_F(ForumConnection, DispatchesTwoFramesOfOneReadInOrderAndASplitFrameOnce) {
  ASSERT_TRUE(connect_client());
  Bytes both = server_frame(3, {'a', 0});
  const Bytes second = server_frame(3, {'b', 0});
  both.insert(both.end(), second.begin(), second.end());
  // Both frames go out in one write so that one read of the client can hold them both. The client
  // must go on with the rest of its buffer after the first frame.
  ASSERT_TRUE(auth->send_raw(both));
  // sync() leaves a chat line of its own, and the newest line stands at index 0. That is why "b"
  // is expected at 1 and "a" at 2.
  sync();
  {
    // The receive thread writes the chat, so the lock is held while it is read.
    std::lock_guard hold(client.tableLock);
    EXPECT_STREQ(client.chat[0][1], "b");
    EXPECT_STREQ(client.chat[0][2], "a");
  }
  // A 300-byte chat payload, cut after the head and inside its payload.
  Bytes text(300, 'x');
  // The zero ends the text after 118 characters, though the payload stays 300 bytes long. Bit 15
  // in the type below keeps the frame unpacked, so the cuts at 10 and 150 fall where they are
  // meant to.
  text[118] = 0;
  const Bytes frame = server_frame(0x8000 | 3, text);
  ASSERT_TRUE(auth->send_raw(Bytes(frame.begin(), frame.begin() + 10)));
  // The pauses give the client time to read each part by itself. Without them the parts could
  // arrive joined, and the split would not be tested.
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  ASSERT_TRUE(auth->send_raw(Bytes(frame.begin() + 10, frame.begin() + 150)));
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  ASSERT_TRUE(auth->send_raw(Bytes(frame.begin() + 150, frame.end())));
  sync();
  std::lock_guard hold(client.tableLock);
  EXPECT_EQ(std::string(client.chat[0][1]), std::string(118, 'x'));
  // The line of the first sync stands directly below the new text. A second dispatch of the split
  // frame would have pushed it further down.
  EXPECT_STREQ(client.chat[0][2], "sync 1");
}

TEST_F(ForumConnection, ALengthOutsideSixTo10108EndsTheConnectionWithoutAMessage) {
  // The nearest values outside the accepted range, one on each side.
  for (uint32_t length : {5u, 10109u}) {
    SCOPED_TRACE(length);
    // The round before ended with a failed connection, so each length needs a client and servers
    // that start afresh.
    client.Reset();
    new_servers();
    ASSERT_TRUE(connect_client());
    Bytes head(14, 0);
    // The length is written with its lowest byte first: 10109 becomes 7D 27 00 00.
    for (int i = 0; i < 4; ++i) head[i] = static_cast<uint8_t>(length >> (8 * i));
    ASSERT_TRUE(auth->send_raw(head));
    ASSERT_TRUE(wait_for([&] { return (client.state.load() & NF_FAILED) != 0; }));
    // The state shows the failure, but the player gets no event and no box, and replyState is -1
    // rather than a refusal of 0.
    EXPECT_EQ(take_event(), 0);
    EXPECT_TRUE(calls.messages.empty());
    EXPECT_EQ(client.replyState.load(), -1);
  }
}

TEST_F(ForumConnection, ASocketErrorShowsStatus5UnlessTheClientItselfDisconnects) {
  ASSERT_TRUE(connect_client());
  // A request is marked as pending, so that the 0 expected below can only come from the lost
  // connection.
  client.replyState.store(-1);
  // With true the connection ends in a socket error. The plain close() further down is an orderly
  // end and must stay without a message.
  auth->close(true);
  ASSERT_TRUE(wait_for([] { return inputEvent.load() != 0; }));
  EXPECT_EQ(take_event(), -12);
  EXPECT_EQ(net_message(), "Verbindung zum Server abgebrochen\nBitte neu einloggen!");
  EXPECT_EQ(calls.nextMenus, std::vector<std::string>{"NET_FORUM"});
  EXPECT_EQ(client.replyState.load(), 0);

  // The client's own disconnect ends the same kind of connection quietly, and a server that
  // closes its end is quiet too.
  client.Disconnect();
  EXPECT_EQ(client.state.load(), NF_DISCONNECTED);
  new_servers();
  ASSERT_TRUE(connect_client());
  client.Disconnect();
  EXPECT_EQ(take_event(), 0);
  new_servers();
  ASSERT_TRUE(connect_client());
  auth->close();
  // The orderly end still sets NF_FAILED; only the event is left out.
  ASSERT_TRUE(wait_for([&] { return (client.state.load() & NF_FAILED) != 0; }));
  EXPECT_EQ(take_event(), 0);
}

// The login record the server answers with: sub-code, the game server's address and port.
Bytes login_answer(int32_t sub, const std::string& address = "", uint16_t port = 0) {
  LoginRecord rec{};
  rec.code = sub;
  std::snprintf(rec.address, sizeof rec.address, "%s", address.c_str());
  rec.port = port;
  rec.unused[0] = 0x5A;  // a byte the client hands back as it came
  return bytes_of(rec);
}

TEST_F(ForumConnection, LogsInAcrossTheAuthenticationServerAndTheGameServerAndAgainAfterDisconnect) {
  // The program file whose version the login sends.
  const auto program = programDir / "gh2.exe";
  std::ofstream(program, std::ios::binary) << "a program of our own";
  struct stat info {};
  ASSERT_EQ(::stat(program.c_str(), &info), 0);
  // Windows file times count steps of 100 ns from 1601, and the constant is the distance to 1970.
  // Seconds are multiplied by 10,000,000 and nanoseconds divided by 100, so one second after 1970
  // gives 116444736010000000.
  const uint64_t fileTime = 116444736000000000ull + static_cast<uint64_t>(info.st_mtim.tv_sec) * 10000000ull +
                            static_cast<uint64_t>(info.st_mtim.tv_nsec) / 100;
  const std::string content = "a program of our own";
  const auto crc = static_cast<uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(content.data()), content.size()));

  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    if (round == 1) {
      // The first round has used up its servers. The second shows that a disconnected client can
      // log in again from the start.
      new_servers();
    }
    ASSERT_TRUE(connect_client());
    std::snprintf(client.userName, sizeof client.userName, "Holger");
    std::snprintf(client.password, sizeof client.password, "geheim");
    client.loginKind.store(1);
    client.currentScreen.store(NFS_LOGIN);
    // Set to pending, so that the 1 at the end of the login must have been written by the client.
    client.replyState.store(-1);
    ASSERT_GT(client.SendLoginRequest(), 0);
    ASSERT_TRUE(auth->wait_messages(1, kWaitMs));
    forum::LoginRequest request;
    ASSERT_EQ(auth->messages()[0].type, 8);
    // The size is checked before the copy, which would otherwise read past a payload that is too
    // short.
    ASSERT_EQ(auth->messages()[0].payload.size(), sizeof request);
    std::memcpy(&request, auth->messages()[0].payload.data(), sizeof request);
    EXPECT_EQ(static_cast<int32_t>(request.six), 6);
    EXPECT_STREQ(request.gameId, "GH2");
    EXPECT_STREQ(request.version, "1.00");
    // The file time travels as two 32-bit halves with the low one first.
    EXPECT_EQ(request.fileTime[0] | (uint64_t{request.fileTime[1]} << 32), fileTime);
    EXPECT_EQ(static_cast<uint32_t>(request.crc), crc);

    // Type 8 sub-code 1: the credentials with the login kind, the other bytes zero.
    forum::AuthAnswer go{};
    go.subCode = 1;
    serve(8, bytes_of(go));
    ASSERT_TRUE(auth->wait_messages(2, kWaitMs));
    LoginRecord credentials;
    std::memcpy(&credentials, auth->messages()[1].payload.data(), sizeof credentials);
    EXPECT_EQ(auth->messages()[1].type, 0);
    EXPECT_EQ(static_cast<int32_t>(credentials.code), 1);
    EXPECT_STREQ(credentials.userName, "Holger");
    EXPECT_STREQ(credentials.password, "geheim");
    // No game server is known yet, so the address is empty. The same record carries one when it
    // goes to the game server.
    EXPECT_EQ(credentials.address[0], 0);

    // Type 0 sub-code 2: the game server; the user name goes to the registry.
    ASSERT_TRUE(game->listen(address(2), 0));
    serve(0, login_answer(2, address(2), game->port()));
    ASSERT_TRUE(game->accept(kWaitMs));
    // From here on serve() must speak through the game server, as the client leaves the
    // authentication server.
    server = game.get();
    ASSERT_TRUE(game->wait_messages(1, kWaitMs));
    std::memcpy(&credentials, game->messages()[0].payload.data(), sizeof credentials);
    EXPECT_EQ(static_cast<int32_t>(credentials.code), 1);
    EXPECT_STREQ(credentials.userName, "Holger");
    EXPECT_EQ(std::string(credentials.address), address(2));
    // The marked byte comes back, so the client fills in the record it received and does not build
    // a new one.
    EXPECT_EQ(credentials.unused[0], 0x5A);
    EXPECT_EQ(calls.edits[0], "Verbinde mit Spieleserver...");
    char stored[REGISTRY_STRING_SIZE] = {};
    read_registry_string("GH2_NETFORUM_USERNAME", stored);
    EXPECT_STREQ(stored, "Holger");
    EXPECT_TRUE(auth->wait_closed(kWaitMs));

    // Sub-code 4: the confirmation with code 3.
    serve(0, login_answer(4));
    ASSERT_TRUE(game->wait_messages(2, kWaitMs));
    std::memcpy(&credentials, game->messages()[1].payload.data(), sizeof credentials);
    EXPECT_EQ(static_cast<int32_t>(credentials.code), 3);

    // Type 7 sub-code 0 on the login screen: the own profile, the lobby.
    forum::NetProfile profile{};
    std::snprintf(profile.name, sizeof profile.name, "Holger");
    serve(7, data_block(0, sizeof profile, 0, 1, -1, bytes_of(profile)));
    ASSERT_TRUE(wait_for([&] { return client.replyState.load() == 1; }));
    EXPECT_EQ(client.currentScreen.load(), NFS_LOBBY);
    EXPECT_STREQ(client.ownProfile.name, "Holger");

    client.Disconnect();
    EXPECT_EQ(client.state.load(), NF_DISCONNECTED);
    // Disconnect also wipes the name and password, which is why each round sets them again before
    // the login.
    EXPECT_EQ(client.userName[0], 0);
    EXPECT_EQ(client.password[0], 0);
  }
}

TEST_F(ForumConnection, RefusedLoginsShowTheirStatusAndDisconnectThroughTheDispatcher) {
  struct Case {
    int32_t sub;
    const char* text;
  } cases[] = {
      {5, "Login fehlgeschlagen"},
      {8, "Dieser Benutzer ist schon angemeldet"},
      {10, "Benutzername existiert schon"},
      {11, "Anlegen des Benutzers fehlgeschlagen"},
  };
  // One connection serves all four cases. The client only posts the event for the disconnect, so
  // the link is still up for the next answer.
  ASSERT_TRUE(connect_client());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.sub);
    // Every refusal must turn the pending -1 into 0 by itself, so it is set again for each case.
    client.replyState.store(-1);
    serve(0, login_answer(c.sub));
    ASSERT_TRUE(wait_for([] { return inputEvent.load() != 0; }));
    EXPECT_EQ(take_event(), -13);
    EXPECT_EQ(net_message(), c.text);
    EXPECT_EQ(client.replyState.load(), 0);
  }
}

TEST_F(ForumConnection, ALoginWhileConnectedFailsAndAGameServerThatCannotBeReachedShowsStatus9) {
  ASSERT_TRUE(connect_client());
  // The second attempt fails at once and must leave the present connection usable, because the
  // answer below still arrives through it.
  EXPECT_EQ(client.ConnectAuthServer(), 0);
  // Nobody listens on the game server's address: the client ends the connection on the receive
  // thread itself and shows the status.
  serve(0, login_answer(7, address(3), 1));
  ASSERT_TRUE(wait_for([] { return inputEvent.load() != 0; }));
  EXPECT_EQ(take_event(), -13);
  EXPECT_EQ(net_message(), "Authorisierungsserver ist offline\nVersuchen Sie es sp\xE4ter nochmal");
  // Unlike a refused login, the connection is already down when the event is taken. The state is
  // the plain disconnected one, and a new connection must be possible afterwards.
  EXPECT_EQ(client.state.load(), NF_DISCONNECTED);
  new_servers();
  EXPECT_TRUE(connect_client());
}

}  // namespace
}  // namespace forumtest
