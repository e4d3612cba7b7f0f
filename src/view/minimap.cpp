/*
 * Copies a window of the map picture into the frame pixel by pixel, then draws four lines round
 * the part of the map in view. The copy needs both the picture and a render target and is skipped
 * without them, while the outline is drawn either way. minimap_view_rect only converts a scroll
 * position into minimap pixels, so it can be used without drawing.
 */
#include "view/minimap.h"

#include <algorithm>
#include <cstring>

#include "base/play_area.h"
#include "base/screen_mode.h"
#include "base/shared_flags.h"
#include "battle/troops/map_tables.h"
#include "core/game_clock.h"
#include "display/hooks.h"
#include "display/map_surfaces.h"
#include "gfx3d/effect_colours.h"
#include "render/primitives/lines.h"
#include "render/primitives/render_target.h"
#include "view/battle_frame.h"
#include "view/frame_state.h"
#include "view/view_inputs.h"

namespace {

constexpr int32_t kCellWidth = 42, kRowHeight = 34, kHalfCell = 21;
constexpr int32_t kViewMargin = 7;  // cells between the scroll position and the view's first cell

uint16_t pulse_colour() { return pulseGrey[static_cast<uint32_t>(gameClock.GetStepCount()) % kPulseSteps]; }

void copy_picture() {
  const int32_t dstX = displayHooks.minimapRect[0], dstY = displayHooks.minimapRect[1];
  const int32_t mapAreaCol = playArea[PA_FIRST_COL].load(), mapAreaRow = playArea[PA_FIRST_ROW].load();
  // The window, cut to the picture.
  if (mapAreaCol < 0 || mapAreaRow < 0 || mapAreaCol >= mapWidth || mapAreaRow >= mapHeight) return;
  // Near the map's edge the window shrinks: on a map 200 cells wide, a first column of 150 leaves
  // at most 50.
  const int32_t width = std::min(displayHooks.minimapSize[0], mapWidth - mapAreaCol);
  const int32_t height = std::min(displayHooks.minimapSize[1], mapHeight - mapAreaRow);
  // ... and to the target.
  const int32_t x0 = std::max(0, renderTarget.clipLeft - dstX), x1 = std::min(width, renderTarget.clipRight - dstX);
  const int32_t y0 = std::max(0, renderTarget.clipTop - dstY), y1 = std::min(height, renderTarget.clipBottom - dstY);
  const bool showAll = (fogOfWar.load() & FOG_MINIMAP_ALL) != 0;
  for (int32_t y = y0; y < y1; ++y) {
    // One picture pixel stands for one map cell, so the same column and row serve for the picture
    // and for viewMap.
    const int32_t cell = (mapAreaRow + y) * mapWidth + mapAreaCol;
    const uint8_t* in = mapSurfacePixels + static_cast<size_t>(mapAreaRow + y) * static_cast<size_t>(mapSurfacePitch) +
                        static_cast<size_t>(mapAreaCol) * 2;
    // Points at column x0 already, hence the index x - x0 below.
    uint16_t* out = render_pixel(dstX + x0, dstY + y);
    for (int32_t x = x0; x < x1; ++x) {
      // Without a viewMap the window is black unless the whole map is shown.
      const bool seen = showAll || (viewMap != nullptr && viewMap[cell + x] != 0);
      uint16_t colour = 0;
      if (seen) std::memcpy(&colour, in + static_cast<size_t>(x) * 2, 2);
      out[x - x0] = colour;
    }
  }
}

}  // namespace

MinimapRect minimap_view_rect(int32_t scrollX, int32_t scrollY) {
  const int32_t r = (scrollY + kHalfCell) / kRowHeight;
  // Odd rows lie half a cell to the right, so that half is taken off again: scrollX 400 gives
  // column 10 in an even row but 9 in an odd one.
  const int32_t c = (scrollX + kHalfCell - (r % 2 != 0 ? kHalfCell : 0)) / kCellWidth;
  const int32_t viewHeight =
      plat::flags_test(runFlags, RF_COMMAND_BAR_BAND) ? screenHeight - kCommandBarRows : screenHeight;
  MinimapRect m;
  m.left = c - kViewMargin + displayHooks.minimapRect[0] - playArea[PA_FIRST_COL].load();
  m.top = r - kViewMargin + displayHooks.minimapRect[1] - playArea[PA_FIRST_ROW].load();
  // On a screen 1024 wide, 1024 / 42 is 24, so right is left + 25.
  m.right = m.left + screenWidth / kCellWidth + 1;
  m.bottom = m.top + viewHeight / kRowHeight + 1;
  return m;
}

void draw_battle_minimap() {
  if (mapSurfacePixels != nullptr && renderTarget.renderPixels != nullptr) copy_picture();
  const MinimapRect m = minimap_view_rect(displayHooks.viewScroll[0], displayHooks.viewScroll[1]);
  draw_line16(m.left, m.top, m.right, m.top, pulse_colour());
  draw_line16(m.left, m.top, m.left, m.bottom, pulse_colour());
  draw_line16(m.right, m.bottom, m.right, m.top, pulse_colour());
  draw_line16(m.right, m.bottom, m.left, m.bottom, pulse_colour());
}
