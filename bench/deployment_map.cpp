// The deployment map of a generated 200 x 200 battle (ground tiles, an object on every fifth cell,
// a deployment area of 30 x 12 cells with the sight from its border) rendered band by band with
// CDeploymentScreen::RenderMap, against drawing the same ground and object sprites once into one
// full-size 8400 x 6842 surface in the same run. The band rendering draws the ground of 8 rows and
// the objects of 38 rows for every band, so its cost is a multiple of the single drawing; the
// summary gives it as that multiple (target: at most 12). Times are this thread's CPU time.
#include <benchmark/benchmark.h>

#include <time.h>

#include "support/bench_main.h"
#include "support/soft_display.h"

#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "base/shared_flags.h"
#include "battle/control/gh2_schiri.h"
#include "battle/troops/map_tables.h"
#include "battlegen/battle_builder.h"
#include "battlegen/battle_units.h"
#include "display/work_surface.h"
#include "render/blit/sprite_draw_table.h"
#include "render/primitives/render_target.h"
#include "ui/battle/deployment_screen.h"

namespace {

constexpr int kSide = 200, kObjectEvery = 5;
constexpr int kCell = 42, kRow = 34, kRise = 42;
constexpr uint16_t kDeployArea = 1;

double thread_seconds() {
  timespec ts{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
  return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

struct Scene {
  gh2bench::SoftDisplay display{1024, 768};
  battlegen::GeneratedBattle battle{battlegen::BattleRecipe{.width = kSide, .height = kSide}};
  battlegen::BattleUnits units;
  CDeploymentScreen screen;

  Scene() {
    battle.fill_colour_banks();
    // Three object pictures of a ground tile's size; the first lies flat on the ground.
    units.add_obj_rows(3, 1, 0);
    for (int id = 0; id < 3; ++id) units.obj_row(id).frames[0].set(battle.tile_sprite(1 + id, 0));
    units.obj_row(0).kind = 3;
    for (int cell = 0; cell < kSide * kSide; cell += kObjectEvery)
      units.add_object(cell % kSide, cell / kSide, 0, cell % 3, 0, -10, -30);
    for (int row = 90; row < 102; ++row)
      for (int col = 40; col < 70; ++col) cellAreas[row * kSide + col].areaBits = kDeployArea;
    referee.GetData()->rules[0].deployAreaMask = kDeployArea;
    gameMode = GM_DEPLOYMENT;
    screen.mapWidthPx = kSide * 8 - 4;
    create_surface(screen.mapWidthPx, kSide * 7 - 3, plat::dd::DDSCAPS_OFFSCREENPLAIN | plat::dd::DDSCAPS_SYSTEMMEMORY,
                   DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT, &screen.mapSurface, nullptr);
  }
};

Scene& scene() {
  static Scene s;
  return s;
}

void draw_once(const RleSprite* s, int32_t x, int32_t y) {
  if (s != nullptr) sprite_drawer(SDT_ROW_DEFAULT, *s)(x, y, s, spriteParam);
}

// Every ground tile and every object drawn once into a surface of the whole map's size.
void BM_FullSizeDraw(benchmark::State& state) {
  Scene& s = scene();
  const int32_t width = kSide * kCell, height = kSide * kRow + kRise;
  static std::vector<uint16_t> pixels(static_cast<size_t>(width) * height);
  for (auto _ : state) {
    const double t0 = thread_seconds();
    const RenderTarget saved = renderTarget;
    set_render_target(reinterpret_cast<uint8_t*>(pixels.data()), width * 2, width, height);
    for (int row = 0; row < kSide; ++row)
      for (int col = 0; col < kSide; ++col) {
        const int32_t x = kCell * col - ((row & 1) ? kCell / 2 : 0), y = kRise + kRow * row;
        const RleSprite* ground = s.battle.tile_sprite(mapCells[row * kSide + col].graphic & 0x7fff, 0);
        if (ground != nullptr) draw_once(ground, x + sprite_hot_x(*ground), y - kRise + sprite_hot_y(*ground));
        for (int index = mapCells[row * kSide + col].firstObject; index > 0; index = mapObjects[index].next) {
          const MapObject& o = mapObjects[index];
          draw_once(obj_first_sprite(o.graphicId), x + static_cast<int8_t>(o.params[1]),
                    y + static_cast<int8_t>(o.params[2]));
        }
      }
    renderTarget = saved;
    benchmark::ClobberMemory();
    state.SetIterationTime(thread_seconds() - t0);
  }
}

void BM_RenderMap(benchmark::State& state) {
  Scene& s = scene();
  for (auto _ : state) {
    s.screen.mapHeightPx = kSide * 7 - 3;
    const double t0 = thread_seconds();
    s.screen.RenderMap();
    benchmark::ClobberMemory();
    state.SetIterationTime(thread_seconds() - t0);
  }
}

BENCHMARK(BM_FullSizeDraw)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RenderMap)->UseManualTime()->Unit(benchmark::kMillisecond);

// Prints the runs as the console does and the medians as multiples of the full-size drawing.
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
    if (samples_.count("BM_FullSizeDraw") == 0) return;
    const double base = gh2bench::median(samples_["BM_FullSizeDraw"]);
    std::printf("\nMedians of the repetitions, in full-size drawings (target: RenderMap <= 12):\n");
    for (const char* name : {"BM_FullSizeDraw", "BM_RenderMap"})
      if (samples_.count(name)) std::printf("%-16s %8.3f\n", name, gh2bench::median(samples_[name]) / base);
  }

 private:
  std::map<std::string, std::vector<double>> samples_;
};

}  // namespace

int main(int argc, char** argv) {
  SummaryReporter reporter;
  return gh2bench::run_interleaved(argc, argv, 5, reporter);
}
