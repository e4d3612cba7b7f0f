// The thread counts the software device's figures are taken at (1, 2, 4 and all of this machine's
// processors, in one run beside the plain copy), and the count a benchmark's devices draw on: the
// device follows the setting whenever a scene begins.
#pragma once

#include <algorithm>
#include <thread>
#include <vector>

#include <benchmark/benchmark.h>

#include "platform/d3d/render_pool.h"

namespace gh2bench {

inline std::vector<int> device_thread_counts() {
  const int all = std::max(1, static_cast<int>(std::thread::hardware_concurrency()));
  std::vector<int> counts;
  for (int n : {1, 2, 4, all})
    if (n <= all && std::find(counts.begin(), counts.end(), n) == counts.end()) counts.push_back(n);
  return counts;
}

// A benchmark's argument "threads": each count of device_thread_counts.
inline void thread_args(benchmark::internal::Benchmark* b) {
  b->ArgName("threads");
  for (int n : device_thread_counts()) b->Arg(n);
}

// The benchmark's devices draw on its "threads" argument while the object lives.
class RenderThreads {
 public:
  explicit RenderThreads(const benchmark::State& state) {
    plat::d3d::set_render_threads(static_cast<int>(state.range(0)));
  }
  ~RenderThreads() { plat::d3d::set_render_threads(0); }
  RenderThreads(const RenderThreads&) = delete;
  RenderThreads& operator=(const RenderThreads&) = delete;
};

}  // namespace gh2bench
