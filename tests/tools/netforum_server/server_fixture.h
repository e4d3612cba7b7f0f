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
#include "net/frames/netframe.h"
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

// A connection of the test's own on host sockets, from a loopback address to a port of the server:
// frames go out as the client builds them and come in through the client's frame reader.
class RawClient {
 public:
  // `receiveBuffer` above 0 makes the host's receive buffer that small, so a client that does not
  // read is full soon.
  RawClient(const std::string& from, const std::string& to, uint16_t port, int receiveBuffer = 0);
  ~RawClient();
  RawClient(const RawClient&) = delete;
  RawClient& operator=(const RawClient&) = delete;

  bool connected() const { return fd_ >= 0; }
  bool send(uint16_t type, const Bytes& payload);
  // A login record of `code` with name and password.
  bool send_login(int32_t code, const std::string& name, const std::string& password);
  // The next frame's type and payload within `ms` of real time; false when none came.
  bool next(uint16_t* type, Bytes* payload, uint32_t ms = kWaitMs);
  // Whether the server ends the connection within `ms`, seen without reading what waits.
  bool ended(uint32_t ms = kWaitMs);

 private:
  int fd_ = -1;
  netframe::FrameReader reader_{netframe::kForumLimits};
  Bytes pending_;  // received, not yet taken by the reader
};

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
  // Whether the server has logged this line so far.
  static bool logged(const std::string& line);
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
