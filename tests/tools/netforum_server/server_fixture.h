// What the server's tests share: the stand-in server on its own thread (on a loopback address of
// this process, its data folder in the test's home), lobby clients of the game that log in to it
// from addresses of their own, the frames the server sent, the clients' outside calls recorded,
// and the fake clock.
#pragma once

#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "forum_server.h"
#include "net/forum_records.h"
#include "net/netforum_client.h"
#include "platform/sys/clock.h"
#include "support/testsupport.h"

namespace nftest {

using Bytes = std::vector<uint8_t>;

constexpr uint32_t kWaitMs = 20000;

template <class Record>
Bytes bytes_of(const Record& record) {
  Bytes out(sizeof record);
  std::memcpy(out.data(), &record, sizeof record);
  return out;
}

// A frame the server sent.
struct Sent {
  std::string user;
  uint16_t type;
  Bytes payload;
};

// Client type 100: a game of two on "burg.gh2" (the opener's realm 1 on level slot 0, the other
// seat's realm 4 on slot 2), game `number` of `room`.
Bytes open_game_payload(int32_t number, int32_t room);

class ServerTest : public gh2test::PlatformTest {
 protected:
  ServerTest();
  ~ServerTest() override;

  // Starts the server (options as the test set them) on its thread.
  void start_server();
  void stop_server();
  static std::string address(int host);

  // A lobby client: the game's global one (0) or a second one (1).
  CNetForumClient& client(int which) { return which == 0 ? netForumClient : *second; }
  // Logs in (kind 1) or makes the account (kind 0); the client's replyState when the answer came.
  int login(int which, const std::string& name, const std::string& password, int kind = 1);
  // Sends a client message.
  void send(int which, uint32_t type, const Bytes& payload);
  // Waits until `done` holds (checked every millisecond of real time).
  static bool wait_for(const std::function<bool()>& done, uint32_t ms = kWaitMs);
  // Waits for the client's answer to a request sent after replyState was set to -1.
  bool answered(int which) {
    return wait_for([&] { return client(which).replyState.load() != -1; });
  }
  // Every frame the server sent to `user` of `type`, so far.
  std::vector<Sent> sent(const std::string& user, uint16_t type);
  // The next negative input event a client posted (a status or a menu change; 0 when none came),
  // taking it as the menu dispatcher would; redraw requests on the way are taken as well.
  static int32_t take_status();
  static std::string net_message();
  // The message boxes shown and the next menus set, in order.
  std::vector<std::string> messages();
  std::vector<std::string> menus();
  // A chat line from the client that comes back to it: every frame before it was handled.
  void sync(int which);

  nfserver::ServerOptions options;
  std::unique_ptr<nfserver::ForumServer> server;
  plat::FakeClock clock;
  std::filesystem::path data, programDir;
  uint8_t releaseKey[32]{};

 private:
  gh2test::ResetState state;
  std::unique_ptr<CNetForumClient> second;
  std::thread thread;
  int syncs = 0;
};

}  // namespace nftest
