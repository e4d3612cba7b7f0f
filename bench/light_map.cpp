// The light map's software overlay over a 1024 × 768 5-6-5 frame and 200 splats of a 64 × 64
// bitmap at full size, each as a ratio to a plain copy of the frame (1024 × 768 16-bit pixels) in
// the same run. The map mixes all five brightness steps. Target: the overlay at most 2 copies.
#include <benchmark/benchmark.h>

#include "support/bench_main.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "gfx3d/light_map.h"
#include "gfx3d/light_overlay.h"
#include "render/primitives/pixel_format.h"
#include "render/primitives/render_target.h"

namespace {

constexpr int kWidth = 1024, kHeight = 768, kSplats = 200;

std::vector<uint16_t>& frame() {
  static std::vector<uint16_t> pixels(static_cast<size_t>(kWidth) * kHeight, 0xBDF7);
  return pixels;
}
std::vector<uint16_t>& copy() {
  static std::vector<uint16_t> pixels(static_cast<size_t>(kWidth) * kHeight);
  return pixels;
}
std::vector<uint8_t>& glow() {
  static std::vector<uint8_t> bytes = [] {
    std::vector<uint8_t> b(64 * 64);
    for (int y = 0; y < 64; ++y)
      for (int x = 0; x < 64; ++x)
        b[y * 64 + x] = static_cast<uint8_t>(std::max(0.0, 255 - 8 * std::hypot(x - 31.5, y - 31.5)));
    return b;
  }();
  return bytes;
}

void set_up() {
  set_colour_format_words(0xF800, 0x07E0, 0x001F);
  set_render_target(reinterpret_cast<uint8_t*>(frame().data()), kWidth * 2, kWidth, kHeight);
  for (int i = 0; i < kLightMapBytes; ++i) lightBuffer[i] = static_cast<uint8_t>((i * 37) & 0xFF);
  lightMap = lightBuffer;
}

void BM_FrameCopy(benchmark::State& state) {
  set_up();
  for (auto _ : state) {
    std::memcpy(copy().data(), frame().data(), frame().size() * 2);
    benchmark::ClobberMemory();
  }
}

void BM_Overlay(benchmark::State& state) {
  set_up();
  for (auto _ : state) {
    darken_by_light_map(lightMap);
    benchmark::ClobberMemory();
  }
}

void BM_Splats(benchmark::State& state) {
  set_up();
  const uint8_t* bitmap = glow().data();
  for (auto _ : state) {
    for (int i = 0; i < kSplats; ++i) add_light_bitmap(64, 64, bitmap, 256, (i * 97) % kWidth, (i * 53) % kHeight);
    benchmark::ClobberMemory();
  }
}

BENCHMARK(BM_FrameCopy);
BENCHMARK(BM_Overlay);
BENCHMARK(BM_Splats);

// Prints the runs as the console does and the medians as multiples of the frame copy's time.
class SummaryReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& r : runs)
      if (r.run_type == Run::RT_Iteration && r.iterations != 0)
        samples_[r.run_name.function_name].push_back(r.GetAdjustedRealTime());
  }
  void Finalize() override {
    ConsoleReporter::Finalize();
    if (samples_.count("BM_FrameCopy") == 0) return;
    const double base = gh2bench::median(samples_["BM_FrameCopy"]);
    std::printf("\nMedians of the repetitions, in frame copies (target: overlay <= 2):\n");
    for (const char* name : {"BM_FrameCopy", "BM_Overlay", "BM_Splats"})
      if (samples_.count(name)) std::printf("%-16s %8.2f\n", name, gh2bench::median(samples_[name]) / base);
  }

 private:
  std::map<std::string, std::vector<double>> samples_;
};

}  // namespace

int main(int argc, char** argv) {
  SummaryReporter reporter;
  return gh2bench::run_interleaved(argc, argv, 7, reporter);
}
