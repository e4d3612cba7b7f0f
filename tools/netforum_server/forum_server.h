// The stand-in lobby server on sockets: the authentication server's listener (TCP 1912), the game
// server's listener (a port of its own, named in the login answers) and the connections, all on
// the one thread that calls poll(). It waits on the platform layer's socket events, so a server
// bound to all addresses takes GH2_BIND_ADDR, and its time-outs run on the injectable clock. Sends
// never wait: each connection queues its frames and hands them on as the socket takes them.
#pragma once

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "hash_pool.h"
#include "lobby.h"
#include "store.h"

namespace nfserver {

constexpr uint16_t kAuthPort = 1912;
constexpr uint16_t kDefaultGamePort = 1913;
// The events of one wait: the wake-up, the two listeners and the connections.
constexpr int kMaxConnections = 61;
// A connection that has not logged in is closed after this long without a frame; one address may
// hold this many such connections at once.
constexpr uint32_t kDefaultLoginTimeoutMs = 2 * 60 * 1000;
constexpr int kDefaultUnauthenticatedPerAddress = 8;
// A logged-in connection is closed after this long without a frame (the client sends nothing of
// its own while its player only watches the lobby, so this is long).
constexpr uint32_t kDefaultIdleTimeoutMs = 60 * 60 * 1000;
// A connection whose frames waiting to go out pass this many bytes is closed: its client stopped
// reading. The largest burst a client asks for, the lobby's entry with every room's open games, is
// far smaller.
constexpr size_t kSendQueueLimit = 1 << 20;
// Threads that check and make password hashes. Each hash of the interactive cost takes 64 MB while
// it runs; by default one thread a core, as many as a quarter of the machine's memory holds.
constexpr int kMaxPasswordThreads = 64;
constexpr uint64_t kPasswordHashBytes = uint64_t{64} << 20;
int default_password_threads();

struct ServerOptions {
  std::filesystem::path dataDir;
  std::string bindAddress;  // empty: all local addresses (GH2_BIND_ADDR then applies)
  uint16_t authPort = kAuthPort;
  uint16_t gamePort = kDefaultGamePort;
  LobbyOptions lobby;  // an empty game address becomes the bind address, else 127.0.0.1
  HashCost passwordCost = HashCost::kInteractive;
  int passwordThreads = 0;  // the hashes of logins, new accounts and changes; 0: default_password_threads()
  int maxConnections = kMaxConnections;  // 1..kMaxConnections
  int unauthenticatedPerAddress = kDefaultUnauthenticatedPerAddress;
  uint32_t loginTimeoutMs = kDefaultLoginTimeoutMs;  // both on the injectable clock
  uint32_t idleTimeoutMs = kDefaultIdleTimeoutMs;
  // Every frame sent: the session's user (empty before the login), the type and the payload.
  std::function<void(const std::string&, uint16_t, const std::vector<uint8_t>&)> onSend;
  // One line per event worth keeping (logins, drops, uploads); never a password.
  std::function<void(const std::string&)> log;
};

class ForumServer {
 public:
  explicit ForumServer(ServerOptions options);
  ~ForumServer();
  ForumServer(const ForumServer&) = delete;
  ForumServer& operator=(const ForumServer&) = delete;

  // Opens the data folder and both listeners; false (with a log line) when one fails.
  bool start();
  // Waits up to `ms` for the sockets, handles what came, decides the results whose time ran out.
  void poll(uint32_t ms);
  // Polls until stop() is called (from any thread).
  void run();
  void stop();
  size_t connection_count() const;

 private:
  struct Link;
  struct Listener;
  void accept_on(Listener& listener);
  bool receive(Link& link);
  bool start_receive(Link& link);
  bool flush(Link& link);
  void send_frame(const Session& s, uint16_t type, const uint8_t* payload, uint32_t size);
  void close_link(Link& link, const char* why);
  bool logged_in(const Link& link);
  void close_idle_links();
  void log(const std::string& line) const;

  ServerOptions options_;
  Store store_;
  Lobby lobby_;
  HashPool hashes_;  // after the store and the lobby: its threads end before they go
  std::unique_ptr<Listener> auth_, game_;
  std::vector<std::unique_ptr<Link>> links_;
  void* wake_ = nullptr;  // the event stop() signals
  bool started_ = false;
  std::atomic<bool> stopping_{false};
};

}  // namespace nfserver
