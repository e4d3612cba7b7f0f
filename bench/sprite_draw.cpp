// Throughput of the sprite drawers against a plain palette-lookup copy of the same pixels.
// A 64 x 96 sprite of opaque literal runs, of opaque fill runs and of 50 % blend runs is drawn into a
// 1024 x 768 5-6-5 target, unclipped and cut at the left edge; the same drawers walked without the
// per-run checks show what the checks cost. The summary gives pixels per nanosecond and the ratio
// to the baseline (above 1: faster than the baseline). The other drawers of row A are measured on
// one typical sprite each, unclipped and with the checks on.
#include <benchmark/benchmark.h>

#include "support/bench_main.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "render/blit/default_sprite_drawer.h"
#include "render/blit/default_sprite_runs.h"
#include "render/blit/palette_sprite_drawer.h"
#include "render/blit/quarter_blend_sprite_drawer.h"
#include "render/blit/raster_quarter_blend_drawer.h"
#include "render/blit/raster_sprite_drawer.h"
#include "render/blit/sprite_draw_table.h"
#include "render/blit/sprite_walk.h"
#include "render/primitives/colour_tables.h"
#include "render/primitives/palette_banks.h"
#include "render/primitives/pixel_format.h"
#include "render/primitives/render_target.h"

namespace {

constexpr int kTargetWidth = 1024;
constexpr int kTargetHeight = 768;
constexpr int kSpriteWidth = 64;
constexpr int kSpriteHeight = 96;
constexpr int kBank = 4;
constexpr int kClipCut = 8;  // columns cut at the left in the clipped draws

std::vector<uint16_t>& target() {
  static std::vector<uint16_t> pixels(static_cast<size_t>(kTargetWidth) * kTargetHeight, 0x7bef);
  return pixels;
}

std::vector<uint8_t>& colour_bytes() {
  static std::vector<uint8_t> bytes = [] {
    std::vector<uint8_t> b(static_cast<size_t>(kSpriteWidth) * kSpriteHeight);
    std::mt19937 rng(3);
    for (uint8_t& v : b) v = static_cast<uint8_t>(rng() & 0xfe);
    return b;
  }();
  return bytes;
}

void put16(std::vector<uint8_t>& v, int value) {
  v.push_back(static_cast<uint8_t>(value & 0xff));
  v.push_back(static_cast<uint8_t>(value >> 8));
}

// One run per row: a literal run of the selector, or a fill run.
std::vector<uint8_t> make_sprite(bool literal, uint8_t selector) {
  std::vector<uint8_t> s;
  put16(s, kSpriteWidth);
  put16(s, kSpriteHeight);
  for (int i = 0; i < 4; ++i) s.push_back(0);
  s.push_back(kBank);
  for (int i = 0; i < 7; ++i) s.push_back(0);
  for (int y = 0; y < kSpriteHeight; ++y) {
    if (literal) {
      put16(s, 2 + kSpriteWidth);
      s.push_back(0x80 | kSpriteWidth);
      s.push_back(selector);
      for (int x = 0; x < kSpriteWidth; ++x) s.push_back(colour_bytes()[static_cast<size_t>(y * kSpriteWidth + x)]);
    } else {
      put16(s, 3);
      s.push_back(kSpriteWidth);
      s.push_back(0x42);
      s.push_back(selector);
    }
  }
  return s;
}

void set_up_display() {
  static bool done = false;
  if (done) return;
  done = true;
  set_colour_format_words(0xf800, 0x07e0, 0x001f);
  build_colour_level_tables(1);
  std::mt19937 rng(9);
  for (uint16_t& c : paletteBanks) c = static_cast<uint16_t>(rng());
  set_render_target(reinterpret_cast<uint8_t*>(target().data()), 2 * kTargetWidth, kTargetWidth, kTargetHeight);
}

// The baseline: look every pixel's colour byte up in its palette slice and store it.
void BM_Baseline(benchmark::State& state) {
  set_up_display();
  const uint8_t* slice = reinterpret_cast<const uint8_t*>(paletteBanks) + kBank * 8192 + 15 * 256;
  const uint8_t* src = colour_bytes().data();
  for (auto _ : state) {
    for (int y = 0; y < kSpriteHeight; ++y) {
      uint16_t* dst = target().data() + static_cast<size_t>(300 + y) * kTargetWidth + 400;
      const uint8_t* row = src + y * kSpriteWidth;
      for (int x = 0; x < kSpriteWidth; ++x) {
        uint16_t colour;
        std::memcpy(&colour, slice + row[x], 2);  // little-endian host
        dst[x] = colour;
      }
    }
    benchmark::ClobberMemory();
  }
  state.counters["pixels"] = kSpriteWidth * kSpriteHeight;
}

template <RunChecks Checks>
void draw_565(int32_t x, int32_t y, const RleSprite* sprite) {
  walk_sprite<DefaultSpriteRuns<true>, Checks>(x, y, sprite, 0);
}

// args: 0 literal / 1 fill; selector; 1 = cut at the left edge
template <RunChecks Checks>
void BM_Draw(benchmark::State& state) {
  set_up_display();
  const std::vector<uint8_t> bytes = make_sprite(state.range(0) == 0, static_cast<uint8_t>(state.range(1)));
  const RleSprite* sprite = as_sprite(bytes.data());
  const bool clipped = state.range(2) != 0;
  const int x = clipped ? -kClipCut : 400;
  for (auto _ : state) {
    draw_565<Checks>(x, 300, sprite);
    benchmark::ClobberMemory();
  }
  state.counters["pixels"] = (kSpriteWidth - (clipped ? kClipCut : 0)) * kSpriteHeight;
}

void draw_args(benchmark::internal::Benchmark* b) {
  b->ArgNames({"fill", "selector", "clipped"});
  for (int clipped : {0, 1}) {
    b->Args({0, 15, clipped});  // opaque literal runs
    b->Args({1, 15, clipped});  // opaque fill runs
    b->Args({0, 7, clipped});   // 50 % blend literal runs
    b->Args({1, 7, clipped});   // 50 % blend fill runs
  }
}

// One sprite per drawer of the other encoding types and of the raster half.
struct OtherDrawerCase {
  SpriteDrawer drawer;
  uint8_t typeByte;
  bool literal;
  uint8_t selector;
};
const OtherDrawerCase kOtherDrawers[] = {
    {draw_palette_sprite_565, 0x40, true, 7},                  // palette pixels keeping half the target
    {draw_quarter_blend_sprite_565, 0x85, true, 0x04},         // half-strength literal runs
    {draw_raster_sprite_565, 0x00, false, 5},                  // dotted fill runs
    {draw_raster_quarter_blend_sprite_565, 0x85, true, 0x04},  // dotted literal runs
};

// arg: index into kOtherDrawers
void BM_OtherDrawer(benchmark::State& state) {
  set_up_display();
  const OtherDrawerCase& c = kOtherDrawers[state.range(0)];
  std::vector<uint8_t> bytes = make_sprite(c.literal, c.selector);
  bytes[9] = c.typeByte;
  const RleSprite* sprite = as_sprite(bytes.data());
  for (auto _ : state) {
    c.drawer(400, 300, sprite, 0);
    benchmark::ClobberMemory();
  }
  state.counters["pixels"] = kSpriteWidth * kSpriteHeight;
}

void other_drawer_args(benchmark::internal::Benchmark* b) {
  b->ArgNames({"drawer"});  // 0 palette, 1 quarter blend, 2 raster, 3 raster quarter blend
  for (int i = 0; i < 4; ++i) b->Args({i});
}

BENCHMARK(BM_Baseline);
BENCHMARK(BM_OtherDrawer)->Apply(other_drawer_args);
BENCHMARK(BM_Draw<RunChecks::on>)->Apply(draw_args);
BENCHMARK(BM_Draw<RunChecks::off>)->Apply(draw_args);

// Prints the runs as the console does and keeps each run's nanoseconds per pixel for the summary.
class SummaryReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& r : runs) {
      if (r.run_type != Run::RT_Iteration || r.iterations == 0) continue;
      const auto it = r.counters.find("pixels");
      if (it == r.counters.end()) continue;
      const double nsPerDraw = r.GetAdjustedRealTime() * (r.time_unit == benchmark::kMicrosecond ? 1e3 : 1.0);
      const std::string name = r.run_name.function_name + r.run_name.args;
      if (samples_.find(name) == samples_.end()) order_.push_back(name);
      samples_[name].push_back(static_cast<double>(it->second.value) / nsPerDraw);
    }
  }
  void Finalize() override {
    ConsoleReporter::Finalize();
    if (samples_.find("BM_Baseline") == samples_.end()) return;
    const double base = median("BM_Baseline");
    std::sort(order_.begin(), order_.end());
    std::printf("\nMedians of the repetitions:\n%-60s %10s %10s\n", "draw", "px/ns", "x baseline");
    for (const std::string& name : order_) {
      std::printf("%-60s %10.3f %10.2f\n", name.c_str(), median(name), median(name) / base);
    }
  }

 private:
  double median(const std::string& name) { return gh2bench::median(samples_[name]); }
  std::vector<std::string> order_;
  std::map<std::string, std::vector<double>> samples_;
};

}  // namespace

int main(int argc, char** argv) {
  SummaryReporter reporter;
  return gh2bench::run_interleaved(argc, argv, 7, reporter);
}
