// Throughput of the software triangle filler against a plain blend of the same pixels. A 64 × 64
// quad (two triangles) with a ring texture of levels 0..9 is drawn into a 1024 × 768 5-6-5 target;
// the baseline blends each pixel of a 64 × 64 square by its texel's level through the same tables,
// walking the texture directly. The summary gives pixels per nanosecond and the ratio to the
// baseline (above 1: faster than the baseline).
#include <benchmark/benchmark.h>

#include "support/bench_main.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "base/screen_mode.h"
#include "gfx3d/filler_texture.h"
#include "gfx3d/shade_colour.h"
#include "gfx3d/triangle_filler.h"
#include "render/primitives/colour_tables.h"
#include "render/primitives/pixel_format.h"
#include "render/primitives/render_target.h"

namespace {

constexpr int kWidth = 1024, kHeight = 768, kQuad = 64;
constexpr uint16_t kColour = 0xFFE0;

std::vector<uint16_t>& target() {
  static std::vector<uint16_t> pixels(static_cast<size_t>(kWidth) * kHeight, 0x7BEF);
  return pixels;
}

std::vector<int8_t>& ring() {
  static std::vector<int8_t> texels = [] {
    std::vector<int8_t> t(kQuad * kQuad);
    for (int v = 0; v < kQuad; ++v)
      for (int u = 0; u < kQuad; ++u) {
        const int r = static_cast<int>(std::hypot(u - 31.5, v - 31.5));
        t[v * kQuad + u] = static_cast<int8_t>(std::max(0, 9 - std::abs(r - 20)));
      }
    return t;
  }();
  return texels;
}

void set_up() {
  set_colour_format_words(0xF800, 0x07E0, 0x001F);
  build_fade_tables();
  screenWidth = kWidth;
  screenHeight = kHeight;
  set_render_target(reinterpret_cast<uint8_t*>(target().data()), kWidth * 2, kWidth, kHeight);
  fillerTexture = ring().data();
  fillerTextureWidth = kQuad;
}

void BM_Baseline(benchmark::State& state) {
  set_up();
  const std::vector<int8_t>& tex = ring();
  for (auto _ : state) {
    for (int y = 0; y < kQuad; ++y) {
      uint16_t* row = render_pixel(400, 300 + y);
      for (int x = 0; x < kQuad; ++x) {
        const int level = tex[y * kQuad + x];
        if (level > 0) row[x] = static_cast<uint16_t>(level_colour(row[x], 16 - level) + level_colour(kColour, level));
      }
    }
    benchmark::ClobberMemory();
  }
  state.counters["pixels"] = kQuad * kQuad;
}

void BM_Filler(benchmark::State& state) {
  set_up();
  const int32_t xs[2][3] = {{0, 63, 0}, {63, 63, 0}};
  const int32_t ys[2][3] = {{0, 0, 63}, {0, 63, 63}};
  const int32_t uv[2][3][2] = {{{0, 0}, {63, 0}, {0, 63}}, {{63, 0}, {63, 63}, {0, 63}}};
  for (auto _ : state) {
    for (int t = 0; t < 2; ++t) {
      std::copy(&uv[t][0][0], &uv[t][0][0] + 6, &fillerCornerUV[0][0]);
      fill_textured_triangle(400, 300, 0, kColour, xs[t], ys[t]);
    }
    benchmark::ClobberMemory();
  }
  state.counters["pixels"] = kQuad * kQuad;
}

BENCHMARK(BM_Baseline);
BENCHMARK(BM_Filler);

// Prints the runs as the console does and keeps each run's pixels per nanosecond for the summary.
class SummaryReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& r : runs) {
      if (r.run_type != Run::RT_Iteration || r.iterations == 0) continue;
      const auto it = r.counters.find("pixels");
      if (it == r.counters.end()) continue;
      const double nsPerDraw = r.GetAdjustedRealTime() * (r.time_unit == benchmark::kMicrosecond ? 1e3 : 1.0);
      samples_[r.run_name.function_name].push_back(static_cast<double>(it->second.value) / nsPerDraw);
    }
  }
  void Finalize() override {
    ConsoleReporter::Finalize();
    if (samples_.count("BM_Baseline") == 0 || samples_.count("BM_Filler") == 0) return;
    const double base = median("BM_Baseline"), filler = median("BM_Filler");
    std::printf("\nMedians of the repetitions:\n%-20s %10s %10s\n", "draw", "px/ns", "x baseline");
    std::printf("%-20s %10.3f %10.2f\n", "BM_Baseline", base, 1.0);
    std::printf("%-20s %10.3f %10.2f\n", "BM_Filler", filler, filler / base);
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
