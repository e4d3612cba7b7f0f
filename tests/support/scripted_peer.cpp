/*
 * Plays one end of a TCP stream: the test thread writes directly to the socket while a reader
 * thread turns what arrives into messages. A successful connect(), or listen() followed by
 * accept(), starts that reader and has to come before any sending. The reader stores messages and
 * the closing state under the mutex and signals the condition variable, on which the wait methods
 * sleep. The static builders and the datagram sender need no connection.
 */
#include "support/scripted_peer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>

#include "support/net_relay.h"

namespace gh2test {

ScriptedPeer::ScriptedPeer(netframe::FrameLimits limits) : limits_(limits) {}

ScriptedPeer::~ScriptedPeer() {
  stop_ = true;
  // Wakes a reader blocked in recv, which would not see stop_ by itself; the descriptors are
  // closed only after the join.
  if (fd_ >= 0) ::shutdown(fd_, SHUT_RDWR);
  if (reader_.joinable()) reader_.join();
  for (int fd : {fd_, listener_})
    if (fd >= 0) ::close(fd);
}

bool ScriptedPeer::connect(const std::string& fromAddress, const std::string& address, uint16_t port) {
  fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in from = host_address(fromAddress, 0);
  sockaddr_in to = host_address(address, port);
  // The bind before the connect fixes the source address. After a failure no reader runs, and the
  // destructor closes the socket.
  if (::bind(fd_, reinterpret_cast<sockaddr*>(&from), sizeof(from)) != 0 ||
      ::connect(fd_, reinterpret_cast<sockaddr*>(&to), sizeof(to)) != 0)
    return false;
  start_reader();
  return true;
}

bool ScriptedPeer::listen(const std::string& address, uint16_t port) {
  listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  const int on = 1;
  setsockopt(listener_, SOL_SOCKET, SO_REUSEADDR, &on, sizeof(on));
  sockaddr_in a = host_address(address, port);
  if (::bind(listener_, reinterpret_cast<sockaddr*>(&a), sizeof(a)) != 0 || ::listen(listener_, 4) != 0) return false;
  socklen_t length = sizeof(a);
  getsockname(listener_, reinterpret_cast<sockaddr*>(&a), &length);
  port_ = ntohs(a.sin_port);
  return true;
}

// Use one successful accept() or connect() per peer: start_reader() assigns reader_, and assigning
// over a running std::thread ends the process.
bool ScriptedPeer::accept(uint32_t ms) {
  pollfd p{listener_, POLLIN, 0};
  if (::poll(&p, 1, static_cast<int>(ms)) <= 0) return false;
  fd_ = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
  if (fd_ < 0) return false;
  start_reader();
  return true;
}

void ScriptedPeer::start_reader() {
  const int on = 1;
  setsockopt(fd_, IPPROTO_TCP, TCP_NODELAY, &on, sizeof(on));
  reader_ = std::thread([this] { read_loop(); });
}

void ScriptedPeer::read_loop() {
  netframe::FrameReader reader(limits_);
  uint8_t buffer[65536];
  // Both ways a stream can finish pass through here: kIncomplete for an end or a failed recv,
  // another result for bytes that are no frame.
  auto finish = [&](netframe::FrameResult error) {
    std::lock_guard<std::mutex> lock(mutex_);
    closed_ = true;
    error_ = error;
    cv_.notify_all();
  };
  while (!stop_) {
    const ssize_t got = ::recv(fd_, buffer, sizeof(buffer), 0);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) return finish(netframe::FrameResult::kIncomplete);
    size_t done = 0;
    while (done < static_cast<size_t>(got)) {
      // feed may take fewer bytes than offered, so whole frames are drained before the rest is
      // offered again. One recv can thus yield several messages, or none while a frame is still
      // partial.
      done += reader.feed(buffer + done, static_cast<size_t>(got) - done);
      netframe::Frame f;
      netframe::FrameResult r;
      while ((r = reader.next(&f)) == netframe::FrameResult::kFrame) {
        std::lock_guard<std::mutex> lock(mutex_);
        messages_.push_back({f.type, std::vector<uint8_t>(f.payload, f.payload + f.payloadLength), f.size});
        cv_.notify_all();
      }
      if (r != netframe::FrameResult::kIncomplete) return finish(r);
    }
  }
}

bool ScriptedPeer::send_raw(const std::vector<uint8_t>& bytes) {
  size_t sent = 0;
  while (sent < bytes.size()) {
    const ssize_t w = ::send(fd_, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
    if (w < 0 && errno == EINTR) continue;
    if (w <= 0) return false;
    sent += static_cast<size_t>(w);
  }
  return true;
}

std::vector<uint8_t> ScriptedPeer::frame(uint16_t type, const std::vector<uint8_t>& payload) {
  std::vector<uint8_t> out(netframe::MAX_TCP_SIZE);
  uint32_t length = static_cast<uint32_t>(payload.size());
  // length goes in as the payload's size and comes back as the whole frame's, to which the buffer
  // is then cut. A refused payload gives an empty vector, which send_frame() reports as false.
  if (!netframe::BuildTCPFrame(payload.data(), out.data(), &length, type)) return {};
  out.resize(length);
  return out;
}

bool ScriptedPeer::send_frame(uint16_t type, const std::vector<uint8_t>& payload) {
  const std::vector<uint8_t> bytes = frame(type, payload);
  return !bytes.empty() && send_raw(bytes);
}

std::vector<uint8_t> ScriptedPeer::datagram(uint16_t type, const std::vector<uint8_t>& payload) {
  std::vector<uint8_t> out(netframe::kMaxDatagramSize);
  uint32_t length = static_cast<uint32_t>(payload.size());
  if (!netframe::BuildUDPDatagram(payload.data(), out.data(), &length, type)) return {};
  out.resize(length);
  return out;
}

bool ScriptedPeer::send_datagram(const std::string& fromAddress, uint16_t fromPort, const std::string& address,
                                 uint16_t port, const std::vector<uint8_t>& bytes) {
  const int fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
  sockaddr_in from = host_address(fromAddress, fromPort);
  sockaddr_in to = host_address(address, port);
  // Each call binds a socket of its own, so it fails when another socket already holds
  // fromAddress:fromPort.
  const bool ok = ::bind(fd, reinterpret_cast<sockaddr*>(&from), sizeof(from)) == 0 &&
                  ::sendto(fd, bytes.data(), bytes.size(), 0, reinterpret_cast<sockaddr*>(&to), sizeof(to)) ==
                      static_cast<ssize_t>(bytes.size());
  ::close(fd);
  return ok;
}

std::vector<ScriptedPeer::Message> ScriptedPeer::messages() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return messages_;
}

bool ScriptedPeer::wait_messages(size_t count, uint32_t ms) const {
  std::unique_lock<std::mutex> lock(mutex_);
  // count covers all messages since the start: with 3 recorded, waiting for one more takes 4. If
  // enough are there already, it returns at once.
  return cv_.wait_for(lock, std::chrono::milliseconds(ms), [&] { return messages_.size() >= count; });
}

bool ScriptedPeer::wait_closed(uint32_t ms) const {
  std::unique_lock<std::mutex> lock(mutex_);
  return cv_.wait_for(lock, std::chrono::milliseconds(ms), [&] { return closed_; });
}

netframe::FrameResult ScriptedPeer::error() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return error_;
}

// With FIN only the sending side ends, so the reader goes on recording until the other end closes
// too.
void ScriptedPeer::close(bool reset) {
  if (fd_ < 0) return;
  if (reset) {
    const linger hard{1, 0};
    setsockopt(fd_, SOL_SOCKET, SO_LINGER, &hard, sizeof(hard));
    // A reader blocked in recv holds the socket open past the dup2 below: waking it first lets the
    // socket go, with the reset, as soon as the reader leaves.
    ::shutdown(fd_, SHUT_RD);
    // The spare socket keeps the number in fd_ taken, so the destructor cannot shut down or close
    // a descriptor that was opened elsewhere since.
    const int spare = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    ::dup2(spare, fd_);
    ::close(spare);
  } else {
    ::shutdown(fd_, SHUT_WR);
  }
}

}  // namespace gh2test
