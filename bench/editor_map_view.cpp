// Cost of a full redraw of the editor's map view: a 1024 x 640 view at the centre of the large
// generated document of the largest size the level size dialog allows (500 x 500) with every layer
// on (objects in three layers, troops, effects, area tints on every area, transition overlays), and
// the view scrolled over the whole map by the arrow keys' steps, each step redrawn; against a plain
// copy of as many 16-bit pixels in the same run. The goal is a redraw of at most 16 plain copies, so
// that repainting on every mouse move and scroll step keeps up. The data set and the document are
// written into a temporary folder first.
#include <benchmark/benchmark.h>

#include "support/bench_main.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include <unistd.h>

#include "editor/dialog_level_size.h"
#include "editor/editor_config.h"
#include "editor/editor_data.h"
#include "editor/editor_document.h"
#include "editor/editor_frame_state.h"
#include "editor/editor_options.h"
#include "editor/map_file.h"
#include "editor/map_view_render.h"
#include "editor/scroll_map_view.h"
#include "editor/view_grid.h"
#include "testdata/editor_dataset.h"
#include "testdata/large_document.h"
#include "testdata/map_document.h"

namespace {

namespace fs = std::filesystem;

constexpr int32_t kViewWidth = 1024, kViewHeight = 640;

// The editor with the generated data set and the large document loaded, the view at its centre.
struct Scene {
  fs::path home;
  bool ready = false;

  Scene() {
    home = fs::temp_directory_path() / ("gh2_editor_map_view_" + std::to_string(::getpid()));
    fs::create_directories(home / "start");
    ::setenv("GH2_HOME", home.c_str(), 1);
    fs::current_path(home / "start");
    if (!testdata::write_editor_dataset((home / "start").string(), {})) return;
    read_editor_paths();
    if (load_editor_data([](const std::string&) {}) != 1) return;
    if (!testdata::write_map_document("large.map", testdata::MapForm::current,
                                      testdata::make_large_document(kMaxLevelSize, kMaxLevelSize, 1)))
      return;
    if (!load_map_file("large.map")) return;
    resize_view_buffer(kViewWidth, kViewHeight);
    viewScrollX = viewScrollY = kMaxLevelSize / 2;
    editorFrame.viewLayers = 0xFF;
    editorFrame.shownAreas = 0x1FFF;
    editorFrame.viewMouseX = kViewWidth / 2;
    editorFrame.viewMouseY = kViewHeight / 2;
    showTransitions = 1;
    mainAnimation = 1;
    ready = true;
  }
  ~Scene() {
    std::error_code ignored;
    fs::current_path(fs::temp_directory_path(), ignored);
    fs::remove_all(home, ignored);
  }
};

Scene& scene() {
  static Scene s;
  return s;
}

void BM_PlainCopy(benchmark::State& state) {
  static std::vector<uint16_t> from(kViewWidth * kViewHeight, 0x1234), to(kViewWidth * kViewHeight);
  for (auto _ : state) {
    std::memcpy(to.data(), from.data(), from.size() * 2);
    benchmark::ClobberMemory();
  }
}

void BM_FullRedraw(benchmark::State& state) {
  if (!scene().ready) {
    state.SkipWithError("the editor data set or the large document did not load");
    return;
  }
  for (auto _ : state) {
    ++editorFrame.animationTick;
    draw_map_view();
    benchmark::ClobberMemory();
  }
}

// The arrow keys walk the view's centre along the rows, one cell a step, back and forth down the
// whole map; every step is redrawn. Each repetition goes on where the last stopped.
void BM_ScrollRedraw(benchmark::State& state) {
  if (!scene().ready) {
    state.SkipWithError("the editor data set or the large document did not load");
    return;
  }
  static int32_t direction = kScrollRight;
  for (auto _ : state) {
    const int32_t column = viewScrollX;
    scroll_map_view(direction);
    if (viewScrollX == column) {  // at the edge: the next row, walked the other way
      if (viewScrollY + 1 == editorDoc.mapHeight) viewScrollY = -1;
      scroll_map_view(kScrollDown);
      direction = direction == kScrollRight ? kScrollLeft : kScrollRight;
    }
    ++editorFrame.animationTick;
    draw_map_view();
    benchmark::ClobberMemory();
  }
  viewScrollX = viewScrollY = kMaxLevelSize / 2;
}

BENCHMARK(BM_PlainCopy)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FullRedraw)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ScrollRedraw)->Unit(benchmark::kMicrosecond);

// Prints the runs as the console does and keeps each run's time for the summary.
class SummaryReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& r : runs) {
      if (r.run_type != Run::RT_Iteration || r.iterations == 0 || r.error_occurred) continue;
      samples_[r.run_name.function_name].push_back(r.GetAdjustedRealTime());
    }
  }
  void Finalize() override {
    ConsoleReporter::Finalize();
    if (samples_.count("BM_PlainCopy") == 0) return;
    const double base = gh2bench::median(samples_["BM_PlainCopy"]);
    std::printf("\nMedians of the repetitions:\n%-16s %10.1f us\n", "BM_PlainCopy", base);
    for (const char* name : {"BM_FullRedraw", "BM_ScrollRedraw"}) {
      if (samples_.count(name) == 0) continue;
      const double redraw = gh2bench::median(samples_[name]);
      std::printf("%-16s %10.1f us  %.2f x plain copy (goal: 16)\n", name, redraw, redraw / base);
    }
  }

 private:
  std::map<std::string, std::vector<double>> samples_;
};

}  // namespace

int main(int argc, char** argv) {
  ::setenv("GH2_HEADLESS", "1", 0);
  SummaryReporter reporter;
  return gh2bench::run_interleaved(argc, argv, 7, reporter);
}
