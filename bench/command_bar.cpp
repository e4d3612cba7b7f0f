// The command bar's frame when nothing changed and the pointer is away from the bar, as a ratio to
// one copy of the 1024 × 128 bottom panel in the same run. Target: below 0.1 (the kept panel is not
// copied again).
#include <benchmark/benchmark.h>

#include "support/bench_main.h"

#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "base/screen_mode.h"
#include "base/shared_flags.h"
#include "display/cdisplay.h"
#include "platform/ddraw/ddraw.h"
#include "platform/window/window_backend.h"
#include "render/primitives/pixel_format.h"
#include "render/primitives/render_target.h"
#include "ui/battle/command_bar.h"
#include "view/level_inputs.h"
#include "view/view_inputs.h"

namespace {

constexpr int kWidth = 1024, kHeight = 768, kPanelHeight = 128;

// Static, so the buffer outlives every benchmark call and the render target pointer set from it
// stays valid.
std::vector<uint16_t>& frame() {
  static std::vector<uint16_t> pixels(static_cast<size_t>(kWidth) * kHeight, 0x7bef);
  return pixels;
}

plat::dd::Surface* panel() {
  // The lambda runs on the first call only; later calls return the same surface. The window
  // backend and the 16-bit mode format are set before the surface is created.
  static plat::dd::Surface* surface = [] {
    plat::set_window_backend(plat::headless_window_backend());
    plat::dd::set_mode_pixel_format(plat::dd::Format::Rgb565);
    plat::dd::SurfaceDesc d;
    d.width = kWidth;
    d.height = kPanelHeight;
    plat::dd::Surface* s = nullptr;
    plat::dd::create_surface(d, &s);
    return s;
  }();
  return surface;
}

// Each benchmark calls this before its timed loop, so neither depends on the globals the other
// left behind. The colour masks match the panel's 5-6-5 format.
void set_up() {
  set_colour_format_words(0xF800, 0x07E0, 0x001F);
  set_render_target(reinterpret_cast<uint8_t*>(frame().data()), kWidth * 2, kWidth, kHeight);
  commandBarSurface = panel();
  screenWidth = kWidth;
  screenHeight = kHeight;
  runFlags = RF_COMMAND_BAR_BAND;
  gameMode = GM_BATTLE;
  // The panel starts at row 768 - 128 = 640, so a pointer at row 200 is well above it.
  mouseX = 500;
  mouseY = 200;
  leftButton = 0;
  leftButtonHeld = 0;
  activeTroop = -1;
  selectedTroop = -1;
  targetTroop = -1;
  commandBar.buttonCount = 0;
  uiFlags = UF_COMMAND_BAR_DRAW;
  commandBar.barRedraws = 2;
}

void BM_PanelCopy(benchmark::State& state) {
  set_up();
  // Byte offset of the panel's top left pixel in the frame: 640 rows * 2048 bytes = 1310720.
  uint8_t* dst = reinterpret_cast<uint8_t*>(frame().data()) + static_cast<size_t>(kHeight - kPanelHeight) * kWidth * 2;
  for (auto _ : state) {
    for (int r = 0; r < kPanelHeight; ++r) {
      // Copied row by row, since the surface's pitch may differ from the frame's 2048 bytes.
      std::memcpy(dst + static_cast<size_t>(r) * kWidth * 2, panel()->pixels() + r * panel()->pitch(), kWidth * 2);
    }
    benchmark::ClobberMemory();
  }
}

void BM_KeptBar(benchmark::State& state) {
  // The draw flag and redraw count are set here once, not in each iteration, so the loop itself
  // never requests a redraw.
  set_up();
  for (auto _ : state) {
    commandBar.Draw();
    benchmark::ClobberMemory();
  }
}

BENCHMARK(BM_PanelCopy);
BENCHMARK(BM_KeptBar);

// Prints the runs as the console does and the medians as multiples of the panel copy's time.
class SummaryReporter : public benchmark::ConsoleReporter {
 public:
  // Times come in each run's own unit. Both benchmarks keep the default, so their ratio holds;
  // giving only one another unit would skew it.
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& r : runs)
      if (r.run_type == Run::RT_Iteration && r.iterations != 0)
        samples_[r.run_name.function_name].push_back(r.GetAdjustedRealTime());
  }
  void Finalize() override {
    ConsoleReporter::Finalize();
    // With the copy filtered out there is nothing to divide by, so no table is printed.
    if (samples_.count("BM_PanelCopy") == 0) return;
    const double base = gh2bench::median(samples_["BM_PanelCopy"]);
    std::printf("\nMedians of the repetitions, in panel copies (target: kept bar < 0.1):\n");
    for (const char* name : {"BM_PanelCopy", "BM_KeptBar"})
      if (samples_.count(name)) std::printf("%-16s %8.3f\n", name, gh2bench::median(samples_[name]) / base);
  }

 private:
  std::map<std::string, std::vector<double>> samples_;
};

}  // namespace

int main(int argc, char** argv) {
  SummaryReporter reporter;
  return gh2bench::run_interleaved(argc, argv, 7, reporter);
}
