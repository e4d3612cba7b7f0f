/*
 * Keeps what the transport's callbacks report and lets a test thread wait for it. A callback adds
 * its record under the endpoint's mutex and wakes the waiters, which check their condition again
 * until it holds or the time is up. The readers return copies, so a test can look at them while
 * callbacks go on.
 */
#include "comm_fixture.h"

#include <chrono>
#include <random>

namespace commtest {

Endpoint endpoints[3];

void Endpoint::message(uint16_t type, int32_t peer, const uint8_t* payload, uint32_t length) {
  // Called before the lock is taken, so the reaction may use this endpoint itself. The count rises
  // only afterwards, so whoever has waited for n messages also sees what n reactions did.
  if (react) react(type, peer, payload, length);
  std::lock_guard<std::mutex> lock(mutex_);
  if (keepPayloads) messages_.push_back({type, peer, Bytes(payload, payload + length)});
  ++count_;
  cv_.notify_all();
}

void Endpoint::connected(uint16_t peer) {
  std::lock_guard<std::mutex> lock(mutex_);
  connects_.push_back(peer);
  cv_.notify_all();
}

void Endpoint::error(int32_t peer, int32_t code, const char* text, const char* location) {
  std::lock_guard<std::mutex> lock(mutex_);
  errors_.push_back({peer, code, text ? text : "", location ? location : ""});
  cv_.notify_all();
}

void Endpoint::clear() {
  std::lock_guard<std::mutex> lock(mutex_);
  messages_.clear();
  count_ = 0;
  connects_.clear();
  errors_.clear();
  react = nullptr;
  keepPayloads = true;
}

std::vector<Received> Endpoint::messages() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return messages_;
}

std::vector<uint16_t> Endpoint::connects() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return connects_;
}

std::vector<Reported> Endpoint::errors() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return errors_;
}

size_t Endpoint::message_count() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return count_;
}

bool Endpoint::wait(const std::function<bool()>& done, uint32_t ms) const {
  std::unique_lock<std::mutex> lock(mutex_);
  // The condition runs with the mutex held and must read the members directly; message_count()
  // would lock the same mutex twice.
  return cv_.wait_for(lock, std::chrono::milliseconds(ms), done);
}

bool Endpoint::wait_messages(size_t count, uint32_t ms) const {
  return wait([&] { return count_ >= count; }, ms);
}
bool Endpoint::wait_connects(size_t count, uint32_t ms) const {
  return wait([&] { return connects_.size() >= count; }, ms);
}
bool Endpoint::wait_errors(size_t count, uint32_t ms) const {
  return wait([&] { return errors_.size() >= count; }, ms);
}

int connect_from(CSocketComm& comm, int fromHost, const std::string& address, uint16_t port) {
  plat::ScopedBindAddress scope(gh2test::loopback_address(fromHost));
  return comm.Connect(address.c_str(), port);
}

Bytes random_bytes(size_t n, uint32_t seed) {
  std::mt19937 random(seed);
  Bytes b(n);
  for (uint8_t& v : b) v = static_cast<uint8_t>(random());
  return b;
}

Bytes compressible_bytes(size_t n, uint8_t salt) {
  Bytes b(n);
  // The text is 23 characters long and repeats, which gives zlib something to shorten; salt shifts
  // every byte alike.
  for (size_t i = 0; i < n; ++i) b[i] = static_cast<uint8_t>("Lanzentraeger im Nebel "[i % 23] + salt);
  return b;
}

CommTest::CommTest() {
  for (Endpoint& e : endpoints) e.clear();
}

CommTest::~CommTest() {
  for (Endpoint& e : endpoints) e.clear();
}

}  // namespace commtest
