// Cost of a whole battle-view frame on the demo data set's 100 x 100 level "1_1.gh2" at 1024 x 768
// in 5-6-5, against a plain copy of a 1024 x 768 16-bit frame in the same run: both realms' armies
// (128 figures) on hex ground with objects, a selection, 40 live effect slots (bolts, particle
// clouds, models), rain and a night light map.
// Each frame is drawn on the software path (no Direct3D) and on the Direct3D path of the display's
// software device: a steady frame (nothing redrawn but the animated tiles), a frame scrolled by 8
// pixels (the cache shifted, one strip drawn) and, apart, a full redraw; the Direct3D frames with the
// device on 1, 2, 4 and all of the machine's threads (the argument "threads"). Times are taken by
// the wall clock, since the device's workers draw beside the caller; the summary gives each as a
// multiple of the plain copy's (the goal is 40 or less) and the Direct3D frames' speed-up over one
// thread. The steady frame and the full redraw are also taken beside a competing load of one busy
// thread a processor ("Loaded"), where no thread count should be slower than one thread.
// BM_LightningWalks times the random walks of ten long bolts alone.
#include <benchmark/benchmark.h>

#include "support/battle_frame_scene.h"
#include "support/bench_main.h"
#include "support/competing_load.h"
#include "support/render_stats_report.h"
#include "support/render_threads.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "gfx3d/lightning.h"

namespace {

using gh2bench::kX;
using gh2bench::kY;
using gh2bench::Scene;
using gh2bench::scene;

double now() { return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count(); }

void BM_PlainCopy(benchmark::State& state) {
  static std::vector<uint16_t> from(1024 * 768, 0x1234), to(1024 * 768);
  for (auto _ : state) {
    const double t0 = now();
    std::memcpy(to.data(), from.data(), from.size() * 2);
    benchmark::ClobberMemory();
    state.SetIterationTime(now() - t0);
  }
}

enum class Kind { steady, scrolled, full };

void frames(benchmark::State& state, bool direct3d, Kind kind) {
  Scene& s = scene();
  if (direct3d && !s.display.ok) {
    state.SkipWithError("no software device");
    return;
  }
  int32_t x = kX;
  double caller = 0;
  plat::d3d::take_render_stats();
  for (auto _ : state) {
    s.fill_slots();
    plat::srand(1);
    if (kind == Kind::scrolled) {
      x = x == kX ? kX + 8 : kX;
      groundDirty = GD_REDRAW;
    } else if (kind == Kind::full) {
      groundDirty = GD_REDRAW_ALL;
    }
    const double t0 = now(), c0 = gh2bench::thread_seconds();
    s.draw(direct3d, x, kY);
    benchmark::ClobberMemory();
    state.SetIterationTime(now() - t0);
    caller += gh2bench::thread_seconds() - c0;
  }
  if (direct3d) {
    const std::string name = "threads:" + std::to_string(state.range(0));
    gh2bench::report_render_stats(state, name.c_str(), caller, state.iterations());
  }
  s.draw(direct3d, kX, kY);
}

// The random walks of ten long bolts across the view, as the frame's bolts start them: the part of a
// frame's lightning that is not drawing.
void BM_LightningWalks(benchmark::State& state) {
  plat::srand(1);
  for (auto _ : state) {
    const double t0 = now();
    int32_t segments = 0;
    for (int i = 0; i < 10; ++i)
      segments += start_lightning(60 + i * 90, 40, 960 - i * 70, 720, 0, 15, static_cast<uint32_t>(i * 977));
    benchmark::DoNotOptimize(segments);
    state.SetIterationTime(now() - t0);
  }
}

void BM_SoftSteady(benchmark::State& state) { frames(state, false, Kind::steady); }
void BM_SoftScrolled(benchmark::State& state) { frames(state, false, Kind::scrolled); }
void BM_SoftFullRedraw(benchmark::State& state) { frames(state, false, Kind::full); }
void BM_D3DSteady(benchmark::State& state) {
  const gh2bench::RenderThreads threads(state);
  frames(state, true, Kind::steady);
}
void BM_D3DScrolled(benchmark::State& state) {
  const gh2bench::RenderThreads threads(state);
  frames(state, true, Kind::scrolled);
}
void BM_D3DFullRedraw(benchmark::State& state) {
  const gh2bench::RenderThreads threads(state);
  frames(state, true, Kind::full);
}
// The same beside a competing load of one busy thread a processor.
void BM_D3DSteadyLoaded(benchmark::State& state) {
  const gh2bench::CompetingLoad load;
  const gh2bench::RenderThreads threads(state);
  frames(state, true, Kind::steady);
}
void BM_D3DFullRedrawLoaded(benchmark::State& state) {
  const gh2bench::CompetingLoad load;
  const gh2bench::RenderThreads threads(state);
  frames(state, true, Kind::full);
}

const char* const kNames[] = {"BM_PlainCopy",           "BM_SoftSteady",    "BM_SoftScrolled",  "BM_SoftFullRedraw",
                              "BM_D3DSteady",           "BM_D3DScrolled",   "BM_D3DFullRedraw", "BM_D3DSteadyLoaded",
                              "BM_D3DFullRedrawLoaded", "BM_LightningWalks"};

BENCHMARK(BM_PlainCopy)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SoftSteady)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SoftScrolled)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SoftFullRedraw)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_D3DSteady)->Apply(gh2bench::thread_args)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_D3DScrolled)->Apply(gh2bench::thread_args)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_D3DFullRedraw)->Apply(gh2bench::thread_args)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_D3DSteadyLoaded)
    ->Apply(gh2bench::thread_args)
    ->MinTime(0.5)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_D3DFullRedrawLoaded)
    ->Apply(gh2bench::thread_args)
    ->MinTime(0.5)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LightningWalks)->UseManualTime()->Unit(benchmark::kMicrosecond);

// Prints the runs as the console does and keeps each run's time for the summary.
class SummaryReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& r : runs) {
      if (r.run_type != Run::RT_Iteration || r.iterations == 0 || r.error_occurred) continue;
      const std::string& args = r.run_name.args;
      samples_[r.run_name.function_name + (args.empty() ? "" : "/" + args)].push_back(r.GetAdjustedRealTime());
    }
  }
  void Finalize() override {
    ConsoleReporter::Finalize();
    if (samples_.count("BM_PlainCopy") == 0) return;
    const double base = median("BM_PlainCopy");
    std::printf("\nMedians of the repetitions (wall time; goal: 40 plain copies or less):\n%-30s %10s %12s %10s\n",
                "frame", "us", "x plain copy", "speed-up");
    for (const char* name : kNames)
      for (auto& [key, times] : samples_) {
        if (key != name && key.rfind(std::string(name) + "/", 0) != 0) continue;
        const double t = median(key);
        const std::string one = std::string(name) + "/threads:1";
        const double speedup = key != name && samples_.count(one) ? median(one) / t : 1;
        std::printf("%-30s %10.1f %12.2f %10.2f\n", key.c_str(), t, t / base, speedup);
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
