// What the transport tests share: recorders of the three callbacks for up to three objects in one
// process, the objects made on loopback addresses of the test process's own, and the fixture that
// puts the socket layer back and runs the transport's pauses on a fake clock.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "net/reset.h"
#include "net/socketcomm.h"
#include "platform/net/bind_address.h"
#include "platform/net/reset.h"
#include "support/net_relay.h"
#include "support/testsupport.h"

namespace commtest {

using Bytes = std::vector<uint8_t>;

struct Received {
  uint16_t type;
  int32_t peer;
  Bytes payload;
  bool operator==(const Received&) const = default;
};

struct Reported {
  int32_t peer;
  int32_t code;
  std::string text;
  std::string location;
};

// What one object's callbacks saw. `react` runs on the caller's thread before a message is counted.
class Endpoint {
 public:
  void message(uint16_t type, int32_t peer, const uint8_t* payload, uint32_t length);
  void connected(uint16_t peer);
  void error(int32_t peer, int32_t code, const char* text, const char* location);
  void clear();

  std::vector<Received> messages() const;
  std::vector<uint16_t> connects() const;
  std::vector<Reported> errors() const;
  size_t message_count() const;
  bool wait_messages(size_t count, uint32_t ms) const;
  bool wait_connects(size_t count, uint32_t ms) const;
  bool wait_errors(size_t count, uint32_t ms) const;

  std::function<void(uint16_t type, int32_t peer, const uint8_t* payload, uint32_t length)> react;
  bool keepPayloads = true;

 private:
  bool wait(const std::function<bool()>& done, uint32_t ms) const;

  mutable std::mutex mutex_;
  mutable std::condition_variable cv_;
  std::vector<Received> messages_;
  size_t count_ = 0;
  std::vector<uint16_t> connects_;
  std::vector<Reported> errors_;
};

extern Endpoint endpoints[3];

template <int N>
void on_message(uint16_t type, int32_t peer, const uint8_t* payload, uint32_t length) {
  endpoints[N].message(type, peer, payload, length);
}
template <int N>
void on_connect(uint16_t peer) {
  endpoints[N].connected(peer);
}
template <int N>
void on_error(int32_t peer, int32_t code, const char* text, const char* location) {
  endpoints[N].error(peer, code, text, location);
}

// The object of endpoint N on the loopback address `host` (gh2test::loopback_address), listening on
// 2111 + n.
template <int N>
std::unique_ptr<CSocketComm> make_comm(int host, int n) {
  plat::ScopedBindAddress scope(gh2test::loopback_address(host));
  return std::make_unique<CSocketComm>(n, on_message<N>, on_connect<N>, on_error<N>);
}

// Connect from the loopback address `fromHost`.
int connect_from(CSocketComm& comm, int fromHost, const std::string& address, uint16_t port);

Bytes random_bytes(size_t n, uint32_t seed);
Bytes compressible_bytes(size_t n, uint8_t salt = 0);

class CommTest : public gh2test::PlatformTest {
 protected:
  CommTest();
  ~CommTest() override;

  static std::string address(int host) { return gh2test::loopback_address(host); }

  gh2test::ResetState state{plat::reset_net_state, reset_net_state};
  gh2test::FakeClockScope clock;
};

}  // namespace commtest
