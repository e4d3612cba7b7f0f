/*
 * Runs a forum server on a thread of the test process and drives game clients and raw sockets
 * against it over loopback. The constructor resets global state, points the clients' hooks at
 * recorders and fills the server options; start_server builds the server from them, so a test
 * changes them before that call. Frames sent, log lines, message boxes and menus land in
 * file-level vectors under one lock. Login and sync send something and wait until the client has
 * handled what comes back.
 */
#include "server_fixture.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sodium.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <fstream>

#include "base/globals.h"
#include "base/registry.h"
#include "base/reset.h"
#include "base/shared_flags.h"
#include "core/startup_globals.h"
#include "net/frames/forum_frame.h"
#include "net/game_session.h"
#include "net/hooks.h"
#include "net/reset.h"
#include "net/setup_calls.h"
#include "platform/net/bind_address.h"
#include "platform/net/reset.h"
#include "support/net_relay.h"

namespace nftest {
namespace {

// Guards the four vectors below. Being recursive, it lets a condition given to wait_for call
// messages() or sent(), which take it, even on a thread that already holds it.
std::recursive_mutex lock;
std::vector<Sent> sentFrames;
std::vector<std::string> shown;
std::vector<std::string> nextMenus;
std::vector<std::string> serverLog;
std::filesystem::path testProgramDir;
uint8_t clientKey[32];

void reset_all() {
  reset_net_state();
  plat::reset_net_state();
  reset_base_state();
  updateKind.store(0);
}

}  // namespace

Bytes open_game_payload(int32_t number, int32_t room) {
  forum::GameOpened open{};
  open.game.players = 2;
  std::snprintf(open.game.levelName, sizeof open.game.levelName, "burg.gh2");
  // High digit realm, low digit level slot: 0x10 is realm 1 on slot 0, and 0x42 below is realm 4
  // on slot 2.
  open.game.seatBytes[0] = 0x10;
  open.game.seatBytes[1] = 0x42;
  open.number = number;
  Bytes payload = bytes_of(open);
  les32 where;
  where = room;
  const auto* bytes = reinterpret_cast<const uint8_t*>(&where);
  payload.insert(payload.end(), bytes, bytes + sizeof where);
  return payload;
}

RawClient::RawClient(const std::string& from, const std::string& to, uint16_t port, int receiveBuffer) {
  const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return;
  // Set before connect, since TCP settles its window for the connection then.
  if (receiveBuffer > 0) ::setsockopt(fd, SOL_SOCKET, SO_RCVBUF, &receiveBuffer, sizeof receiveBuffer);
  sockaddr_in at{};
  at.sin_family = AF_INET;
  // The port is still 0 here, so the system picks a free local one; afterwards the same struct is
  // reused for the server's address.
  const bool bound = inet_pton(AF_INET, from.c_str(), &at.sin_addr) == 1 &&
                     ::bind(fd, reinterpret_cast<sockaddr*>(&at), sizeof at) == 0;
  at.sin_port = htons(port);
  if (!bound || inet_pton(AF_INET, to.c_str(), &at.sin_addr) != 1 ||
      ::connect(fd, reinterpret_cast<sockaddr*>(&at), sizeof at) != 0) {
    ::close(fd);
    return;
  }
  fd_ = fd;
}

RawClient::~RawClient() {
  if (fd_ >= 0) ::close(fd_);
}

bool RawClient::send(uint16_t type, const Bytes& payload) {
  uint8_t frame[netframe::kForumSendFrameSize];
  const int length =
      netframe::build_forum_frame(payload.data(), static_cast<uint32_t>(payload.size()), type, frame, sizeof frame);
  // MSG_NOSIGNAL turns a write to a closed connection into an error instead of a SIGPIPE that
  // would end the test process. A partly sent frame counts as failed.
  return length > 0 && fd_ >= 0 && ::send(fd_, frame, static_cast<size_t>(length), MSG_NOSIGNAL) == length;
}

bool RawClient::send_login(int32_t code, const std::string& name, const std::string& password) {
  forum::LoginRecord record{};
  record.code = code;
  std::snprintf(record.userName, sizeof record.userName, "%s", name.c_str());
  std::snprintf(record.password, sizeof record.password, "%s", password.c_str());
  return send(0, bytes_of(record));
}

// Offers the reader the bytes already received and goes to the socket only when they yield no
// frame. The deadline is fixed at entry, so many small reads share one `ms`.
bool RawClient::next(uint16_t* type, Bytes* payload, uint32_t ms) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
  for (;;) {
    const size_t took = reader_.feed(pending_.data(), pending_.size());
    pending_.erase(pending_.begin(), pending_.begin() + static_cast<ptrdiff_t>(took));
    netframe::Frame frame;
    const netframe::FrameResult result = reader_.next(&frame);
    if (result == netframe::FrameResult::kFrame) {
      *type = frame.type;
      payload->assign(frame.payload, frame.payload + frame.payloadLength);
      return true;
    }
    if (result != netframe::FrameResult::kIncomplete) return false;
    // The reader took some bytes but not all, so it gets the rest before any wait. Without the
    // check on `took`, a reader that takes nothing would make this loop spin.
    if (!pending_.empty() && took > 0) continue;
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
    pollfd wait{fd_, POLLIN, 0};
    // A deadline already past gives 0, which still picks up waiting bytes; a negative timeout
    // would make poll wait without limit.
    if (fd_ < 0 || ::poll(&wait, 1, static_cast<int>(std::max<int64_t>(0, left.count()))) <= 0) return false;
    uint8_t bytes[4096];
    const ssize_t n = ::recv(fd_, bytes, sizeof bytes, 0);
    if (n <= 0) return false;
    pending_.insert(pending_.end(), bytes, bytes + n);
  }
}

bool RawClient::ended(uint32_t ms) {
  pollfd wait{fd_, POLLRDHUP, 0};
  return fd_ >= 0 && ::poll(&wait, 1, static_cast<int>(ms)) > 0 && (wait.revents & (POLLRDHUP | POLLHUP | POLLERR));
}

ServerTest::ServerTest() : state{reset_all} {
  plat::set_clock(&clock);
  {
    std::lock_guard hold(lock);
    // These vectors outlive a fixture, so a test must not start with what an earlier one in the
    // same process recorded.
    sentFrames.clear();
    shown.clear();
    nextMenus.clear();
    serverLog.clear();
  }
  EXPECT_GE(sodium_init(), 0);
  data = home.path() / "forum";
  programDir = home.path() / "program";
  std::filesystem::create_directories(programDir);
  std::ofstream(programDir / "gh2.exe", std::ios::binary) << "the program as installed";
  testProgramDir = programDir;
  const auto saves = home.path() / "saves";
  std::filesystem::create_directories(saves);
  write_registry_string("GH2_SAVEGAMES", saves.c_str());
  std::snprintf(saveDir, sizeof saveDir, "%s", saves.c_str());

  forumCalls.updateKey = clientKey;
  forumCalls.programDir = [] { return testProgramDir.string(); };
  forumCalls.programPath = [] { return (testProgramDir / "gh2.exe").string(); };
  forumCalls.closeGame = [] {};
  forumCalls.showMessage = [](const char* text) {
    std::lock_guard hold(lock);
    shown.emplace_back(text);
  };
  netHooks.setEditText = [](int, const char*) {};
  netHooks.setButtonValue = [](int, int32_t) {};
  netHooks.setNextMenu = [](const char* name) {
    std::lock_guard hold(lock);
    nextMenus.emplace_back(name);
  };
  // A game start opens no transport here: the tests read the start from what the server sent.
  setupCalls.makeComm = [](int) -> CSocketComm* { return nullptr; };

  options.dataDir = data;
  options.bindAddress = address(1);
  options.passwordCost = nfserver::HashCost::kMinimal;  // many accounts; the hash's form is the same
  options.onSend = [](const std::string& user, uint16_t type, const Bytes& payload) {
    std::lock_guard hold(lock);
    sentFrames.push_back({user, type, payload});
  };
  options.log = [](const std::string& line) {
    std::lock_guard hold(lock);
    serverLog.push_back(line);
  };
  second = std::make_unique<CNetForumClient>();
}

// The clients disconnect while the server still runs, then stop_server joins its thread, and only
// then is the fake clock taken away, before the member it points to is destroyed. With the thread
// joined, the log is read without the lock.
ServerTest::~ServerTest() {
  netForumClient.Disconnect();
  second->Disconnect();
  second.reset();
  stop_server();
  plat::set_clock(nullptr);
  // The server's log tells what happened on its side of a failure.
  if (HasFailure())
    for (const std::string& line : serverLog) std::fprintf(stderr, "server: %s\n", line.c_str());
}

void ServerTest::start_server() {
  server = std::make_unique<nfserver::ForumServer>(options);
  // A failed assertion returns from this function alone, with the server built but no thread
  // started; stop_server's joinable check covers that.
  ASSERT_TRUE(server->start());
  // The clients trust the key of the server's data folder, when it has one.
  std::ifstream key(data / "update" / "release.pub", std::ios::binary);
  key.read(reinterpret_cast<char*>(clientKey), sizeof clientKey);
  thread = std::thread([this] { server->run(); });
}

// A second call finds no server and does nothing, so a test may stop the server before the
// destructor does. The join precedes the reset because the thread uses the server until run()
// returns.
void ServerTest::stop_server() {
  if (!server) return;
  server->stop();
  if (thread.joinable()) thread.join();
  server.reset();
}

std::string ServerTest::address(int host) { return gh2test::loopback_address(host); }

// Returns -2 when connecting or sending fails or no answer comes in time, otherwise the replyState
// the answer left. Client 0 connects from address(2), client 1 from address(3).
int ServerTest::login(int which, const std::string& name, const std::string& password, int kind) {
  CNetForumClient& c = client(which);
  std::snprintf(c.authAddress, sizeof c.authAddress, "%s", address(1).c_str());
  std::snprintf(c.userName, sizeof c.userName, "%s", name.c_str());
  std::snprintf(c.password, sizeof c.password, "%s", password.c_str());
  c.loginKind.store(kind);
  c.currentScreen.store(NFS_LOGIN);
  // Has to precede the request: answered() waits for a value other than -1, so setting it later
  // could wipe out a quick reply.
  c.replyState.store(-1);
  {
    // The client's sockets keep the address they were made under.
    plat::ScopedBindAddress from(address(2 + which));
    if (c.ConnectAuthServer() != 1) return -2;
  }
  if (c.SendLoginRequest() <= 0 || !answered(which)) return -2;
  return c.replyState.load();
}

void ServerTest::send(int which, uint32_t type, const Bytes& payload) {
  ASSERT_GT(client(which).Send(payload.data(), static_cast<uint32_t>(payload.size()), type), 0);
}

bool ServerTest::wait_for(const std::function<bool()>& done, uint32_t ms) {
  return gh2test::wait_locked(lock, done, ms);
}

std::vector<Sent> ServerTest::sent(const std::string& user, uint16_t type) {
  std::lock_guard hold(lock);
  std::vector<Sent> out;
  for (const Sent& s : sentFrames)
    if (s.user == user && s.type == type) out.push_back(s);
  return out;
}

std::vector<std::string> ServerTest::messages() {
  std::lock_guard hold(lock);
  return shown;
}

bool ServerTest::logged(const std::string& line) {
  std::lock_guard hold(lock);
  return std::find(serverLog.begin(), serverLog.end(), line) != serverLog.end();
}

int32_t ServerTest::take_status() {
  int32_t event = 0;
  wait_for([&] {
    event = inputEvent.load();
    // Clears only the event just looked at. If a client posted -14 after the load, the exchange
    // fails, puts -14 into `event`, and the next line ends the wait with it.
    if (event > 0) inputEvent.compare_exchange_strong(event, IE_NONE);
    return event < 0;
  });
  return event < 0 ? inputEvent.exchange(IE_NONE) : 0;
}

std::vector<std::string> ServerTest::menus() {
  std::lock_guard hold(lock);
  return nextMenus;
}

std::string ServerTest::net_message() {
  std::lock_guard hold(sessionLock);
  return gameSession.netMessage;
}

void ServerTest::sync(int which) {
  CNetForumClient& c = client(which);
  // The counter makes each text new, so a line left from an earlier sync cannot match. Anna's
  // first one is expected back as "Anna: sync 1".
  const std::string text = "sync " + std::to_string(++syncs);
  Bytes line(103, 0);
  std::memcpy(line.data(), text.data(), text.size());
  send(which, 3, line);
  const std::string expected = std::string(c.userName) + ": " + text;
  const int room = c.currentRoom.load();
  ASSERT_TRUE(room >= 0 && room < forum::kValidRooms);
  ASSERT_TRUE(wait_for([&] {
    std::lock_guard hold(c.tableLock);
    return expected == c.chat[room][0];
  })) << "last line: "
      << c.chat[room][0] << ", chat frames sent: " << sent(c.userName, 3).size() << " room " << room;
}

}  // namespace nftest
