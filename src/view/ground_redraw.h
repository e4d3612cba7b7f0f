// The ground redraw decision of a frame: which cells' static ground is drawn again and into which
// strips. A cell is redrawn when its anchor y lies in the y band or its anchor x in the x band
// (bounds inclusive); its tile is drawn clipped to the x strip [left, right) over the full height
// and to the y strip [top, bottom) over the full width.
//
// Without a ground cache the passes draw straight into the frame, so every frame is a full redraw.
// With one: no request draws nothing; a request while the view moved less than three quarters of
// its size in both axes shifts the cache and draws only the exposed strips; any other request (a
// first frame, no movement, a long jump, a request to redraw all) draws the whole view.
#pragma once

#include <cstdint>

struct RedrawBands {
  int32_t xLo, xHi;                  // anchor x band
  int32_t yLo, yHi;                  // anchor y band
  int32_t left, top, right, bottom;  // the strips' edges
  bool in_band(int32_t x, int32_t y) const { return (y >= yLo && y <= yHi) || (x >= xLo && x <= xHi); }
};
extern RedrawBands redrawBands;

// What the decision needs of the frame.
struct RedrawInput {
  int32_t request;       // the taken groundDirty word
  bool cacheReady;       // groundCacheReady
  int32_t lastX, lastY;  // lastScrollX, lastScrollY
  int32_t scrollX, scrollY;
  int32_t viewWidth, viewHeight;
};

struct RedrawDecision {
  int32_t dirty;  // the frame's dirty word after the decision (0 none, 1 or 2 redraw)
  RedrawBands bands;
  bool scroll;     // the cache is shifted by (dx, dy)
  int direction;   // scroll_render_buffer's direction, 0..3
  int32_t dx, dy;  // scroll - last
};

RedrawDecision decide_ground_redraw(const RedrawInput& in);
