/*
 * Turns the scroll since the last frame and the dirty request into anchor bands and clip strips;
 * it only returns them and leaves redrawBands and the cache alone. The request is settled first,
 * and the bands then follow from it.
 */
#include "view/ground_redraw.h"

#include <cstdlib>

#include "view/frame_state.h"

RedrawBands redrawBands;

namespace {

constexpr int32_t kBandFar = 10000;
constexpr int32_t kBandNear = -1000;
constexpr int32_t kTileReach = 42;  // a tile reaches this far past its anchor

RedrawBands full_view(int32_t w, int32_t h) { return {kBandNear, 2000, kBandNear, 2000, 0, 0, w, h}; }
// The inverted bands make in_band false for every anchor, and both strips are empty.
RedrawBands nothing(int32_t w, int32_t h) { return {2000, kBandNear, 2000, kBandNear, w, h, w, h}; }

}  // namespace

RedrawDecision decide_ground_redraw(const RedrawInput& in) {
  const int32_t w = in.viewWidth, h = in.viewHeight;
  const bool previous = !(in.lastX == kNoLastScroll && in.lastY == kNoLastScroll);
  const bool moved = in.scrollX != in.lastX || in.scrollY != in.lastY;
  RedrawDecision d{};
  d.dirty = in.request;
  // Without the cache nothing keeps the ground between frames: every frame draws it all.
  if (!in.cacheReady) d.dirty = GD_REDRAW_ALL;
  if (d.dirty == GD_NONE && previous && moved) d.dirty = GD_REDRAW;

  d.dx = in.scrollX - in.lastX;
  d.dy = in.scrollY - in.lastY;
  const bool nearScroll = std::abs(d.dx) < (w / 4) * 3 && std::abs(d.dy) < (h / 4) * 3;
  if (d.dirty == GD_REDRAW && previous && in.cacheReady && nearScroll && moved) {
    RedrawBands b{0, 0, 0, 0, 0, 0, w, h};
    if (d.dx >= 0) {
      // With w 1024 and dx 30 the strip is [994, 1024) and anchors from x 952 on are taken,
      // because a tile anchored left of the strip can reach into it. With dx 0 the strip is empty.
      b.xLo = w - d.dx - kTileReach, b.xHi = kBandFar, b.left = w - d.dx;
    } else {
      b.xLo = kBandNear, b.xHi = -d.dx + kTileReach, b.right = -d.dx;
    }
    if (d.dy >= 0) {
      b.yLo = h - d.dy, b.yHi = kBandFar, b.top = h - d.dy;
    } else {
      b.yLo = kBandNear, b.yHi = -d.dy + kTileReach, b.bottom = -d.dy;
    }
    d.bands = b;
    d.scroll = true;
    d.direction = (d.dy < 0 ? 1 : 0) + (d.dx < 0 ? 2 : 0);
    return d;
  }
  d.bands = d.dirty == GD_NONE ? nothing(w, h) : full_view(w, h);
  return d;
}
