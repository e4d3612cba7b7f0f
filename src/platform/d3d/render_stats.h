// Figures of the threaded device's drawing, gathered only while GH2_RENDER_STATS is set (read once
// at start; without it each batch and tile costs one test of a flag). They tell where a frame on
// several threads loses its speed-up: work the caller does alone, a few dear tiles, or waiting.
// Times of drawing are each thread's own CPU time, so that a busy machine does not count.
#pragma once

#include <cstdint>
#include <vector>

namespace plat::d3d {

// The thread counts the least drawing time is given for.
constexpr int kStatThreads[] = {1, 2, 4, 8, 16};
constexpr int kStatThreadCounts = 5;
constexpr int kStatHands = 64;

struct RenderStats {
  uint64_t finishes = 0;                // calls that had recorded draws drawn or waited for them (flushes)
  uint64_t areaFinishes = 0;            // of them, those that waited for a rectangle only
  uint64_t submits = 0;                 // batches handed to the workers mid-scene, without a flush
  uint64_t batches = 0;                 // batches drawn
  uint64_t tiles = 0;                   // tiles drawn, summed over the batches
  uint64_t commands = 0;                // primitives and clears recorded
  uint64_t wholeBatches = 0;            // batches the caller drew whole, without a hand-over
  uint64_t stalls = 0;                  // long waits for a tile a worker had claimed (helpers halved)
  double tileSeconds = 0;               // drawing tiles, all threads
  double largestTile = 0;               // the dearest tile of any batch
  double startSeconds = 0;              // the caller's ordering and sharing out of a batch's tiles
  double waitSeconds = 0;               // wall time the caller waited for tiles that other threads drew
  uint64_t scenes = 0;                  // scenes recorded
  double sceneSeconds = 0;              // the caller's work from the start of each scene to its end, tiles left out
  double handSeconds[kStatHands] = {};  // each hand's tile time (0: the caller)
  // The least time the batches' drawing takes on kStatThreads[i] threads: the sum over the batches
  // of max(W / p, L), W a batch's tile time and L its dearest tile.
  double boundSeconds[kStatThreadCounts] = {};
  // Each tile's time summed over the batches, row by row of a grid tilesX wide (the last target's).
  std::vector<double> tileTotals;
  int32_t tilesX = 0;
};

// Whether GH2_RENDER_STATS is set.
bool render_stats_enabled();
// Whether it is set to "whole": each batch is then drawn whole by the caller, each primitive as on
// one thread, so that its tile time is the drawing of the same frame without tiles.
bool render_stats_whole();
// Whether it is set to "tiled" or "tiled-alone": each batch that would be shared out is, to all the
// helpers however busy the machine ("tiled") or to none, its tiles all drawn by the caller
// ("tiled-alone"), and no draw goes straight to the caller; so that a frame's tile times are its
// tiles' whatever the load. "whole" and "tiled" side by side give what the tiles add; "tiled-alone"
// leaves out what other cores' caches and a busy machine add.
bool render_stats_tiled();
bool render_stats_tiled_alone();
// The figures gathered since the last call; gathering starts anew.
RenderStats take_render_stats();

// The thread's CPU time in seconds.
double thread_cpu_seconds();
// The thread's CPU time less the time it spent drawing tiles while figures are gathered.
double thread_work_seconds();

// Gathering (tile_queue.cpp): one batch's tiles, each with its time and hand, and the caller's time.
struct BatchStats {
  const float* tileSeconds;  // wall time of each tile of the grid; zero where it drew nothing
  const uint8_t* tileHand;
  int32_t tiles, tilesX;
  uint64_t commands;
  double cpuSeconds;  // all threads' CPU time in the tiles
  double startSeconds, waitSeconds;
  bool whole;  // drawn whole by the caller (its time is the first tile's with commands)
};
void add_batch_stats(const BatchStats& b);
void count_finish(bool area);
void count_submit();
void count_stall();
void note_tile_seconds(double seconds);  // by the thread that drew the tile
void add_scene_stats(double seconds);

}  // namespace plat::d3d
