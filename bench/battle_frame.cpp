// Cost of a battle-view frame on a generated 128 × 128 battle at 1024 × 768 in 5-6-5, against a
// plain copy of a 1024 × 768 16-bit frame in the same run: a steady frame (nothing redrawn but the
// animated tiles), a frame scrolled by 8 pixels (the cache shifted, one strip drawn) and a full
// redraw. The summary gives each as a multiple of the plain copy's time (below 1: cheaper).
#include <benchmark/benchmark.h>

#include "support/bench_main.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "battlegen/battle_builder.h"
#include "battlegen/frame_harness.h"
#include "render/view/frame_state.h"

namespace {

constexpr int32_t kX = 1200, kY = 1100;

struct Scene {
  battlegen::FrameHarness harness;
  battlegen::GeneratedBattle battle{battlegen::BattleRecipe{}};
  Scene() {
    groundDirty = GD_REDRAW_ALL;
    harness.draw(kX, kY);
  }
};

Scene& scene() {
  static Scene s;
  return s;
}

void BM_PlainCopy(benchmark::State& state) {
  static std::vector<uint16_t> from(1024 * 768, 0x1234), to(1024 * 768);
  for (auto _ : state) {
    std::memcpy(to.data(), from.data(), from.size() * 2);
    benchmark::ClobberMemory();
  }
}

void BM_SteadyFrame(benchmark::State& state) {
  Scene& s = scene();
  for (auto _ : state) {
    s.harness.draw(kX, kY);
    benchmark::ClobberMemory();
  }
}

void BM_ScrolledFrame(benchmark::State& state) {
  Scene& s = scene();
  int32_t x = kX;
  for (auto _ : state) {
    x = x == kX ? kX + 8 : kX;
    groundDirty = GD_REDRAW;
    s.harness.draw(x, kY);
    benchmark::ClobberMemory();
  }
  s.harness.draw(kX, kY);
}

void BM_FullRedraw(benchmark::State& state) {
  Scene& s = scene();
  for (auto _ : state) {
    groundDirty = GD_REDRAW_ALL;
    s.harness.draw(kX, kY);
    benchmark::ClobberMemory();
  }
}

BENCHMARK(BM_PlainCopy)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SteadyFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ScrolledFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FullRedraw)->Unit(benchmark::kMicrosecond);

// Prints the runs as the console does and keeps each run's time for the summary.
class SummaryReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& r : runs) {
      if (r.run_type != Run::RT_Iteration || r.iterations == 0) continue;
      samples_[r.run_name.function_name].push_back(r.GetAdjustedRealTime());
    }
  }
  void Finalize() override {
    ConsoleReporter::Finalize();
    if (samples_.count("BM_PlainCopy") == 0) return;
    const double base = median("BM_PlainCopy");
    std::printf("\nMedians of the repetitions:\n%-20s %10s %12s\n", "frame", "us", "x plain copy");
    for (const char* name : {"BM_PlainCopy", "BM_SteadyFrame", "BM_ScrolledFrame", "BM_FullRedraw"}) {
      if (samples_.count(name) == 0) continue;
      const double t = median(name);
      std::printf("%-20s %10.1f %12.2f\n", name, t, t / base);
    }
  }

 private:
  double median(const std::string& name) { return gh2bench::median(samples_[name]); }
  std::map<std::string, std::vector<double>> samples_;
};

}  // namespace

int main(int argc, char** argv) {
  SummaryReporter reporter;
  return gh2bench::run_interleaved(argc, argv, 7, reporter);
}
