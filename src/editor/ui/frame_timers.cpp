/*
 * Advances the animation, scrolls the view by screen edge or wheel, and computes the view buffer's
 * size and the autosave interval from the shared editor globals.
 */
#include "editor/ui/frame_timers.h"

#include <algorithm>
#include <limits>

#include "editor/editor_document.h"
#include "editor/editor_options.h"
#include "editor/ui/frame_state.h"
#include "editor/ui/frame_view.h"
#include "editor/view_grid.h"

void tool_tick() {
  bool repaint = false;
  if (--tickCountdown <= 0) {
    tickCountdown = 3;
    ++editorFrame.animationTick;
    if (mainAnimation) repaint = true;
  }
  if (mouseScroll && editorActive) {
    int32_t x = 0;
    int32_t y = 0;
    frameView().cursor_position(x, y);
    int32_t col = viewScrollX;
    int32_t row = viewScrollY;
    if (x == screenEdges.left) --col;
    // With right = 1919 the second test also holds for x above 3836.
    if (x == screenEdges.right || x > 2 * screenEdges.right - 2) ++col;
    if (y == screenEdges.top) --row;
    if (y == screenEdges.bottom) ++row;
    if ((col != viewScrollX || row != viewScrollY) && editorDoc.in_map(col, row)) {
      viewScrollX = col;
      viewScrollY = row;
      repaint = true;
    }
  }
  if (repaint) frameView().repaint_map_view();
}

void scroll_by_wheel(int32_t delta) {
  // A delta of 120 moves row 10 to 9; one of 60 divides to 0 and only repaints. The inner max
  // keeps the upper bound at 0 for a map without rows, as std::clamp needs its bounds in order.
  viewScrollY = std::clamp(viewScrollY - delta / kWheelStep, 0, std::max(editorDoc.mapHeight - 1, 0));
  frameView().repaint_map_view();
}

void layout_view_buffer(int32_t clientWidth, int32_t clientHeight, int32_t toolbarHeight, int32_t statusHeight) {
  // 1022 gives 1020 and 1023 gives 1024, so a side can come out one larger than asked.
  auto fit = [](int64_t side) { return static_cast<int32_t>(std::max<int64_t>(side + 1, 0) & ~int64_t{3}); };
  editorFrame.viewBufferWidth = fit(clientWidth);
  editorFrame.viewBufferHeight = fit(int64_t{clientHeight} - toolbarHeight - statusHeight);
  editorFrame.viewBuffer.assign(
      static_cast<size_t>(editorFrame.viewBufferWidth) * static_cast<size_t>(editorFrame.viewBufferHeight), 0);
  viewColumns = editorFrame.viewBufferWidth / kCellPixelWidth;
  viewRows = editorFrame.viewBufferHeight / kCellPixelHeight;
}

int32_t autosave_interval_ms() {
  if (!autosaveOn || autosaveMinutes <= 0) return 0;
  // 64 bits, because 35792 minutes already exceed the 32-bit limit.
  const int64_t ms = int64_t{autosaveMinutes} * 60000;
  return static_cast<int32_t>(std::min<int64_t>(ms, std::numeric_limits<int32_t>::max()));
}
