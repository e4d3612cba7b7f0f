#include "ui/menu/battle_map_tables.h"

#include <cstring>

#include "base/play_area.h"
#include "base/screen_mode.h"
#include "battle/troops/hex_geometry.h"
#include "battle/troops/map_records.h"
#include "battle/troops/map_tables.h"
#include "platform/sys/byte_order.h"
#include "view/view_words.h"

int32_t battleViewRect[kViewRectWords] = {};

namespace {

enum : int { VR_LEFT = 0, VR_TOP, VR_WIDTH, VR_HEIGHT, VR_RIGHT, VR_BOTTOM };

}  // namespace

void set_battle_map_tables() {
  playArea[PA_FIRST_COL] = 0;
  playArea[PA_FIRST_ROW] = 0;
  playArea[PA_LAST_COL] = mapWidth;
  playArea[PA_LAST_ROW] = mapHeight;
  battleViewRect[VR_LEFT] = 0;
  battleViewRect[VR_TOP] = 0;
  battleViewRect[VR_RIGHT] = mapWidth;
  battleViewRect[VR_BOTTOM] = mapHeight;
  battleViewRect[VR_WIDTH] = mapWidth;
  battleViewRect[VR_HEIGHT] = mapHeight;
  fill_hex_neighbour_delta(mapWidth);
  place_minimap();
}

void place_minimap() {
  // One pixel a cell, in the screen's bottom-right corner (a mode change re-anchors it).
  minimapSize[0] = mapWidth;
  minimapSize[1] = mapHeight;
  minimapRect[0] = screenWidth - mapWidth;
  minimapRect[1] = screenHeight - mapHeight;
  minimapRect[2] = screenWidth;
  minimapRect[3] = screenHeight;
}

void save_view_rect(uint8_t* bytes, int size) {
  if (size != kViewRectBytes) return;
  for (int i = 0; i < kViewRectWords; ++i) store_le<int32_t>(bytes + 4 * i, battleViewRect[i]);
}

void load_view_rect(const uint8_t* bytes, int size) {
  if (size != kViewRectBytes) return;
  for (int i = 0; i < kViewRectWords; ++i) battleViewRect[i] = load_le<int32_t>(bytes + 4 * i);
  // The save's map is in place by now (its size comes first): the minimap follows it, also when
  // the game had shown no battle or one of another size before.
  place_minimap();
}

void save_neighbour_steps(uint8_t* bytes, int size) {
  if (size != kNeighbourStepBytes) return;
  constexpr int kCellBytes = static_cast<int>(sizeof(MapCell));
  for (int d = 0; d < kHexDirections; ++d) {
    for (int parity = 0; parity < 2; ++parity) {
      const int32_t cells = hexNeighbours[parity][d].dy * mapWidth + hexNeighbours[parity][d].dx;
      store_le<int32_t>(bytes + 16 * d + 4 * parity, cells);
      store_le<int32_t>(bytes + 16 * d + 8 + 4 * parity, cells * kCellBytes);
    }
  }
}

void load_neighbour_steps(const uint8_t*, int size) {
  if (size != kNeighbourStepBytes) return;
  fill_hex_neighbour_delta(mapWidth);
}

void reset_battle_map_tables() { std::memset(battleViewRect, 0, sizeof battleViewRect); }
