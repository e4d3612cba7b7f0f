// A generated battle on the headless harness: two armies of N troops (5..20 figures each, fewer
// when the figure table would overflow) on a 128 x 128 map with woods, a third of them shooting,
// marching at the nearest enemy, fighting hand to hand and shooting with the missiles flown by
// the effect-slot tick. A pass is one battle-loop pass of 2 game ticks (20 ms of battle time): the
// troop tick, a path-worker pass and a sight slice. Each run plays the first 30 battle seconds.
//
// The baseline is a sweep that reads every living figure's record and cell once a pass, so the
// summary's ratio says how many such sweeps a pass of the battle costs. The summary gives the
// microseconds a pass, the microseconds a pass per thousand figures (flat when the cost grows
// linearly) and the battle seconds simulated per wall-clock second. The counter "digest" sums up
// where the battle stands after its 30 seconds, so that a faster build can show it plays the same
// battle.
#include <benchmark/benchmark.h>

#include "support/bench_main.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "battle/control/effect_dispatch.h"
#include "battle/troops/hooks.h"
#include "battle/troops/map_tables.h"
#include "battle/troops/reset.h"
#include "battle/troops/troop_tables.h"
#include "platform/sys/crt_rand.h"
#include "support/battle_harness.h"

namespace {

constexpr int kSize = 128;
constexpr int kTicksPerPass = 2;
constexpr int kPasses = 1500;  // 30 battle seconds
constexpr int kFigureBudget = 3900;

std::vector<std::string> generated_map() {
  std::vector<std::string> rows(kSize, std::string(kSize, '.'));
  std::mt19937 rng(11);
  for (int patch = 0; patch < 60; ++patch) {
    const int col = static_cast<int>(rng() % kSize), row = 30 + static_cast<int>(rng() % (kSize - 60));
    const int radius = 1 + static_cast<int>(rng() % 3);
    for (int dy = -radius; dy <= radius; ++dy)
      for (int dx = -radius; dx <= radius; ++dx)
        if (dx * dx + dy * dy <= radius * radius && col + dx >= 0 && col + dx < kSize && row + dy >= 0 &&
            row + dy < kSize)
          rows[static_cast<size_t>(row + dy)][static_cast<size_t>(col + dx)] = 'F';
  }
  return rows;
}

// Two armies of `perSide` troops facing each other across the map.
std::unique_ptr<gh2test::BattleWorld> make_battle(int perSide, int* figureCount) {
  auto world = std::make_unique<gh2test::BattleWorld>(generated_map(), 2048);
  troopsHooks.tickEffectSlots = tick_effect_slots;
  std::vector<int> sizes;
  int total = 0;
  for (int i = 0; i < 2 * perSide; ++i) {
    sizes.push_back(5 + (i * 7) % 16);
    total += sizes.back();
  }
  const double scale = total > kFigureBudget ? static_cast<double>(kFigureBudget) / total : 1.0;
  *figureCount = 0;
  const int perRow = 20;
  for (int side = 0; side < 2; ++side)
    for (int i = 0; i < perSide; ++i) {
      const int index = side * perSide + i;
      const int figures = std::max(1, static_cast<int>(sizes[static_cast<size_t>(index)] * scale));
      const int line = i / perRow;
      const int row = side == 0 ? 4 + 5 * line : kSize - 8 - 5 * line;
      const bool shooter = i % 3 == 0;
      gh2test::TroopSetup s{.slot = index,
                            .col = 2 + (i % perRow) * 6,
                            .row = row,
                            .figures = figures,
                            .controller = side == 0 ? 1 : 2,
                            .owner = side,
                            .hp = 8,
                            .melee = 5,
                            .facing = side == 0 ? 3 : 0,
                            .shots = shooter ? 12 : 0,
                            .range = shooter ? 8 : 0};
      world->add_troop(s);
      *figureCount += figures;
    }
  world->command = true;
  world->seed(5);
  return world;
}

// A digest of where the battle stands: every living figure's troop, cell and hit points and every
// troop's state. Two builds that play the same battle show the same digest.
double battle_digest() {
  uint32_t h = 2166136261u;
  const auto mix = [&h](int v) { h = (h ^ static_cast<uint32_t>(v)) * 16777619u; };
  for (int t = 0; t < kRegimentSlots; ++t) {
    const Troop* troop = troops[t];
    if (!troop) continue;
    mix(t);
    mix(troop->state);
    for (int m = 0; m < troop_figure_count(*troop); ++m) {
      const Figure* f = member_figure(*troop, m);
      if (!f) continue;
      mix(f->cell);
      mix(f->hp);
    }
  }
  return static_cast<double>(h % 1000000);
}

// Runs the first kPasses passes of a fresh battle each iteration; the set-up is not timed.
void BM_Battle(benchmark::State& state) {
  const int perSide = static_cast<int>(state.range(0));
  int figures = 0;
  int64_t passes = 0;
  double digest = 0;
  for (auto _ : state) {
    state.PauseTiming();
    reset_troops_state();
    plat::srand(1);  // the run-time generator (route lengths) starts alike in every run
    auto world = make_battle(perSide, &figures);
    state.ResumeTiming();
    for (int p = 0; p < kPasses; ++p) world->step(kTicksPerPass);
    passes += kPasses;
    state.PauseTiming();
    digest = battle_digest();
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
  reset_troops_state();
  auto world = make_battle(perSide, &figures);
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

BENCHMARK(BM_Battle)->Arg(50)->Arg(100)->Arg(200)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_FigureSweep)->Arg(50)->Arg(100)->Arg(200)->Unit(benchmark::kMillisecond);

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
    std::sort(order_.begin(), order_.end());
    std::printf("\nMedians of the repetitions (%d ticks a pass):\n%-20s %8s %10s %14s %12s %10s\n", kTicksPerPass,
                "run", "figures", "us/pass", "us/pass/1000f", "battle s/s", "x sweep");
    for (const std::string& name : order_) {
      const double us = median(name);
      const std::string side = name.substr(name.find('/'));
      const double sweep = samples_.count("BM_FigureSweep" + side) ? median("BM_FigureSweep" + side) : 0;
      const double figures = figures_[name];
      const double battleSeconds = us > 0 ? (kTicksPerPass / 100.0) / (us / 1e6) : 0;
      std::printf("%-20s %8.0f %10.1f %14.1f %12.0f %10.1f\n", name.c_str(), figures, us,
                  figures > 0 ? us * 1000 / figures : 0, battleSeconds, sweep > 0 ? us / sweep : 0);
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
