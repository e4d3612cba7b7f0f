// A loopback relay that stands between two copies of the transport and does to each direction of a
// TCP stream what a network may do: cut it into pieces of given or random sizes, join pieces, delay
// them, stall (stop reading), close with FIN or RST after byte k, and change or insert bytes at
// offset k. A datagram relay drops, duplicates, delays and reorders datagrams. Both run on plain
// host sockets and threads of their own, outside the socket layer under test.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

struct sockaddr_in;

namespace gh2test {

// The IPv4 address and port as the socket calls take them.
sockaddr_in host_address(const std::string& address, uint16_t port);

constexpr size_t kNever = std::numeric_limits<size_t>::max();

// 127.a.b.host, with a and b taken from the process id, so test processes on one host use the
// game's ports side by side.
std::string loopback_address(int host);

// What the relay does to the bytes of one direction. Offsets count the bytes read from the sender.
struct StreamScript {
  uint32_t seed = 1;
  // The sizes of the first pieces, in order; the relay holds bytes until a piece is whole, so a
  // piece larger than what the sender wrote joins its writes.
  std::vector<size_t> pieces;
  // After those: pieces of random sizes in [minPiece, maxPiece]; bytes that wait longer than
  // idleFlushMs for the rest of a piece go on as they are. 0: bytes go on as they are read.
  size_t minPiece = 0, maxPiece = 0;
  uint32_t idleFlushMs = 20;
  uint32_t gapMs = 0;       // a pause after every piece, so the receiver sees the pieces apart
  uint32_t maxDelayMs = 0;  // a random pause of up to this before one piece in delayEvery
  uint32_t delayEvery = 1;
  size_t stallAfter = kNever;  // stops reading there until resume()
  size_t closeAfter = kNever;  // ends both directions there: FIN, or RST when `reset`
  bool reset = false;
  struct Edit {
    size_t offset;
    std::vector<uint8_t> bytes;
    bool insert;  // insert before the byte at offset; else replace from it on
  };
  std::vector<Edit> edits;
};

// Relays the first connection it accepts on listenAddress (port 0: a free one) to the target,
// connecting from outAddress.
class NetRelay {
 public:
  NetRelay(const std::string& listenAddress, uint16_t listenPort, const std::string& outAddress,
           const std::string& targetAddress, uint16_t targetPort, StreamScript forward = {},
           StreamScript backward = {});
  ~NetRelay();
  NetRelay(const NetRelay&) = delete;
  NetRelay& operator=(const NetRelay&) = delete;

  uint16_t port() const { return port_; }
  // Waits until the direction (forward: from the connecting side to the target) stalls.
  bool wait_stalled(bool forward, uint32_t ms);
  void resume(bool forward);
  // Bytes written on in the direction so far.
  size_t passed(bool forward) const { return dirs_[forward ? 0 : 1].passed.load(); }
  // True once the relay holds a connection to both sides.
  bool wait_connected(uint32_t ms);

 private:
  struct Direction {
    StreamScript script;
    int from = -1, to = -1;
    std::atomic<size_t> passed{0};
    bool stalled = false, resumed = false;
    std::thread thread;
  };
  void accept_and_connect();
  void pump(Direction& d);
  bool write_piece(Direction& d, const uint8_t* data, size_t n);
  void end_connection(Direction& d);

  std::string outAddress_, targetAddress_;
  uint16_t targetPort_;
  int listener_ = -1;
  int sideA_ = -1, sideB_ = -1;
  uint16_t port_ = 0;
  Direction dirs_[2];
  std::atomic<bool> stop_{false};
  std::atomic<bool> connected_{false};
  std::mutex mutex_;
  std::condition_variable cv_;
  std::thread acceptor_;
};

// What the datagram relay does to one direction: by the datagram's number (0 first) and at random.
struct DatagramScript {
  uint32_t seed = 1;
  std::set<size_t> drop, duplicate, delay, holdBack;  // holdBack: sent after the next one
  uint32_t delayMs = 20;
  int dropPercent = 0, duplicatePercent = 0, reorderPercent = 0;
};

// Datagrams that reach addressA:port go on to targetB from addressB:port, and those that reach
// addressB:port go on to targetA from addressA:port, so each side sees the relay's other address
// as the source.
class DatagramRelay {
 public:
  DatagramRelay(const std::string& addressA, const std::string& addressB, uint16_t port, const std::string& targetA,
                const std::string& targetB, uint16_t targetPort, DatagramScript aToB = {}, DatagramScript bToA = {});
  ~DatagramRelay();
  DatagramRelay(const DatagramRelay&) = delete;
  DatagramRelay& operator=(const DatagramRelay&) = delete;
  bool ok() const { return socketA_ >= 0 && socketB_ >= 0; }
  // Datagrams sent on in the direction so far (duplicates counted).
  size_t sent(bool aToB) const { return sent_[aToB ? 0 : 1].load(); }

 private:
  void pump(int in, int out, const std::string& target, DatagramScript script, std::atomic<size_t>& sent);

  int socketA_ = -1, socketB_ = -1;
  uint16_t targetPort_;
  std::atomic<bool> stop_{false};
  std::atomic<size_t> sent_[2]{};
  std::thread threads_[2];
};

}  // namespace gh2test
