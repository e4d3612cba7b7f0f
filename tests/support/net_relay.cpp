/*
 * Passes bytes and datagrams between two loopback ends and alters them on the way as a script
 * says. NetRelay binds in its constructor, lets one thread accept a connection and dial the
 * target, then runs one pump thread per direction, each with its own script. Tests steer a stalled
 * pump through flags guarded by the relay's mutex and condition variable. DatagramRelay has no
 * connection to wait for, so its two pumps start at once and cross its two sockets. Both
 * destructors join their threads before they close the sockets.
 */
#include "support/net_relay.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <random>

namespace gh2test {

sockaddr_in host_address(const std::string& address, uint16_t port) {
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_port = htons(port);
  inet_pton(AF_INET, address.c_str(), &a.sin_addr);
  return a;
}

namespace {

void pause_ms(uint32_t ms) {
  if (ms) std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

// send may take only part of the data, so the loop goes on from there. MSG_NOSIGNAL makes a broken
// stream an error return, where SIGPIPE would end the test process.
bool write_all(int fd, const uint8_t* data, size_t n) {
  while (n > 0) {
    const ssize_t w = ::send(fd, data, n, MSG_NOSIGNAL);
    if (w < 0 && errno == EINTR) continue;
    if (w <= 0) return false;
    data += w;
    n -= static_cast<size_t>(w);
  }
  return true;
}

// Waits up to ms for the descriptor to be readable; false on a time-out.
bool readable(int fd, int ms) {
  pollfd p{fd, POLLIN, 0};
  return ::poll(&p, 1, ms) > 0;
}

}  // namespace

// Process id 1000 gives 127.4.232.host: 1000 >> 8 is 3, plus 1 is 4, and the low byte is 232.
std::string loopback_address(int host) {
  const unsigned pid = static_cast<unsigned>(getpid());
  return "127." + std::to_string(1 + (pid >> 8) % 254) + "." + std::to_string(pid & 0xFF) + "." + std::to_string(host);
}

NetRelay::NetRelay(const std::string& listenAddress, uint16_t listenPort, const std::string& outAddress,
                   const std::string& targetAddress, uint16_t targetPort, StreamScript forward, StreamScript backward)
    : outAddress_(outAddress), targetAddress_(targetAddress), targetPort_(targetPort) {
  dirs_[0].script = std::move(forward);
  dirs_[1].script = std::move(backward);
  listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  const int on = 1;
  setsockopt(listener_, SOL_SOCKET, SO_REUSEADDR, &on, sizeof(on));
  sockaddr_in a = host_address(listenAddress, listenPort);
  // Without a bound listener no thread starts: port_ stays 0 and wait_connected() times out.
  if (::bind(listener_, reinterpret_cast<sockaddr*>(&a), sizeof(a)) != 0 || ::listen(listener_, 4) != 0) return;
  socklen_t length = sizeof(a);
  getsockname(listener_, reinterpret_cast<sockaddr*>(&a), &length);
  port_ = ntohs(a.sin_port);
  acceptor_ = std::thread([this] { accept_and_connect(); });
}

NetRelay::~NetRelay() {
  stop_ = true;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    // A pump waiting out a stall looks at resumed and not at stop_, so without this the joins
    // below would hang.
    for (Direction& d : dirs_) d.resumed = true;
  }
  cv_.notify_all();
  if (listener_ >= 0) ::shutdown(listener_, SHUT_RDWR);
  // Joined before the pumps because this thread starts them; afterwards no new one can appear.
  if (acceptor_.joinable()) acceptor_.join();
  for (Direction& d : dirs_)
    if (d.thread.joinable()) d.thread.join();
  for (int fd : {listener_, sideA_, sideB_})
    if (fd >= 0) ::close(fd);
}

void NetRelay::accept_and_connect() {
  while (!stop_ && !readable(listener_, 20)) {
  }
  if (stop_) return;
  sideA_ = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
  if (sideA_ < 0) return;
  sideB_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in from = host_address(outAddress_, 0);
  sockaddr_in to = host_address(targetAddress_, targetPort_);
  if (::bind(sideB_, reinterpret_cast<sockaddr*>(&from), sizeof(from)) != 0 ||
      ::connect(sideB_, reinterpret_cast<sockaddr*>(&to), sizeof(to)) != 0) {
    ::close(sideA_);
    sideA_ = -1;
    return;
  }
  const int on = 1;
  // Otherwise the system might hold back small writes and join them, undoing the scripted pieces.
  for (int fd : {sideA_, sideB_}) setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof(on));
  dirs_[0].from = sideA_;
  dirs_[0].to = sideB_;
  dirs_[1].from = sideB_;
  dirs_[1].to = sideA_;
  connected_ = true;
  cv_.notify_all();
  for (Direction& d : dirs_) d.thread = std::thread([this, &d] { pump(d); });
}

bool NetRelay::wait_connected(uint32_t ms) {
  std::unique_lock<std::mutex> lock(mutex_);
  return cv_.wait_for(lock, std::chrono::milliseconds(ms), [this] { return connected_.load(); });
}

bool NetRelay::wait_stalled(bool forward, uint32_t ms) {
  Direction& d = dirs_[forward ? 0 : 1];
  std::unique_lock<std::mutex> lock(mutex_);
  return cv_.wait_for(lock, std::chrono::milliseconds(ms), [&] { return d.stalled; });
}

// Called before the stall is reached, it cancels the stall, since pump() tests resumed first.
void NetRelay::resume(bool forward) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    dirs_[forward ? 0 : 1].resumed = true;
  }
  cv_.notify_all();
}

bool NetRelay::write_piece(Direction& d, const uint8_t* data, size_t n) {
  if (!write_all(d.to, data, n)) return false;
  d.passed += n;
  pause_ms(d.script.gapMs);
  return true;
}

void NetRelay::end_connection(Direction& d) {
  if (!d.script.reset) {
    // FIN both ways; the descriptors close with the relay.
    ::shutdown(d.to, SHUT_RDWR);
    ::shutdown(d.from, SHUT_RDWR);
    return;
  }
  // RST: a close with a linger time of 0. A fresh socket takes each descriptor's place, so the
  // numbers stay reserved until the relay goes.
  const linger hard{1, 0};
  for (int fd : {d.to, d.from}) {
    setsockopt(fd, SOL_SOCKET, SO_LINGER, &hard, sizeof(hard));
    // dup2 closes the old socket and puts the spare under its number in one step, so no other
    // thread can be given that number.
    const int spare = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    ::dup2(spare, fd);
    ::close(spare);
  }
}

// Edited bytes wait in pending until they are written. piece is the number of bytes the current
// piece still lacks, with 0 for "whatever is there".
void NetRelay::pump(Direction& d) {
  const StreamScript& s = d.script;
  std::mt19937 random(s.seed);
  size_t readTotal = 0, pieceIndex = 0;
  std::vector<uint8_t> pending;
  // With pieces {3, 5} and maxPiece 0, ten bytes read at once leave as 3, 5 and 2.
  auto next_piece = [&]() -> size_t {
    if (pieceIndex < s.pieces.size()) return s.pieces[pieceIndex];
    if (s.maxPiece == 0) return 0;
    // The lower bound is at least 1 because a drawn 0 would mean no cutting.
    return std::uniform_int_distribution<size_t>(std::max<size_t>(s.minPiece, 1), s.maxPiece)(random);
  };
  size_t piece = next_piece();
  auto emit = [&](bool all) -> bool {
    while (!pending.empty()) {
      size_t n = piece == 0 ? pending.size() : piece;
      if (n > pending.size()) {
        if (!all) return true;
        n = pending.size();
      }
      if (s.maxDelayMs && random() % std::max<uint32_t>(s.delayEvery, 1) == 0)
        pause_ms(static_cast<uint32_t>(random() % (s.maxDelayMs + 1)));
      if (!write_piece(d, pending.data(), n)) return false;
      pending.erase(pending.begin(), pending.begin() + static_cast<ptrdiff_t>(n));
      if (n == piece || piece == 0) {
        ++pieceIndex;
        piece = next_piece();
      } else {
        // A flushed part counts towards its piece: after 4 bytes of a piece of 10, the next 6
        // complete it.
        piece -= n;
      }
    }
    return true;
  };
  // Inserted bytes do not shift later offsets, which count bytes as read. Replacing two bytes at
  // offset 4 changes bytes 4 and 5; where replacements overlap, the last in the list wins.
  auto add_byte = [&](size_t offset, uint8_t b) {
    for (const StreamScript::Edit& e : s.edits)
      if (e.insert && e.offset == offset) pending.insert(pending.end(), e.bytes.begin(), e.bytes.end());
    for (const StreamScript::Edit& e : s.edits)
      if (!e.insert && offset >= e.offset && offset < e.offset + e.bytes.size()) b = e.bytes[offset - e.offset];
    pending.push_back(b);
  };

  uint8_t buffer[65536];
  while (!stop_) {
    // Everything read so far goes out before the stall is announced, without the lock, because
    // writing may block or pause.
    if (readTotal >= s.stallAfter) {
      std::unique_lock<std::mutex> lock(mutex_);
      if (!d.resumed) {
        lock.unlock();
        if (!emit(true)) return;
        lock.lock();
        d.stalled = true;
        cv_.notify_all();
        cv_.wait(lock, [&] { return d.resumed; });
      }
    }
    if (readTotal >= s.closeAfter) {
      emit(true);
      end_connection(d);
      return;
    }
    // The time-out also lets the loop look at stop_. With idleFlushMs 0 an unfinished piece is not
    // flushed here but waits for more bytes.
    if (!readable(d.from, static_cast<int>(s.idleFlushMs ? s.idleFlushMs : 20))) {
      if (!emit(s.idleFlushMs > 0)) return;
      continue;
    }
    size_t limit = sizeof(buffer);
    // With stallAfter 100 and 90 bytes read, limit is 10, so no read runs past the scripted
    // offset.
    if (readTotal < s.stallAfter) limit = std::min(limit, s.stallAfter - readTotal);
    if (readTotal < s.closeAfter) limit = std::min(limit, s.closeAfter - readTotal);
    const ssize_t got = ::recv(d.from, buffer, limit, 0);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) {
      // The end of the stream goes on as a half-close, so the other direction can continue.
      emit(true);
      ::shutdown(d.to, SHUT_WR);
      return;
    }
    for (ssize_t i = 0; i < got; ++i) add_byte(readTotal + static_cast<size_t>(i), buffer[i]);
    readTotal += static_cast<size_t>(got);
    if (!emit(false)) return;
  }
}

DatagramRelay::DatagramRelay(const std::string& addressA, const std::string& addressB, uint16_t port,
                             const std::string& targetA, const std::string& targetB, uint16_t targetPort,
                             DatagramScript aToB, DatagramScript bToA)
    : targetPort_(targetPort) {
  int* sockets[2] = {&socketA_, &socketB_};
  const std::string* addresses[2] = {&addressA, &addressB};
  for (int i = 0; i < 2; ++i) {
    *sockets[i] = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    sockaddr_in a = host_address(*addresses[i], port);
    if (::bind(*sockets[i], reinterpret_cast<sockaddr*>(&a), sizeof(a)) != 0) {
      ::close(*sockets[i]);
      *sockets[i] = -1;
    }
  }
  if (!ok()) return;
  threads_[0] = std::thread([this, targetB, aToB] { pump(socketA_, socketB_, targetB, aToB, sent_[0]); });
  threads_[1] = std::thread([this, targetA, bToA] { pump(socketB_, socketA_, targetA, bToA, sent_[1]); });
}

DatagramRelay::~DatagramRelay() {
  stop_ = true;
  for (std::thread& t : threads_)
    if (t.joinable()) t.join();
  for (int fd : {socketA_, socketB_})
    if (fd >= 0) ::close(fd);
}

void DatagramRelay::pump(int in, int out, const std::string& target, DatagramScript script, std::atomic<size_t>& sent) {
  std::mt19937 random(script.seed);
  const sockaddr_in to = host_address(target, targetPort_);
  auto send_one = [&](const std::vector<uint8_t>& d) {
    ::sendto(out, d.data(), d.size(), 0, reinterpret_cast<const sockaddr*>(&to), sizeof(to));
    ++sent;
  };
  // A percentage of 0 draws no random number, so unused options do not shift the sequence.
  auto chance = [&](int percent) { return percent > 0 && static_cast<int>(random() % 100) < percent; };
  std::vector<uint8_t> held;
  bool holding = false;
  for (size_t index = 0; !stop_;) {
    if (!readable(in, 20)) continue;
    uint8_t buffer[65536];
    const ssize_t got = ::recv(in, buffer, sizeof(buffer), 0);
    // Only an error is skipped; a length of 0 is an empty datagram and goes on.
    if (got < 0) continue;
    const std::vector<uint8_t> datagram(buffer, buffer + got);
    const size_t n = index++;
    if (script.drop.count(n) || chance(script.dropPercent)) continue;
    if (script.delay.count(n)) pause_ms(script.delayMs);
    // One datagram is held at a time: holdBack {0} turns 0, 1, 2 into 1, 0, 2. So does {0, 1},
    // because 1 finds the place taken. A dropped datagram does not release the held one.
    if (!holding && (script.holdBack.count(n) || chance(script.reorderPercent))) {
      held = datagram;
      holding = true;
      continue;
    }
    send_one(datagram);
    if (script.duplicate.count(n) || chance(script.duplicatePercent)) send_one(datagram);
    if (holding) {
      send_one(held);
      holding = false;
    }
  }
}

}  // namespace gh2test
