// Cost of the path searches on a 200 x 200 map with rocky outcrops and woods, against a plain
// breadth-first flood of the same map between the same cells (the passable cells of the figure
// terrain row, a queue and a visited map). The block-troop search (seven figures, footprint and
// troop terrain row) and the figure search each plan the same three routes across the map. The
// summary gives microseconds per search and the ratio to the flood (above 1: slower than the flood).
#include <benchmark/benchmark.h>

#include "support/bench_main.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "battle/troops/hex_geometry.h"
#include "battle/troops/map_tables.h"
#include "battle/troops/path_search.h"
#include "battle/troops/path_work_maps.h"
#include "battle/troops/terrain_costs.h"
#include "battle/troops/troop_tables.h"

namespace {

constexpr int kSize = 200;
struct Route {
  int fromCol, fromRow, toCol, toRow;
};
constexpr Route kRoutes[] = {{10, 10, 190, 190}, {190, 20, 15, 180}, {5, 100, 195, 100}};

struct World {
  std::vector<MapCell> cells;
  std::vector<CellArea> areas;
  std::vector<uint16_t> distance;
  std::vector<uint8_t> backDirs, visits;
  int blockTroop = 1, formationTroop = 2;

  World() : cells(kSize * kSize), areas(kSize * kSize), distance(kSize * kSize), backDirs(kSize * kSize) {
    visits.assign(2 * kSize * kSize, 0);
    // Rocky outcrops and woods as round patches of 1..4 cells' radius, stony ground between.
    std::mt19937 rng(7);
    for (MapCell& c : cells) c.terrain = static_cast<int8_t>(rng() % 8 == 0 ? 8 : 0);
    for (int patch = 0; patch < 420; ++patch) {
      const int kind = patch % 3 == 0 ? 6 : 17;
      const int col = static_cast<int>(rng() % kSize), row = static_cast<int>(rng() % kSize);
      const int radius = 1 + static_cast<int>(rng() % 4);
      for (int dy = -radius; dy <= radius; ++dy)
        for (int dx = -radius; dx <= radius; ++dx)
          if (dx * dx + dy * dy <= radius * radius && col + dx >= 0 && col + dx < kSize && row + dy >= 0 &&
              row + dy < kSize)
            cells[static_cast<size_t>((row + dy) * kSize + col + dx)].terrain = static_cast<int8_t>(kind);
    }
    // Keep the route ends and the block's footprint around them clear.
    for (const Route& r : kRoutes)
      for (int dy = -2; dy <= 2; ++dy)
        for (int dx = -2; dx <= 2; ++dx) {
          cells[static_cast<size_t>((r.fromRow + dy) * kSize + r.fromCol + dx)].terrain = 0;
          cells[static_cast<size_t>((r.toRow + dy) * kSize + r.toCol + dx)].terrain = 0;
        }
    mapCells = cells.data();
    cellAreas = areas.data();
    mapWidth = mapHeight = kSize;
    mapCellCount = kSize * kSize;
    fill_hex_neighbour_delta(kSize);
    pathDistanceMap = distance.data();
    pathBackDirs = backDirs.data();
    pathVisitMap = visits.data();
    workMapCells = mapCellCount;
    levelHeap = plat::heap_create();
    make_troop(blockTroop, 7, 10, true);
    make_troop(formationTroop, 2, 20, false);
  }

  static void make_troop(int slot, int count, int first, bool block) {
    alloc_troop(slot);
    Troop* t = troops[slot];
    t->figureCount = t->fullStrength = static_cast<uint8_t>(count);
    t->moveFlags = block ? 1 : 0;
    t->targetTroop = -1;
    for (int i = 0; i < count; ++i) {
      alloc_figure(first + i, 0);
      figures[first + i]->troop = static_cast<int16_t>(slot);
      t->figureList[i] = static_cast<uint16_t>(first + i);
    }
  }

  // The baseline: a breadth-first flood over the cells a figure may enter, until the target is
  // taken from the queue. The number of cells taken.
  int flood(const Route& r, std::vector<int>& queue, std::vector<uint8_t>& seen) const {
    std::fill(seen.begin(), seen.end(), 0);
    const int target = r.toRow * kSize + r.toCol;
    size_t head = 0, tail = 0;
    queue[tail++] = r.fromRow * kSize + r.fromCol;
    seen[queue[0]] = 1;
    while (head < tail) {
      const int cell = queue[head++];
      if (cell == target) break;
      const int col = cell % kSize, row = cell / kSize;
      for (int k = 0; k < 6; ++k) {
        const int c = col + hexNeighbours[row & 1][k].dx, rr = row + hexNeighbours[row & 1][k].dy;
        if (c < 0 || c >= kSize || rr < 0 || rr >= kSize) continue;
        const int n = rr * kSize + c;
        if (seen[n] || terrainCost[0][cells[static_cast<size_t>(n)].terrain] > kFigureCostLimit) continue;
        seen[n] = 1;
        queue[tail++] = n;
      }
    }
    return static_cast<int>(head);
  }
};

World& world() {
  static World w;
  return w;
}

void BM_Flood(benchmark::State& state) {
  World& w = world();
  std::vector<int> queue(kSize * kSize);
  std::vector<uint8_t> seen(kSize * kSize);
  const Route& r = kRoutes[state.range(0)];
  for (auto _ : state) benchmark::DoNotOptimize(w.flood(r, queue, seen));
}

void BM_TroopSearch(benchmark::State& state) {
  World& w = world();
  const Route& r = kRoutes[state.range(0)];
  int result = 0;
  for (auto _ : state) {
    result = find_troop_path(r.fromCol, r.fromRow, r.toCol, r.toRow, w.blockTroop, PATH_IGNORE_TARGET);
    benchmark::DoNotOptimize(result);
  }
  if (result != 1) state.SkipWithError("no route");
}

void BM_FigureSearch(benchmark::State& state) {
  World& w = world();
  const Route& r = kRoutes[state.range(0)];
  int result = 0;
  for (auto _ : state) {
    result = find_figure_path(r.fromCol, r.fromRow, r.toCol, r.toRow, w.formationTroop, 1, PATH_IGNORE_TARGET);
    benchmark::DoNotOptimize(result);
  }
  if (result != 1) state.SkipWithError("no route");
}

BENCHMARK(BM_Flood)->DenseRange(0, 2)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TroopSearch)->DenseRange(0, 2)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FigureSearch)->DenseRange(0, 2)->Unit(benchmark::kMicrosecond);

// Prints the runs as the console does, then the median microseconds per search and the ratio to
// the flood of the same route.
class SummaryReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& r : runs) {
      if (r.run_type != Run::RT_Iteration || r.iterations == 0 || r.error_occurred) continue;
      const double us = r.GetAdjustedRealTime() / (r.time_unit == benchmark::kMicrosecond ? 1.0 : 1e3);
      const std::string name = r.run_name.function_name + "/" + r.run_name.args;
      if (samples_.find(name) == samples_.end()) order_.push_back(name);
      samples_[name].push_back(us);
    }
  }
  void Finalize() override {
    ConsoleReporter::Finalize();
    std::sort(order_.begin(), order_.end());
    std::printf("\nMedians of the repetitions:\n%-24s %12s %12s\n", "search", "us/search", "x flood");
    for (const std::string& name : order_) {
      const std::string route = name.substr(name.find('/'));
      const double flood = samples_.count("BM_Flood" + route) ? median("BM_Flood" + route) : 0;
      std::printf("%-24s %12.1f %12.2f\n", name.c_str(), median(name), flood > 0 ? median(name) / flood : 0.0);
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
  return gh2bench::run_interleaved(argc, argv, 5, reporter);
}
