// The measure of the 3D drawing benchmarks: the time of a draw and the 3D pass that ends it, as a
// ratio to one plain copy of a 16-bit frame of the same size, taken in the same run.
#pragma once

#include <chrono>
#include <cstdint>
#include <cstring>
#include <vector>

#include <benchmark/benchmark.h>

#include "display/frame_present.h"

namespace gh2bench {

// Seconds for one memcpy of a width x height 16-bit frame (the mean of 50).
inline double frame_copy_seconds(int width, int height) {
  static std::vector<uint16_t> src, dst;
  src.assign(static_cast<size_t>(width) * height, 0x1234);
  dst.resize(src.size());
  const int reps = 50;
  const auto t0 = std::chrono::steady_clock::now();
  for (int i = 0; i < reps; ++i) {
    std::memcpy(dst.data(), src.data(), src.size() * 2);
    benchmark::DoNotOptimize(dst.data());
    benchmark::ClobberMemory();
  }
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count() / reps;
}

// Times `draw` with end_3d_pass in every iteration and reports the mean as "copies" of a frame.
// Without a display (`ready` false) the benchmark is skipped with an error.
template <typename Draw>
void measure_pass_copies(benchmark::State& state, bool ready, int width, int height, Draw draw) {
  if (!ready) {
    state.SkipWithError("no display mode");
    return;
  }
  double total = 0;
  int64_t n = 0;
  for (auto _ : state) {
    const auto t0 = std::chrono::steady_clock::now();
    draw();
    end_3d_pass();
    benchmark::ClobberMemory();
    total += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    ++n;
  }
  state.counters["copies"] = total / static_cast<double>(n) / frame_copy_seconds(width, height);
}

}  // namespace gh2bench
