// A fake peer or fake server on plain host sockets: it connects or accepts, writes frames or raw
// bytes, sends datagrams, and records the frames it receives (parsed with the game's frame code)
// until its stream ends or breaks.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "net/frames/netframe.h"

namespace gh2test {

class ScriptedPeer {
 public:
  struct Message {
    uint16_t type;
    std::vector<uint8_t> payload;
    uint32_t wireSize;  // the frame's bytes on the wire (a packed payload takes fewer)
  };

  explicit ScriptedPeer(netframe::FrameLimits limits = {});
  ~ScriptedPeer();
  ScriptedPeer(const ScriptedPeer&) = delete;
  ScriptedPeer& operator=(const ScriptedPeer&) = delete;

  // Connects from fromAddress (any port) to address:port and starts reading.
  bool connect(const std::string& fromAddress, const std::string& address, uint16_t port);
  // Listens on address:port (0: a free one, see port()) and takes the first connection within ms.
  bool listen(const std::string& address, uint16_t port);
  bool accept(uint32_t ms);
  uint16_t port() const { return port_; }

  bool send_frame(uint16_t type, const std::vector<uint8_t>& payload);
  bool send_raw(const std::vector<uint8_t>& bytes);
  // A datagram built like the game's (or raw bytes) from fromAddress:fromPort to address:port.
  static bool send_datagram(const std::string& fromAddress, uint16_t fromPort, const std::string& address,
                            uint16_t port, const std::vector<uint8_t>& bytes);
  static std::vector<uint8_t> datagram(uint16_t type, const std::vector<uint8_t>& payload);
  // The bytes of a whole frame as the game builds it.
  static std::vector<uint8_t> frame(uint16_t type, const std::vector<uint8_t>& payload);

  std::vector<Message> messages() const;
  bool wait_messages(size_t count, uint32_t ms) const;
  // Waits until the other end closed the stream (or it broke); true once it has.
  bool wait_closed(uint32_t ms) const;
  // What stopped the reader when the bytes were no frame: kIncomplete while none did.
  netframe::FrameResult error() const;
  // Ends the connection: FIN, or RST with `reset`.
  void close(bool reset = false);

 private:
  void start_reader();
  void read_loop();

  netframe::FrameLimits limits_;
  int listener_ = -1;
  int fd_ = -1;
  uint16_t port_ = 0;
  std::atomic<bool> stop_{false};
  mutable std::mutex mutex_;
  mutable std::condition_variable cv_;
  std::vector<Message> messages_;
  bool closed_ = false;
  netframe::FrameResult error_ = netframe::FrameResult::kIncomplete;
  std::thread reader_;
};

}  // namespace gh2test
