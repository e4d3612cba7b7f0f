// What the lobby client tests share: fake servers on loopback addresses of the test process's own
// (the authentication server on port 1912), frames built as a server builds them, the client's
// outside calls recorded, and waits for what the receive thread does.
#pragma once

#include <cstdint>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "net/forum_records.h"
#include "net/netforum_client.h"
#include "support/scripted_peer.h"
#include "support/testsupport.h"

namespace forumtest {

using Bytes = std::vector<uint8_t>;
using gh2test::ScriptedPeer;

constexpr uint32_t kWaitMs = 10000;

// The bytes of a record.
template <class Record>
Bytes bytes_of(const Record& record) {
  Bytes out(sizeof record);
  std::memcpy(out.data(), &record, sizeof record);
  return out;
}
// A server frame of any size up to the client's 10,102 payload bytes (packed above 200 bytes
// unless bit 15 of the type is set).
Bytes server_frame(uint32_t type, const Bytes& payload);
// A type-7 data block: head then data.
Bytes data_block(int32_t subCode, int32_t size, int32_t offset, int32_t blocks, int32_t lastMarker, const Bytes& data);

// What the client asked of the game outside the lobby.
struct CallLog {
  std::vector<std::string> messages;  // boxes shown
  int closes = 0;                     // closeGame
  std::map<int, std::string> edits;   // edit fields set
  std::map<int, int32_t> buttons;     // button values set
  std::vector<std::string> nextMenus;
  std::string editText[8];  // what getEditText returns per field
  std::map<int, std::string> buttonTexts;
  std::vector<std::string> list;  // list box 0's items
  int32_t listSelected = -2;      // its selected row as last set
  int32_t listTop = 0;
  int32_t focusedEdit = -1;
};
// The receive thread writes it under callsLock; wait_for tests its condition under the same lock, so
// what the test reads after a wait is what the thread wrote before it.
extern CallLog calls;
extern std::mutex callsLock;

class ForumTest : public gh2test::PlatformTest {
 protected:
  ForumTest();
  ~ForumTest() override;

  static std::string address(int host);
  // The fake authentication server listens; the client connects to it; true once accepted.
  bool connect_client();
  // The server's frame to the client.
  void serve(uint32_t type, const Bytes& payload) { ASSERT_TRUE(server->send_raw(server_frame(type, payload))); }
  // Waits until `done` holds (checked every millisecond of real time).
  static bool wait_for(const std::function<bool()>& done, uint32_t ms = kWaitMs);
  // Sends a chat line and waits until the client shows it: every frame before it is handled.
  void sync();
  // The input event the client posted (0 none); taking it frees the word for the next.
  static int32_t take_event();
  static std::string net_message();

  CNetForumClient& client = netForumClient;
  uint8_t updatePublic[32]{}, updateSecret[64]{};
  std::filesystem::path programDir;
  int syncs = 0;
  gh2test::ResetState state;
  // Both fake servers new, with `server` the authentication server again.
  void new_servers();
  std::unique_ptr<ScriptedPeer> auth, game;
  ScriptedPeer* server = nullptr;  // the one that serve() and sync() talk through
};

}  // namespace forumtest
