// The set-up of a level's map objects after the load: battlements, decorations over animated
// ground, random and counted phases, destructible hit points, fires, open gates, standing effects
// and the cell marks of marker objects.

#include <algorithm>
#include <iterator>

#include "battle/troops/cell_marks.h"
#include "battle/troops/map_tables.h"
#include "data/destructible_rows.h"
#include "data/hooks.h"
#include "data/level_tables.h"
#include "data/map_graphics.h"
#include "render/blit/rle_sprite.h"

namespace {

constexpr int kBuiltInRows = static_cast<int>(std::size(kDestructibleRows));
constexpr int16_t kRowKind = 118;
constexpr int16_t kRowEnd = 255;

// The built-in rows in the table's 18-byte form: kind 118, no terrain change (every terrain byte
// -1), closed by 255; a row of id -1 ends the table.
struct BuiltInTable {
  DestructibleObject rows[kBuiltInRows + 1];
  BuiltInTable() : rows{} {
    for (int i = 0; i < kBuiltInRows; ++i) {
      DestructibleObject& r = rows[i];
      r.objId = kDestructibleRows[i].objId;
      r.remainsId = kDestructibleRows[i].remainsId;
      r.kind = kRowKind;
      r.hitPoints = kDestructibleRows[i].hitPoints;
      for (les16& m : r.more) m = -1;
      r.end = kRowEnd;
    }
    // destructible_row has no row count and stops at the first negative id, so this extra row must
    // stay last.
    rows[kBuiltInRows].objId = -1;
  }
};
const BuiltInTable kBuiltIn;
const DestructibleObject* const kBuiltInDestructibles = kBuiltIn.rows;

constexpr int kCellWidth = 42;
constexpr int kRowHeight = 34;

const LevelObject* level_object(int index) {
  return levelObjects && index >= 0 && index < levelObjectCount ? &levelObjects[index] : nullptr;
}

// Reads 12 bits as a signed number: 0xFFE is 4094 - 4096 = -2.
int sign12(int v) { return (v & 0x800) ? v - 0x1000 : v; }

bool animated_cell(int col, int row) {
  // Cells off the map count as not animated, and the bounds must be tested before mapCells is
  // indexed.
  if (col < 0 || row < 0 || col >= mapWidth || row >= mapHeight || !tileElements) return false;
  const int graphic = mapCells[row * mapWidth + col].graphic;
  return graphic < tileElementCount && tileElements[graphic].frameCount > 1;
}

// True when the object's first sprite reaches a cell of animated ground.
bool covers_animated_cell(const MapObject& o, int col, int row) {
  const LevelObject* lo = level_object(o.graphicId);
  const auto* s = lo ? lo->frames[0].get<const RleSprite>() : nullptr;
  if (!s) return false;
  const int odd = row & 1;
  // Odd rows sit half a cell, 21 pixels, to the left: column 3 of row 5 starts at 126 - 21 = 105
  // before the object's own offset is added.
  const int x = col * kCellWidth - odd * 21 + o.params[1];
  const int y = row * kRowHeight + o.params[2];
  const int hx = sprite_hot_x(*s);
  const int hy = sprite_hot_y(*s);
  // The sprite's upper and lower edges become a range of rows, clamped to the map. With y 340, hot
  // spot 50 and height 60, the rows are 311 / 34 = 9 to 371 / 34 = 10.
  const int lastRow = std::min((y + sprite_height(*s) - hy + 21) / kRowHeight, mapHeight - 1);
  for (int r = std::max((y - hy + 21) / kRowHeight, 0); r <= lastRow; ++r) {
    const int shift = (r & 1) * 21;
    // An odd row's shift to the left is added back before dividing, so the column range differs
    // between odd and even rows.
    const int lastCol = std::min((x + sprite_width(*s) - hx + 21 + shift) / kCellWidth, mapWidth - 1);
    for (int c = std::max((x - hx + 21 + shift) / kCellWidth, 0); c <= lastCol; ++c) {
      if (animated_cell(c, r)) return true;
    }
  }
  return false;
}

void set_up_object(MapObject& o) {
  const LevelObject* lo = level_object(o.graphicId);
  // These types pack two signed 12-bit offsets into three bytes: 0x01, 0x2F, 0xFE give x 18 and y
  // -2. They must be read before params[0] is overwritten with the phase below. An object that
  // fails the test becomes type 0 and still passes through the next two rules, so one with kind 3
  // ends as type 2.
  if (o.type == 4 || o.type == 29) {
    const int x = sign12(o.params[0] * 16 + (o.params[1] >> 4));
    const int y = sign12((o.params[1] & 15) * 256 + o.params[2]);
    if (x < -600 || x > 600 || y < -600 || y > 600 || !lo || lo->kind != 4) o.type = 0;
  }
  if (o.type == 0 && o.graphicId >= 1 && lo && lo->objId >= 1977 && lo->objId <= 1997) o.type = 2;
  if ((o.type == 0 || o.type == 4) && lo && lo->kind == 3) o.type = 2;
  if (o.type != 0 && o.type != 2 && o.type != 4 && o.type != 28 && o.type != 29) return;
  // A random phase of 16 is set before the check for lo, so an object without a graphic gets one
  // too.
  o.params[0] = static_cast<uint8_t>(dataHooks.random() % 16);
  if (!lo) return;
  // This bit replaces the random phase with a fixed one: with 8 frames, type 2 starts at 7 and the
  // others at 0.
  if (lo->startPhase & 0x80) o.params[0] = static_cast<uint8_t>(o.type == 2 ? lo->frameCount - 1 : 0);
  const int row = destructible_row(lo->objId);
  if (row >= 0) {
    // The row is stored in the level object, shared by all map objects of that graphic, while the
    // hit points are kept per object.
    levelObjects[o.graphicId].destructibleRow = static_cast<int16_t>(row);
    o.extra = destructibleObjects[row].hitPoints;
  }
}

void mark_path(int col, int row, int v) {
  const int h = v >> 8, c = v & 0xff;
  if (h == 0) {
    mark_cells(4096, col, row, 2, c + 1);
    return;
  }
  // The path is two thirds of c long and at least one cell: c 9 marks six cells with 6 down to 1,
  // c 1 marks one.
  const int n = 2 * c / 3 > 0 ? 2 * c / 3 : 1;
  for (int k = n; k >= 1; --k) {
    mark_cells(4096, col, row, 2, k);
    // An even h walks straight on in a direction of its own (h 2..12 give 0..5), as the editor draws it.
    const int dir = (h & 1) ? ((v - 1) % 6 + (k & 1)) % 6 : (h / 2 - 1) % 6;
    // The step follows the mark, so the starting cell gets the highest value. An odd h alternates
    // between two neighbouring directions as k changes parity: h 3 with c 9 gives v 777 and
    // directions 2, 3, 2, 3 and so on.
    hex_step(&col, &row, dir);
  }
}

void set_up_cell_object(MapObject& o, int index, int col, int row) {
  const int cell = row * mapWidth + col;
  switch (o.type) {
    case 2:
      if (animated_cell(col, row) || covers_animated_cell(o, col, row)) o.type = 200;
      break;
    // The object index is passed as a negative number: object 5 becomes -6.
    case 7: dataHooks.createObjectEffect(16, -1 - index, cell, 0, 0); break;
    case 12:
      if (o.graphicId == 20) dataHooks.createObjectEffect(41, -1, -1, cell, index);
      break;
    case 36: dataHooks.createObjectEffect(58, -1, col, row, 0); break;
    case 38: dataHooks.createObjectEffect(59, -1, col, row, o.graphicId); break;
    case 24:
      o.params[0] = static_cast<uint8_t>(dataHooks.random() % 8);
      // The stored time lies 0 to 3 seconds before the present.
      o.extra = static_cast<int16_t>(dataHooks.gameSeconds() - dataHooks.random() % 4);
      o.params[1] = 20;
      o.params[2] = 10;
      break;
    case 25: {
      const Complex* c = o.graphicId >= 0 && o.graphicId < complexCount ? &complexes[o.graphicId] : nullptr;
      // The definition index is checked here because it is used for the lookup right after.
      if (!c || !(c->complexFlags & 1) || c->complexState != 1 || c->definition >= levelObjectDefinitionCount) break;
      const LevelObject* open = level_object(definition_object(c->definition, 1, 0));
      // The phase is the last frame of the open graphic, 4 for one of 5 frames.
      if (open && open->frameCount > 0) o.params[0] = static_cast<uint8_t>(open->frameCount - 1);
      break;
    }
    case 31: {
      const auto g = static_cast<uint16_t>(o.graphicId);
      // The two bytes are swapped, so 0x0503 becomes 0x0305 with h 3 and c 5; a set top bit makes
      // v negative and no path is marked.
      const int v = static_cast<int16_t>(static_cast<uint16_t>((g & 0xff) << 8 | g >> 8));
      if (v >= 0 && (v >> 8) <= 12) mark_path(col, row, v);
      break;
    }
    default: break;
  }
}

}  // namespace

const DestructibleObject* destructibleObjects = kBuiltInDestructibles;

int destructible_row(int objId) {
  // The first matching row wins, and a null table gives -1.
  for (int i = 0; destructibleObjects && destructibleObjects[i].objId >= 0; ++i) {
    if (destructibleObjects[i].objId == objId) return i;
  }
  return -1;
}

void bind_map_objects(int n) {
  if (!mapObjects || !mapCells) return;
  // This pass must come first, since it may turn an object into type 2, which the walk over the
  // cells then tests against animated ground. Only this pass is limited by n.
  for (int i = 0; i < n && i < mapObjectCount; ++i) set_up_object(mapObjects[i]);
  for (int row = 0; row < mapHeight; ++row) {
    for (int col = 0; col < mapWidth; ++col) {
      // The guard ends a chain that loops back on itself after mapObjectCount steps; index 0 marks
      // the end of a chain.
      int guard = mapObjectCount;
      for (int o = mapCells[row * mapWidth + col].firstObject; o >= 1 && o < mapObjectCount && guard-- > 0;
           o = mapObjects[o].next) {
        set_up_cell_object(mapObjects[o], o, col, row);
      }
    }
  }
}

void reset_level_graphics() {
  tileElements = nullptr;
  levelObjects = nullptr;
  levelObjectMasks = nullptr;
  // The table pointer returns to the built-in rows rather than null, so lookups still work before
  // another table is set.
  destructibleObjects = kBuiltInDestructibles;
}
