#include "ui/battle/view_centre.h"

#include <algorithm>
#include <cstdint>

#include "base/play_area.h"
#include "base/screen_mode.h"
#include "base/shared_flags.h"
#include "battle/troops/hex_geometry.h"
#include "core/battle_loop.h"
#include "render/primitives/render_target.h"

namespace {

constexpr int kHalfCell = 21;
constexpr int kPointerTop = 42;  // the view starts this many pixels below the screen's top

}  // namespace

void move_view_to(int x, int y) {
  // The lower limits first: on a map smaller than the screen the upper ones win.
  x = std::max(x, (playArea[PA_FIRST_COL].load() + 7) * kCellPixelWidth + kHalfCell);
  y = std::max(y, (playArea[PA_FIRST_ROW].load() + 6) * kRowPixelHeight);
  x = std::min(x, (playArea[PA_LAST_COL].load() + 6) * kCellPixelWidth + kHalfCell - screenWidth);
  y = std::min(y, (playArea[PA_LAST_ROW].load() + 5) * kRowPixelHeight + kHalfCell - renderTarget.clipBottom);
  viewScroll[0] = x;
  viewScroll[1] = y;
  gameMouse[0] = x + mouseX.load();
  gameMouse[1] = y + kPointerTop + mouseY.load();
}

void centre_view_on_cell(int col, int row) {
  move_view_to((col + 7 - screenWidth / 84) * kCellPixelWidth, (row + 7 - screenHeight / 68) * kRowPixelHeight);
}
