// A competing load: as many busy threads as the process may run on processors (as `nproc` counts
// them: under `taskset -c 2-7`, six), running while the object lives, so that a benchmark shows
// what the device's threads give on a machine busy with other work (the workers then run only when
// the system gives them a turn).
#pragma once

#include <sched.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <thread>
#include <vector>

namespace gh2bench {

class CompetingLoad {
 public:
  // The processors this process may run on.
  static unsigned processors() {
    cpu_set_t set;
    if (sched_getaffinity(0, sizeof set, &set) == 0) return static_cast<unsigned>(std::max(1, CPU_COUNT(&set)));
    return std::max(1u, std::thread::hardware_concurrency());
  }

  CompetingLoad() {
    const unsigned n = processors();
    for (unsigned i = 0; i < n; ++i)
      threads_.emplace_back([this] {
        uint64_t x = 1;
        while (!stop_.load(std::memory_order_relaxed))
          for (int k = 0; k < 1000; ++k) x = x * 6364136223846793005u + 1442695040888963407u;
        sink_.fetch_add(x, std::memory_order_relaxed);
      });
  }
  ~CompetingLoad() {
    stop_.store(true, std::memory_order_relaxed);
    for (std::thread& t : threads_) t.join();
  }
  CompetingLoad(const CompetingLoad&) = delete;
  CompetingLoad& operator=(const CompetingLoad&) = delete;

 private:
  std::atomic<bool> stop_{false};
  std::atomic<uint64_t> sink_{0};
  std::vector<std::thread> threads_;
};

}  // namespace gh2bench
