#include "platform/d3d/render_pool.h"

#include <atomic>
#include <chrono>
#include <future>

#include <gtest/gtest.h>

namespace plat::d3d {
namespace {

// One tile, and a worker that the system stops inside the job (held until released), as a busy
// machine does to a worker between its tiles.
struct HeldWorkerJob final : TileJob {
  std::atomic<int> tiles{1};
  std::atomic<bool> workerInside{false}, release{false};
  std::atomic<int> calls{0}, returned{0};

  bool draw_next(int hand) override {
    ++calls;
    if (hand > 0 && !release.load()) {
      workerInside = true;
      workerInside.notify_all();
      release.wait(false);
    }
    const bool drew = tiles.fetch_sub(1) > 0;
    ++returned;
    return drew;
  }
};

TEST(RenderPool, ClosingAJobDoesNotWaitForAWorkerInsideItRetiringDoes) {
  HeldWorkerJob job;
  pool_start(&job, 1);
  job.workerInside.wait(false);
  while (job.draw_next(0)) {
  }
  EXPECT_EQ(job.tiles.load(), -1) << "the caller drew the tile";

  // Closing returns while the worker is held.
  auto closed = std::async(std::launch::async, [&] { pool_close(&job); });
  EXPECT_EQ(closed.wait_for(std::chrono::seconds(60)), std::future_status::ready);

  // Retiring returns only once the worker has left the job.
  auto retired = std::async(std::launch::async, [&] { pool_retire(&job); });
  EXPECT_EQ(retired.wait_for(std::chrono::milliseconds(20)), std::future_status::timeout);
  job.release = true;
  job.release.notify_all();
  retired.wait();
  EXPECT_EQ(job.returned.load(), job.calls.load());

  // A job started again after retiring is joined again.
  job.tiles = 4;
  pool_start(&job, 1);
  while (job.draw_next(0)) {
  }
  pool_close(&job);
  pool_retire(&job);
  EXPECT_EQ(job.returned.load(), job.calls.load());
}

}  // namespace
}  // namespace plat::d3d
