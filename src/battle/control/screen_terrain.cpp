#include <cstdint>

#include "battle/control/hooks.h"
#include "battle/control/world_clock.h"
#include "battle/troops/map_tables.h"

// The screen pixel is taken back through the view's scroll offsets to a cell of the offset-row
// grid (rows 34 pixels apart, cells 42 wide, odd rows half a cell to the left).
uint8_t screen_to_hex_terrain(int x, int y) {
  int32_t vx = 0, vy = 0;
  controlHooks.viewScroll(&vx, &vy);
  const int rowFromTop = (vy + 768 - y + 34) / 34;
  const int col = (vx + x + 34 - ((rowFromTop & 1) ? 21 : 42)) / 42 - 7;
  const int row = rowFromTop - 8;
  if (!mapCells || col < 0 || row < 0 || col >= mapWidth || row >= mapHeight) return 0;
  const int terrain = mapCells[row * mapWidth + col].terrain;
  if (terrain >= 9 && terrain <= 13) return 10;
  if ((terrain >= 18 && terrain <= 20) || terrain == 23 || terrain == 24) return 255;
  return 0;
}
