// The command queue of a threaded software device. Draw calls are recorded instead of drawn: the
// pass each needs (its state, target and the texels it reads) and its screen-space vertices after
// transform, near-plane clipping and culling, binned to tiles of the target (128 × 32 pixels). When
// the device or a surface asks, the recorded batch is drawn on the render workers (render_pool.h):
// each tile by one thread, with its primitives in the order they came, the depth buffer tiled the
// same way (raster_tile.h says how a primitive is drawn a tile at a time). The queue holds two
// batches: one drawn while the caller records the next, which goes to the workers once the one
// before it is drawn (batches are drawn one after the other, so each pixel sees the draws in the
// order they came). A caller that waits for an area waits only for the tiles the area touches; the
// others go on being drawn while the queue records the next batch.
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>

#include "platform/d3d/raster.h"
#include "platform/d3d/raster_tile.h"

namespace plat::d3d {

class Texture;

// How many workers a queue's batches ask for. The caller draws tiles while it waits, so a worker
// that does not come costs nothing; but one that the system stops inside a tile it claimed makes
// the caller wait for it. A long wait for claimed tiles (a busy machine) halves the helpers of the
// batches after it, down to none (the caller draws alone); a run of batches without one asks for
// one more again. Each stall doubles the run (up to kMostCalm), and each rise that held through a
// run halves it again (down to kLeastCalm).
class HelperGauge {
 public:
  static constexpr double kStallSeconds = 250e-6;
  static constexpr int kLeastCalm = 8, kMostCalm = 1024;

  explicit HelperGauge(int most) : most_(most), helpers_(most) {}
  int helpers() const { return helpers_; }
  // After a batch: the wall time the caller waited for tiles other threads had claimed.
  // Returns true when it was a stall.
  bool note_wait(double seconds);

 private:
  const int most_;
  int helpers_;
  int calm_ = 0, calmNeeded_ = kLeastCalm;
  bool held_ = true;  // no stall since the last rise
};

class TileQueue {
 public:
  // The tiles: wide, so that a primitive's rows are cut into few pieces (each piece a row costs the
  // shader a row's start, and a full-screen quad's rows cost twice as much cut every 64 pixels),
  // yet no more of them than square tiles of as many pixels, for the threads to share.
  static constexpr int kTileWidth = 128, kTileHeight = 32;
  // A batch that costs less than this (in pixels, 64 a primitive a tile) is drawn by the caller at
  // once: waking a worker and sharing the tiles out would cost more than the drawing (a quad or a
  // few glyphs).
  static constexpr uint64_t kShareFrom = 2 * kTileWidth * kTileHeight;
  // A batch recorded beside one being drawn goes to the workers at the next draw call once it costs
  // this much and the batch before it is drawn: they draw it while the caller records the rest of
  // the scene. Smaller batches would add more than they overlap (a primitive cut by every batch's
  // tiles, each batch's start).
  static constexpr uint64_t kSubmitFrom = 16 * kShareFrom;

  // Draws on `threads` threads, the caller included; batches that cost less than `shareFrom` are
  // drawn whole by the caller.
  explicit TileQueue(int threads, int tileWidth = kTileWidth, int tileHeight = kTileHeight,
                     uint64_t shareFrom = kShareFrom, uint64_t submitFrom = kSubmitFrom);
  ~TileQueue();  // finishes everything
  TileQueue(const TileQueue&) = delete;
  TileQueue& operator=(const TileQueue&) = delete;

  // Recording takes the queue's lock, held by the caller for a draw call.
  std::recursive_mutex& mutex() { return mutex_; }

  // The pass of the primitives to come, on a target of width × height pixels. `serial` names the
  // pass: the same number again records nothing new. `reads`: the texture whose texels it reads.
  void set_pass(const RasterPass& pass, uint64_t serial, int32_t width, int32_t height, const Texture* reads);
  // Primitives as draw_triangle, draw_quad and draw_line take them, with the pass set last.
  void triangle(const RVertex& v0, const RVertex& v1, const RVertex& v2, int cull);
  void quad(const RVertex& v0, const RVertex& v1, const RVertex& v2, const RVertex& v3, int cull);
  void line(const RVertex& v0, const RVertex& v1);
  // Fills a rectangle of the target `t` (width × height) with a pixel, and its depths with a depth,
  // each where given.
  void clear(const RasterTarget& t, int32_t width, int32_t height, const TileRect& r, const uint16_t* pixel,
             const uint16_t* depth);

  // Hands what is recorded to the workers and returns without waiting for it; a batch still being
  // drawn is finished first (the caller drawing its tiles that nobody has claimed).
  void submit();
  // Has everything recorded drawn, and returns once the tiles that touch `area` (null: all of them)
  // are; the others may still be drawn.
  void finish(const TileRect* area = nullptr);
  // Before the texture's texels change: finishes the batch being drawn when it reads them, and
  // everything when the batch being recorded does.
  void finish_reading(const Texture* t);
  // Whether the caller would draw the next batch alone (no helpers on a busy machine) and nothing is
  // recorded or being drawn: the device may then draw in the caller at once, as on one thread.
  bool alone() const;

 private:
  struct Batch;
  void bind(const RasterTarget& t, int32_t width, int32_t height);
  void add(uint8_t kind, int8_t cull, uint32_t first, const TileRect& box);
  void add_triangle(const RVertex& v0, const RVertex& v1, const RVertex& v2, int cull);
  void start(Batch& b);
  void complete(Batch& b);
  // Draws the batch in the caller, each primitive whole (CPU time cpu0 when the batch began).
  void draw_here(Batch& b, double cpu0);
  void note_wait(double seconds);

  const int threads_;
  const int tileW_, tileH_;
  std::recursive_mutex mutex_;
  // The target's memory and the tile grid over it.
  RasterTarget memory_;
  int32_t width_ = 0, height_ = 0, tilesX_ = 0, tilesY_ = 0;
  uint64_t serial_ = 0;
  bool passSet_ = false;
  const uint64_t shareFrom_, submitFrom_;
  HelperGauge helpers_;
  std::unique_ptr<Batch> batches_[2];
  Batch* rec_;  // being recorded
  Batch* run_;  // being drawn, or drawn
};

}  // namespace plat::d3d
