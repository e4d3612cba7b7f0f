// Probes of the world lock for the tests of the threads that share it.
#pragma once

#include <chrono>
#include <thread>

#include "base/world_lock.h"

namespace gh2test {

// Whether the world lock is held just now. Asked from a thread of its own: the lock is recursive, so
// the thread that holds it would get it again.
inline bool world_lock_taken() {
  bool got = false;
  std::thread probe([&got] {
    got = worldLock.try_lock();
    if (got) worldLock.unlock();
  });
  probe.join();
  return !got;
}

// Tries to take the world lock until `seconds` pass; true when it is held by the caller afterwards.
inline bool take_world_lock_within(double seconds) {
  const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  while (!worldLock.try_lock()) {
    if (std::chrono::steady_clock::now() >= until) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
}

}  // namespace gh2test
