/*
 * Decides whether a map object is drawn by looking up, in a view map, the cells its sprite covers.
 * check_object_visibility turns the sprite's rectangle into a cell box, then runs either a scan
 * that stops at the first seen cell or a counting scan, chosen by the flags. The counting scan is
 * more than a query: it queues figures behind a large object and can lead to a light mask being
 * added.
 */
#include "view/object_visibility.h"

#include "battle/troops/map_tables.h"
#include "battle/troops/troop_tables.h"
#include "view/battle_art.h"
#include "view/frame_state.h"
#include "view/level_inputs.h"
#include "view/light_calls.h"
#include "view/view_inputs.h"

namespace {

constexpr int32_t kLargeObject = 100;  // pixels of width or height
constexpr uint8_t kAirborne = 0x0C;
constexpr uint32_t kDimAmbient = 127;
constexpr uint8_t kGateFlag = 0x1;
constexpr uint8_t kStateOpen = 1, kStateDestroyed = 4;

struct CellBox {
  int32_t row0, col0, row1, col1;
};

// Rows and columns of the sprite's box (integer division truncating toward zero).
CellBox cell_box(int32_t left, int32_t top, int32_t right, int32_t bottom) {
  // For a box from (420, 340) to (500, 400), row0 is 361 / 34 = 10, even, so col0 is 441 / 42 - 7
  // = 3; row1 is 421 / 34 = 12, so col1 is 521 / 42 - 7 = 5. After the shifts the box is rows 2 to
  // 6 and columns 3 to 5.
  CellBox b;
  b.row0 = (top + 21) / 34;
  b.col0 = (left + 21 - (b.row0 % 2 != 0 ? 21 : 0)) / 42 - 7;
  b.row0 -= 8;
  b.row1 = (bottom + 21) / 34;
  b.col1 = (right + 21 - (b.row1 % 2 != 0 ? 21 : 0)) / 42 - 7;
  b.row1 -= 6;
  return b;
}

bool on_map(int32_t col, int32_t row) { return col >= 0 && row >= 0 && col < mapWidth && row < mapHeight; }

bool seen(const uint8_t* view, int32_t col, int32_t row) {
  // on_map has to come before the index, since a box can reach past the map's edges.
  return view != nullptr && on_map(col, row) && view[row * mapWidth + col] != 0;
}

bool any_seen(const CellBox& b, const uint8_t* view) {
  for (int32_t r = b.row0; r <= b.row1; ++r)
    for (int32_t c = b.col0; c <= b.col1; ++c)
      if (seen(view, c, r)) return true;
  return false;
}

void queue_covered_figures(int32_t col, int32_t row) {
  // The cell needs no check here: count_seen passes only cells that seen() has accepted as on the
  // map.
  for (uint16_t f : mapCells[row * mapWidth + col].figureSlots) {
    const Figure* fig = figure_at(f);
    if (fig != nullptr && (fig->figureFlags & kAirborne) == 0) add_covered_figure(col, row, f);
  }
}

int32_t count_seen(const CellBox& b, const uint8_t* view, bool large, int32_t objectRow) {
  const int32_t third = b.col0 + (b.col1 - b.col0) / 3;
  int32_t count = 0;
  for (int32_t r = b.row0 - 1; r <= b.row1 + 2; ++r) {
    for (int32_t c = b.col0 - 2; c <= b.col1 + 2; ++c) {
      if (!seen(view, c, r)) continue;
      ++count;
      // With row0 2, col0 3 and col1 9, third is 5, so figures are queued from row 5 to row1 and
      // from columns 6 to 8.
      if (large && r - 2 > b.row0 && r <= b.row1 && c > third && c < b.col1 && r < objectRow)
        queue_covered_figures(c, r);
    }
  }
  return count;
}

// A building whose first open part names an object graphic, neither open nor destroyed, no gate.
bool lit_building(int32_t cell) {
  const Complex* k = complex_at(cellAreas != nullptr ? cellAreas[cell].complexRef & kComplexNone : -1);
  if (k == nullptr || k->complexState == kStateOpen || k->complexState == kStateDestroyed) return false;
  if ((k->complexFlags & kGateFlag) != 0) return false;
  const ObjectDefinition* d = object_definition(k->definition);
  if (d == nullptr) return false;
  const int32_t graphic = d->parts[1][0].code & 0xFFF;
  return graphic >= 1 && graphic < levelObjectCount;
}

void add_light_mask(int32_t cell, int32_t mapX, int32_t mapY, int32_t graphic) {
  const ObjLightMask* m = obj_light_mask(graphic);
  // This range check also serves lit_building, which indexes cellAreas with the cell unchecked.
  if (m == nullptr || cell < 0 || cell >= mapCellCount || mapCells == nullptr) return;
  const int terrain = mapCells[cell].terrain;
  if (terrain != 23 && terrain != 19 && !lit_building(cell)) return;
  add_light_sprite(mapX - frameScrollX + 8, mapY - frameScrollY + 50, 0, 0, m->width, m->height, m->bytes);
}

}  // namespace

int32_t check_object_visibility(int32_t cell, int32_t mapX, int32_t mapY, int32_t row, const RleSprite* sprite,
                                const uint8_t* view, int32_t flags) {
  // Answered before any scan, so in this mode no covered figure is queued and no light mask is
  // added.
  if ((fogOfWar.load() & FOG_ALL_OBJECTS) != 0) return 1;
  if (sprite == nullptr || mapCells == nullptr) return 0;
  const int32_t width = sprite_width(*sprite), height = sprite_height(*sprite);
  const int32_t left = mapX - sprite_hot_x(*sprite), top = mapY - sprite_hot_y(*sprite);
  const CellBox b = cell_box(left, top, left + width, top + height);
  if (flags == 0) return any_seen(b, view) ? 1 : 0;

  const bool large = (width >= kLargeObject || height >= kLargeObject) && (flags & OV_NO_COVERED) == 0;
  const int32_t count = count_seen(b, view, large, row);
  if (count == 0 || count == 1 || count == (b.col1 - b.col0) * (b.row1 - b.row0) || (flags & OV_LIGHT_MASK) == 0 ||
      (ambientColour & 0xFF) <= kDimAmbient)
    return count;
  // The graphic sits above the three flag bits: graphic 12 with OV_COUNT and OV_LIGHT_MASK arrives
  // as 99, and 99 >> 3 is 12.
  add_light_mask(cell, mapX, mapY, flags >> kOvGraphicShift);
  // The answer is 1 even when add_light_mask found no mask or no fitting cell, because the seen
  // cells alone make the object visible.
  return 1;
}
