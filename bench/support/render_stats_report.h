// The threaded device's figures (GH2_RENDER_STATS, platform/d3d/render_stats.h) as a benchmark's
// counters, each per frame: where the caller works alone, what the tiles cost, and the time the
// frame would take on idle cores (the caller's own work plus each batch's tiles shared out, no
// batch faster than its dearest tile), with the speed-up that gives over drawing every tile on one.
#pragma once

#include <algorithm>
#include <cstdio>
#include <numeric>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "platform/d3d/render_stats.h"

namespace gh2bench {

// Sets the counters for `frames` frames that took the caller `callerSeconds` of its CPU time, from
// the figures gathered since the last take; prints the dearest tiles under `name`.
inline void report_render_stats(benchmark::State& state, const char* name, double callerSeconds, int64_t frames) {
  using namespace plat::d3d;
  const RenderStats s = take_render_stats();
  if (!render_stats_enabled() || frames <= 0) return;
  const double n = static_cast<double>(frames), us = 1e6 / n;
  const double serial = callerSeconds - s.handSeconds[0];
  auto& c = state.counters;
  c["cpu_us"] = callerSeconds * us;
  c["serial_us"] = serial * us;
  c["tiles_us"] = s.tileSeconds * us;
  c["largest_tile_us"] = s.largestTile * 1e6;
  c["wait_us"] = s.waitSeconds * us;
  c["start_us"] = s.startSeconds * us;
  c["scene_us"] = s.sceneSeconds * us;
  c["scenes"] = static_cast<double>(s.scenes) / n;
  c["flushes"] = static_cast<double>(s.finishes) / n;
  c["area_flushes"] = static_cast<double>(s.areaFinishes) / n;
  c["submits"] = static_cast<double>(s.submits) / n;
  c["batches"] = static_cast<double>(s.batches) / n;
  c["tiles"] = static_cast<double>(s.tiles) / n;
  c["commands"] = static_cast<double>(s.commands) / n;
  c["whole_batches"] = static_cast<double>(s.wholeBatches) / n;
  c["stalls"] = static_cast<double>(s.stalls) / n;
  double handMax = 0, handSum = 0;
  int hands = 0;
  for (const double h : s.handSeconds)
    if (h > 0) {
      handMax = std::max(handMax, h);
      handSum += h;
      ++hands;
    }
  if (hands > 0) c["hand_imbalance"] = handMax / (handSum / hands);
  for (int i = 0; i < kStatThreadCounts; ++i) {
    const double t = serial + s.boundSeconds[i];
    const std::string p = std::to_string(kStatThreads[i]);
    c["idle" + p + "_us"] = t * us;
    c["idle" + p + "_speedup"] = t > 0 ? (serial + s.tileSeconds) / t : 0;
  }
  // The dearest tiles, per frame, with their place on the grid.
  std::vector<size_t> order(s.tileTotals.size());
  std::iota(order.begin(), order.end(), size_t{0});
  std::sort(order.begin(), order.end(), [&](size_t a, size_t b) { return s.tileTotals[a] > s.tileTotals[b]; });
  std::fprintf(stderr, "%s, dearest tiles (column,row us/frame share):", name);
  for (size_t k = 0; k < std::min<size_t>(order.size(), 8); ++k) {
    const size_t t = order[k];
    const double v = s.tileTotals[t];
    std::fprintf(stderr, "  %zu,%zu %.0f %.1f%%", t % static_cast<size_t>(s.tilesX), t / static_cast<size_t>(s.tilesX),
                 v * us, s.tileSeconds > 0 ? 100 * v / s.tileSeconds : 0);
  }
  std::fprintf(stderr, "\n");
}

}  // namespace gh2bench
