// The generated battle of the replay test (support/sim_battle.h) on the headless harness: two
// armies of N troops marching at the nearest enemy, fighting hand to hand and shooting. A pass is
// one battle-loop pass of 2 game ticks (20 ms of battle time): the troop tick, a path-worker pass and
// a sight slice. Each run plays the first 30 battle seconds: at 25 and 50 troops a side the armies
// only march in that time, at 100 a side they meet after some 20 seconds, at 200 a side after 6.
//
// The baseline is a sweep that reads every living figure's record and cell once a pass, so the
// summary's ratio says how many such sweeps a pass of the battle costs. The summary gives the
// microseconds a pass, the microseconds a pass per thousand figures (flat when the cost grows
// linearly), the battle seconds simulated per second of CPU time, and the per-figure cost
// of each size against the 50-a-side battle of the same run. The counter "digest" sums up where the
// battle stands after its 30 seconds, so that a faster build can show it plays the same battle.
#include <benchmark/benchmark.h>

#include "support/bench_main.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "battle/troops/map_tables.h"
#include "battle/troops/troop_tables.h"
#include "support/sim_battle.h"

namespace {

constexpr int kPasses = 1500;  // 30 battle seconds
constexpr int kTicksPerPass = gh2test::kSimTicksPerPass;

// Runs the first kPasses passes of a fresh battle each iteration; the set-up is not timed.
void BM_Battle(benchmark::State& state) {
  const int perSide = static_cast<int>(state.range(0));
  int figures = 0;
  int64_t passes = 0;
  double digest = 0;
  for (auto _ : state) {
    state.PauseTiming();
    auto world = gh2test::make_sim_battle(perSide, &figures);
    state.ResumeTiming();
    for (int p = 0; p < kPasses; ++p) world->step(kTicksPerPass);
    passes += kPasses;
    state.PauseTiming();
    digest = static_cast<double>(gh2test::world_digest() % 1000000);
    world.reset();
    state.ResumeTiming();
  }
  state.counters["figures"] = figures;
  state.counters["passes"] = static_cast<double>(passes);
  state.counters["digest"] = digest;
}

// The baseline: one read of every living figure's record and cell a pass, over the same battle's
// opening position.
void BM_FigureSweep(benchmark::State& state) {
  const int perSide = static_cast<int>(state.range(0));
  int figures = 0;
  auto world = gh2test::make_sim_battle(perSide, &figures);
  int64_t passes = 0;
  for (auto _ : state) {
    for (int p = 0; p < kPasses; ++p) {
      int sum = 0;
      for (int t = 0; t < kRegimentSlots; ++t) {
        const Troop* troop = troops[t];
        if (!troop) continue;
        for (int m = 0; m < troop_figure_count(*troop); ++m) {
          const Figure* f = member_figure(*troop, m);
          sum += f->hp + mapCells[f->cell].terrain;
        }
      }
      benchmark::DoNotOptimize(sum);
    }
    passes += kPasses;
  }
  state.counters["figures"] = figures;
  state.counters["passes"] = static_cast<double>(passes);
  world.reset();
}

BENCHMARK(BM_Battle)->Arg(25)->Arg(50)->Arg(100)->Arg(200)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_FigureSweep)->Arg(25)->Arg(50)->Arg(100)->Arg(200)->Unit(benchmark::kMillisecond);

class SummaryReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& r : runs) {
      if (r.run_type != Run::RT_Iteration || r.iterations == 0 || r.error_occurred) continue;
      const auto passes = r.counters.find("passes");
      const auto figures = r.counters.find("figures");
      if (passes == r.counters.end() || passes->second.value <= 0) continue;
      const double seconds = r.cpu_accumulated_time;  // over all iterations; the machine may be shared
      const std::string name = r.run_name.function_name + "/" + r.run_name.args;
      if (samples_.find(name) == samples_.end()) order_.push_back(name);
      samples_[name].push_back(seconds * 1e6 / passes->second.value);
      figures_[name] = figures == r.counters.end() ? 0 : figures->second.value;
    }
  }
  void Finalize() override {
    ConsoleReporter::Finalize();
    // By benchmark, then by troops a side.
    std::sort(order_.begin(), order_.end(), [](const std::string& a, const std::string& b) {
      const size_t sa = a.find('/'), sb = b.find('/');
      if (a.compare(0, sa, b, 0, sb) != 0) return a < b;
      return std::stoi(a.substr(sa + 1)) < std::stoi(b.substr(sb + 1));
    });
    std::printf("\nMedians of the repetitions (%d ticks a pass):\n%-20s %8s %10s %14s %12s %10s %12s\n", kTicksPerPass,
                "run", "figures", "us/pass", "us/pass/1000f", "battle s/s", "x sweep", "x 50/side/f");
    for (const std::string& name : order_) {
      const double us = median(name);
      const std::string function = name.substr(0, name.find('/'));
      const std::string side = name.substr(name.find('/'));
      const double sweep = samples_.count("BM_FigureSweep" + side) ? median("BM_FigureSweep" + side) : 0;
      const double figures = figures_[name];
      const double perFigure = figures > 0 ? us * 1000 / figures : 0;
      const std::string small = function + "/50";
      const double smallPerFigure =
          samples_.count(small) && figures_[small] > 0 ? median(small) * 1000 / figures_[small] : 0;
      const double battleSeconds = us > 0 ? (kTicksPerPass / 100.0) / (us / 1e6) : 0;
      std::printf("%-20s %8.0f %10.1f %14.1f %12.0f %10.1f %12.2f\n", name.c_str(), figures, us, perFigure,
                  battleSeconds, sweep > 0 ? us / sweep : 0, smallPerFigure > 0 ? perFigure / smallPerFigure : 0);
    }
  }

 private:
  double median(const std::string& name) { return gh2bench::median(samples_[name]); }
  std::vector<std::string> order_;
  std::map<std::string, std::vector<double>> samples_;
  std::map<std::string, double> figures_;
};

}  // namespace

int main(int argc, char** argv) {
  SummaryReporter reporter;
  return gh2bench::run_interleaved(argc, argv, 3, reporter);
}
