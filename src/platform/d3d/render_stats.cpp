/*
 * Gathers drawing figures from several threads into one record behind a mutex, which
 * take_render_stats hands out and clears. The environment switches are read on first use and then
 * kept. The adding functions do not test those switches themselves. Each thread's tile time is
 * kept apart, without the lock, so that its CPU time can be split into tiles and other work.
 */
#include "platform/d3d/render_stats.h"

#include <time.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <mutex>

namespace plat::d3d {
namespace {

std::mutex g_statsMutex;
RenderStats g_stats;
thread_local double t_tileSeconds = 0;  // this thread's tiles

}  // namespace

bool render_stats_enabled() {
  static const bool on = [] {
    const char* v = std::getenv("GH2_RENDER_STATS");
    // Unset, empty or starting with '0' counts as off; "whole" and "tiled" also switch the figures
    // on.
    return v && *v && *v != '0';
  }();
  return on;
}

namespace {
bool render_stats_are(const char* mode) {
  const char* v = std::getenv("GH2_RENDER_STATS");
  return v && std::strcmp(v, mode) == 0;
}
}  // namespace

bool render_stats_whole() {
  static const bool whole = render_stats_are("whole");
  return whole;
}

bool render_stats_tiled() {
  static const bool tiled = render_stats_are("tiled") || render_stats_are("tiled-alone");
  return tiled;
}

bool render_stats_tiled_alone() {
  static const bool alone = render_stats_are("tiled-alone");
  return alone;
}

RenderStats take_render_stats() {
  std::lock_guard lock(g_statsMutex);
  RenderStats out = std::move(g_stats);
  // The move only copies the plain counters, so they must be zeroed here or they would be handed
  // out twice.
  g_stats = RenderStats{};
  return out;
}

double thread_cpu_seconds() {
  timespec ts{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
  return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

// Neither term is ever reset, so only the difference of two readings on the same thread is
// meaningful.
double thread_work_seconds() { return thread_cpu_seconds() - t_tileSeconds; }

void note_tile_seconds(double seconds) { t_tileSeconds += seconds; }

void add_scene_stats(double seconds) {
  std::lock_guard lock(g_statsMutex);
  ++g_stats.scenes;
  g_stats.sceneSeconds += seconds;
}

void add_batch_stats(const BatchStats& b) {
  double total = 0, largest = 0, hands[kStatHands] = {};
  uint64_t drawn = 0;
  for (int32_t t = 0; t < b.tiles; ++t) {
    const double s = b.tileSeconds[t];
    if (s <= 0) continue;
    ++drawn;
    total += s;
    largest = std::max(largest, s);
    // Hands beyond the table wrap round: hand 64 is added to hand 0.
    hands[b.tileHand[t] % kStatHands] += s;
  }
  // The tiles' wall times, scaled to the CPU time all threads spent in them.
  const double scale = total > 0 ? b.cpuSeconds / total : 0;
  largest *= scale;
  for (double& h : hands) h *= scale;
  std::lock_guard lock(g_statsMutex);
  RenderStats& g = g_stats;
  ++g.batches;
  g.tiles += drawn;
  g.commands += b.commands;
  g.wholeBatches += b.whole;
  g.tileSeconds += b.cpuSeconds;
  g.largestTile = std::max(g.largestTile, largest);
  g.startSeconds += b.startSeconds;
  g.waitSeconds += b.waitSeconds;
  for (int h = 0; h < kStatHands; ++h) g.handSeconds[h] += hands[h];
  // With 8 s of CPU time and a dearest tile of 3 s, the bounds grow by 8, 4, 3, 3 and 3.
  for (int i = 0; i < kStatThreadCounts; ++i) g.boundSeconds[i] += std::max(b.cpuSeconds / kStatThreads[i], largest);
  // A grid of another shape drops the totals so far, as their indices would name other tiles.
  if (g.tilesX != b.tilesX || g.tileTotals.size() != static_cast<size_t>(b.tiles)) {
    g.tilesX = b.tilesX;
    g.tileTotals.assign(static_cast<size_t>(b.tiles), 0.0);
  }
  for (int32_t t = 0; t < b.tiles; ++t) g.tileTotals[static_cast<size_t>(t)] += b.tileSeconds[t] * scale;
}

void count_finish(bool area) {
  std::lock_guard lock(g_statsMutex);
  ++g_stats.finishes;
  g_stats.areaFinishes += area;
}

void count_submit() {
  std::lock_guard lock(g_statsMutex);
  ++g_stats.submits;
}

void count_stall() {
  std::lock_guard lock(g_statsMutex);
  ++g_stats.stalls;
}

}  // namespace plat::d3d
