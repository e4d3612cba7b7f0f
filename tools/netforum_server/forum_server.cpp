#include "forum_server.h"

#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <thread>

#include "net/frames/forum_frame.h"
#include "net/frames/netframe.h"
#include "platform/net/bind_address.h"
#include "platform/net/resolve.h"
#include "platform/net/winsock.h"
#include "platform/sys/clock.h"

namespace nfserver {
namespace {

// A client's frames: at most the client's 1152-byte send frame, payloads inflating to 1024 bytes.
constexpr netframe::FrameLimits kClientLimits{netframe::kForumSendFrameSize, netframe::kForumMaxSendPayload};
constexpr int kBacklog = 128;

std::string game_address(const ServerOptions& o) {
  if (!o.lobby.gameAddress.empty()) return o.lobby.gameAddress;
  if (!o.bindAddress.empty()) return o.bindAddress;
  return "127.0.0.1";
}

ServerOptions with_game_address(ServerOptions o) {
  o.lobby.gameAddress = game_address(o);
  o.lobby.gamePort = o.gamePort;
  o.passwordThreads =
      o.passwordThreads > 0 ? std::min(o.passwordThreads, kMaxPasswordThreads) : default_password_threads();
  return o;
}

}  // namespace

struct ForumServer::Listener {
  plat::SOCKET socket = plat::INVALID_SOCKET;
  plat::WSAEVENT event = nullptr;
  bool gameRole = false;
};

struct ForumServer::Link {
  int id = 0;  // the session's
  plat::SOCKET socket = plat::INVALID_SOCKET;
  plat::WSAOVERLAPPED overlapped{};
  plat::WSABUF buffer{};
  uint8_t in[netframe::kForumSendFrameSize]{};
  netframe::FrameReader reader{kClientLimits};
  std::string address;
  uint32_t lastFrameMs = 0;  // when the connection opened or its last frame came
  // Frames waiting to go out and the send in progress (its bytes stay put until it ends); both
  // operations signal the receive's event.
  std::vector<uint8_t> queued, sending;
  plat::WSAOVERLAPPED sendOverlapped{};
  plat::WSABUF sendBuffer{};
  bool overflowed = false;  // the queue passed its limit: closed after the current message
  bool closed = false;
};

int default_password_threads() {
  const long pages = sysconf(_SC_PHYS_PAGES), pageSize = sysconf(_SC_PAGE_SIZE);
  const uint64_t memory =
      pages > 0 && pageSize > 0 ? static_cast<uint64_t>(pages) * static_cast<uint64_t>(pageSize) : 0;
  const int cores = static_cast<int>(std::thread::hardware_concurrency());
  int threads = cores > 0 ? cores : 4;
  if (memory > 0) threads = static_cast<int>(std::min<uint64_t>(threads, memory / 4 / kPasswordHashBytes));
  return std::clamp(threads, 1, kMaxPasswordThreads);
}

ForumServer::ForumServer(ServerOptions options)
    : options_(with_game_address(std::move(options))), store_(options_.dataDir, options_.passwordCost),
      lobby_(
          store_, options_.lobby,
          [this](const Session& s, uint16_t type, const uint8_t* payload, uint32_t size) {
            send_frame(s, type, payload, size);
          },
          [this](const std::string& line) { log(line); },
          [this](std::function<void()> work, std::function<void()> then) {
            hashes_.post(std::move(work), std::move(then));
          }),
      hashes_(options_.passwordThreads, [this] {
        // Set only once start() made it, which is before any frame comes.
        if (wake_) plat::WSASetEvent(static_cast<plat::WSAEVENT>(wake_));
      }) {}

ForumServer::~ForumServer() {
  hashes_.stop();  // before the wake-up event goes
  for (auto& link : links_) close_link(*link, nullptr);
  links_.clear();
  for (Listener* l : {auth_.get(), game_.get()}) {
    if (!l) continue;
    if (l->socket != plat::INVALID_SOCKET) plat::closesocket(l->socket);
    if (l->event) plat::WSACloseEvent(l->event);
  }
  if (wake_) plat::WSACloseEvent(static_cast<plat::WSAEVENT>(wake_));
  if (started_) plat::WSACleanup();
}

void ForumServer::log(const std::string& line) const {
  if (options_.log) options_.log(line);
}

bool ForumServer::start() {
  plat::WSADATA data{};
  if (plat::WSAStartup(plat::MAKEWORD(2, 2), &data) != 0) {
    log("the sockets cannot be started");
    return false;
  }
  started_ = true;
  if (!store_.open()) {
    log("the data folder cannot be used: " + options_.dataDir.string());
    return false;
  }
  wake_ = plat::WSACreateEvent();
  uint32_t address = plat::INADDR_ANY;
  if (!options_.bindAddress.empty() && !plat::parse_ipv4(options_.bindAddress, &address)) {
    log("not an address: " + options_.bindAddress);
    return false;
  }
  auth_ = std::make_unique<Listener>();
  game_ = std::make_unique<Listener>();
  game_->gameRole = true;
  for (Listener* l : {auth_.get(), game_.get()}) {
    const uint16_t port = l->gameRole ? options_.gamePort : options_.authPort;
    l->socket = plat::socket(plat::AF_INET, plat::SOCK_STREAM, 0);
    l->event = plat::WSACreateEvent();
    plat::sockaddr_in at{};
    at.sin_family = plat::AF_INET;
    at.sin_port = plat::htons(port);
    at.sin_addr.s_addr = address;
    if (l->socket == plat::INVALID_SOCKET || !l->event ||
        plat::bind(l->socket, reinterpret_cast<plat::sockaddr*>(&at), sizeof at) != 0 ||
        plat::listen(l->socket, kBacklog) != 0 || plat::WSAEventSelect(l->socket, l->event, plat::FD_ACCEPT) != 0) {
      log("cannot listen on port " + std::to_string(port) + " (error " + std::to_string(plat::WSAGetLastError()) + ")");
      return false;
    }
  }
  log("authentication server on port " + std::to_string(options_.authPort) + ", game server " +
      options_.lobby.gameAddress + ":" + std::to_string(options_.gamePort) + ", " +
      std::to_string(options_.passwordThreads) + " password threads");
  return true;
}

void ForumServer::stop() {
  stopping_.store(true);
  if (wake_) plat::WSASetEvent(static_cast<plat::WSAEVENT>(wake_));
}

void ForumServer::run() {
  while (!stopping_.load()) poll(100);
}

size_t ForumServer::connection_count() const { return links_.size(); }

void ForumServer::poll(uint32_t ms) {
  if (!auth_ || !game_) return;
  std::vector<plat::WSAEVENT> events = {static_cast<plat::WSAEVENT>(wake_), auth_->event, game_->event};
  for (const auto& link : links_) events.push_back(link->overlapped.hEvent);
  const uint32_t hit =
      plat::WSAWaitForMultipleEvents(static_cast<uint32_t>(events.size()), events.data(), false, ms, false);
  if (hit == plat::WSA_WAIT_EVENT_0) plat::WSAResetEvent(static_cast<plat::WSAEVENT>(wake_));
  // Logins whose password check ended are answered.
  hashes_.run_finished();
  accept_on(*auth_);
  accept_on(*game_);
  for (auto& link : links_) {
    if (link->closed) continue;
    // Both operations are looked at after the reset, so an end signalled before it is not missed.
    plat::WSAResetEvent(link->overlapped.hEvent);
    if (!receive(*link))
      close_link(*link, "connection ended");
    else if (!link->closed && !flush(*link))
      close_link(*link, "send failed");
  }
  lobby_.tick();
  close_idle_links();
  // Sessions the lobby dropped while handling someone else's message go as well, and so do
  // clients that stopped reading.
  for (auto& link : links_) {
    const Session* s = lobby_.session(link->id);
    if (!link->closed && (!s || s->dropped)) close_link(*link, "dropped");
    if (!link->closed && link->overflowed) close_link(*link, "not reading");
  }
  links_.erase(std::remove_if(links_.begin(), links_.end(), [](const auto& l) { return l->closed; }), links_.end());
}

// Takes every waiting connection (FD_ACCEPT is selected, so accept does not wait).
void ForumServer::accept_on(Listener& listener) {
  plat::WSAResetEvent(listener.event);
  for (;;) {
    plat::sockaddr_in peer{};
    int length = sizeof peer;
    const plat::SOCKET socket = plat::accept(listener.socket, reinterpret_cast<plat::sockaddr*>(&peer), &length);
    if (socket == plat::INVALID_SOCKET) return;
    const std::string address = plat::inet_ntoa(peer.sin_addr);
    const int limit = std::clamp(options_.maxConnections, 1, kMaxConnections);
    const auto waiting = std::count_if(links_.begin(), links_.end(), [&](const auto& l) {
      return !l->closed && l->address == address && !logged_in(*l);
    });
    if (links_.size() >= static_cast<size_t>(limit) || waiting >= options_.unauthenticatedPerAddress) {
      log(links_.size() >= static_cast<size_t>(limit) ? "too many connections: one refused"
                                                      : "too many connections from " + address + ": one refused");
      plat::closesocket(socket);
      continue;
    }
    auto link = std::make_unique<Link>();
    link->socket = socket;
    link->address = address;
    link->lastFrameMs = plat::GetTickCount();
    link->overlapped.hEvent = plat::WSACreateEvent();
    link->id = lobby_.open(listener.gameRole, address).id;
    Link& added = *links_.emplace_back(std::move(link));
    if (!start_receive(added)) close_link(added, "cannot receive");
  }
}

// Asks for the next bytes; a receive that ends at once is taken at once.
bool ForumServer::start_receive(Link& link) {
  for (;;) {
    plat::WSAResetEvent(link.overlapped.hEvent);
    plat::WSAEVENT event = link.overlapped.hEvent;
    link.overlapped = plat::WSAOVERLAPPED{};
    link.overlapped.hEvent = event;
    link.buffer.buf = reinterpret_cast<char*>(link.in);
    link.buffer.len = sizeof link.in;
    uint32_t bytes = 0, flags = 0;
    if (plat::WSARecv(link.socket, &link.buffer, 1, &bytes, &flags, &link.overlapped) != 0)
      return plat::WSAGetLastError() == plat::WSA_IO_PENDING;
    if (bytes == 0) return false;
    plat::WSASetEvent(link.overlapped.hEvent);
    return true;
  }
}

// A finished receive: its bytes go through the frame reader, each frame to the lobby. A broken
// frame or a message the lobby refuses closes the connection here; false when the peer closed it.
bool ForumServer::receive(Link& link) {
  uint32_t bytes = 0, flags = 0;
  if (!plat::WSAGetOverlappedResult(link.socket, &link.overlapped, &bytes, false, &flags))
    return plat::WSAGetLastError() == plat::WSA_IO_INCOMPLETE;
  if (bytes == 0) return false;
  size_t fed = 0;
  while (fed < bytes) {
    fed += link.reader.feed(link.in + fed, bytes - fed);
    for (;;) {
      netframe::Frame frame;
      const netframe::FrameResult result = link.reader.next(&frame);
      if (result == netframe::FrameResult::kIncomplete) break;
      link.lastFrameMs = plat::GetTickCount();
      if (result != netframe::FrameResult::kFrame ||
          !lobby_.handle(link.id, frame.type, frame.payload, frame.payloadLength)) {
        close_link(link, result != netframe::FrameResult::kFrame ? "broken frame" : "dropped");
        return true;
      }
    }
  }
  return start_receive(link);
}

// The frame joins the connection's queue; a queue past its limit ends the connection (in poll, as
// the lobby may still be sending to the room).
void ForumServer::send_frame(const Session& s, uint16_t type, const uint8_t* payload, uint32_t size) {
  if (options_.onSend) options_.onSend(s.user, type, std::vector<uint8_t>(payload, payload + size));
  const auto found = std::find_if(links_.begin(), links_.end(), [&](const auto& l) { return l->id == s.id; });
  if (found == links_.end() || (*found)->closed || (*found)->overflowed) return;
  Link& link = **found;
  uint8_t frame[netframe::kForumReceiveSize];
  const int length = netframe::build_forum_frame(payload, size, type, frame, sizeof frame, netframe::kForumMaxPayload);
  if (length <= 0) return;
  if (link.queued.size() + link.sending.size() + static_cast<size_t>(length) > kSendQueueLimit) {
    link.overflowed = true;
    return;
  }
  link.queued.insert(link.queued.end(), frame, frame + length);
  if (!flush(link)) {
    log("send to " + s.peer + " failed (error " + std::to_string(plat::WSAGetLastError()) + ")");
    link.overflowed = true;
  }
}

// Hands the queued frames to the socket once the send before them has ended; false when a send
// failed.
bool ForumServer::flush(Link& link) {
  if (!link.sending.empty()) {
    uint32_t bytes = 0, flags = 0;
    if (!plat::WSAGetOverlappedResult(link.socket, &link.sendOverlapped, &bytes, false, &flags))
      return plat::WSAGetLastError() == plat::WSA_IO_INCOMPLETE;
    link.sending.clear();
  }
  if (link.queued.empty()) return true;
  std::swap(link.sending, link.queued);
  link.sendOverlapped = plat::WSAOVERLAPPED{};
  link.sendOverlapped.hEvent = link.overlapped.hEvent;
  link.sendBuffer.buf = reinterpret_cast<char*>(link.sending.data());
  link.sendBuffer.len = static_cast<uint32_t>(link.sending.size());
  uint32_t bytes = 0;
  if (plat::WSASend(link.socket, &link.sendBuffer, 1, &bytes, 0, &link.sendOverlapped) == 0) {
    link.sending.clear();  // taken at once
    return true;
  }
  return plat::WSAGetLastError() == plat::WSA_IO_PENDING;
}

// Logged in: the game server checked the credentials.
bool ForumServer::logged_in(const Link& link) {
  const Session* s = lobby_.session(link.id);
  return s && (s->checked || s->inLobby);
}

// Connections silent for too long go: one that has not logged in after a short time (so silent
// connections cannot hold the server's places), a logged-in one after a long one.
void ForumServer::close_idle_links() {
  const uint32_t now = plat::GetTickCount();
  for (auto& link : links_) {
    if (link->closed) continue;
    const bool in = logged_in(*link);
    if (now - link->lastFrameMs >= (in ? options_.idleTimeoutMs : options_.loginTimeoutMs))
      close_link(*link, in ? "idle" : "no login");
  }
}

void ForumServer::close_link(Link& link, const char* why) {
  if (link.closed) return;
  link.closed = true;
  if (const Session* s = lobby_.session(link.id); why && s)
    log(std::string(why) + ": " + (s->user.empty() ? s->peer : s->user));
  plat::shutdown(link.socket, plat::SD_BOTH);
  plat::closesocket(link.socket);
  plat::WSACloseEvent(link.overlapped.hEvent);
  lobby_.close(link.id);
}

}  // namespace nfserver
