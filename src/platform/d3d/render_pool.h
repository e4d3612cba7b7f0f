// The render workers that every threaded software device shares, and the number of threads a
// device draws on (GH2_RENDER_THREADS; the default is the processor count; 1 draws in the caller).
// A device hands the pool a job of tiles; idle workers join it, each taking one tile nobody has
// claimed after the other, while the caller draws tiles itself until the ones it waits for are done.
#pragma once

namespace plat::d3d {

// Work the workers may share: tiles claimed one at a time by the job's hands, the caller (hand 0)
// and the workers that join it (hands 1 up to the helpers it asked for, each worker always the
// same one), so that a tile goes to the same thread from one job to the next where it can.
class TileJob {
 public:
  virtual ~TileJob() = default;
  // Claims and draws one tile nobody has claimed yet; false when none is left.
  virtual bool draw_next(int hand) = 0;
};

// The threads a device created now draws on, the caller included: the value that
// set_render_threads gave, else GH2_RENDER_THREADS, else the processor count.
int render_threads();
// Sets the thread count of devices created later (tests and benchmarks); 0 returns to the setting.
void set_render_threads(int threads);

// Lets up to `helpers` workers join the job until it has no unclaimed tile left. A job started
// before must have been retired.
void pool_start(TileJob* job, int helpers);
// No worker joins the job any more; returns at once. A worker already inside may still call
// draw_next, which then finds nothing left: the caller need not wait for a worker that the system
// stopped after its last tile (or before its first), only retire the job before it is changed.
void pool_close(TileJob* job);
// Takes the job back: returns once no worker is inside it any more.
void pool_retire(TileJob* job);

}  // namespace plat::d3d
