// Bad clients: garbage, a frame longer than any client sends, a room outside the rooms, an
// overlong chat, and messages of the wrong size or out of turn each drop that client alone.
#include "net/frames/netframe.h"
#include "platform/net/winsock.h"
#include "server_fixture.h"

namespace nftest {
namespace {

class ServerDrops : public ServerTest {
 protected:
  ServerDrops() { start_server(); }
};

// Raw bytes on the client's connection.
void send_raw(CNetForumClient& c, const Bytes& bytes) {
  ASSERT_EQ(
      plat::send(c.activeSocket.load(), reinterpret_cast<const char*>(bytes.data()), static_cast<int>(bytes.size()), 0),
      static_cast<int>(bytes.size()));
}

TEST_F(ServerDrops, ABadClientIsDroppedAloneAndTheOtherSessionGoesOn) {
  ASSERT_EQ(login(0, "Anna", "eins", 0), 1);
  client(0).currentRoom.store(0);
  Bytes longFrame = {0x6D, 0x27, 0x00, 0x00};  // L = 10109
  longFrame.resize(64, 0x11);
  Bytes room99(8, 0xFF);
  room99[0] = 99;
  room99[1] = room99[2] = room99[3] = 0;
  struct Case {
    const char* what;
    Bytes raw;      // sent as they are
    uint32_t type;  // else a frame of this type
    Bytes payload;
  } cases[] = {
      {"garbage", Bytes(40, 0x41), 0, {}},
      {"a length of 10109", longFrame, 0, {}},
      {"room 99", {}, 10, room99},
      {"a chat of 1024 bytes", {}, 3, Bytes(1024, 'x')},
      {"a chat without its end", {}, 3, Bytes(103, 'x')},
      {"a seat message of 7 bytes", {}, 10, Bytes(7, 0)},
      {"a login request on the game server", {}, 8, Bytes(76, 0)},
  };
  int round = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string name = "Bert" + std::to_string(round++);
    ASSERT_EQ(login(1, name, "zwei", 0), 1);
    if (!c.raw.empty())
      send_raw(client(1), c.raw);
    else
      send(1, c.type, c.payload);
    EXPECT_TRUE(wait_for([&] { return (client(1).state.load() & NF_FAILED) != 0; }));
    client(1).Disconnect();
    sync(0);
  }
}

}  // namespace
}  // namespace nftest
