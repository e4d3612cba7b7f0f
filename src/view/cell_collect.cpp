/*
 * Collects what one map cell adds to the frame: its light or shade, its share of the ambient
 * sounds, its objects, the deployment markers and its figures. Objects and figures mostly become
 * entries for later passes, while ground tiles are drawn at once. The frame start must already
 * have set the visibility map, ambient colour and deployment masks and cleared the lists and
 * counters, because each call only adds to them.
 */
#include "view/cell_collect.h"

#include <algorithm>

#include "base/screen_mode.h"
#include "base/shared_flags.h"
#include "battle/troops/map_tables.h"
#include "battle/troops/troop_tables.h"
#include "core/ambient_sounds.h"
#include "core/sound_system.h"
#include "data/map_graphics.h"
#include "platform/sys/crt_rand.h"
#include "view/building_parts.h"
#include "view/cell_pass.h"
#include "view/figure_visibility.h"
#include "view/frame_passes.h"
#include "view/frame_state.h"
#include "view/level_inputs.h"
#include "view/light_calls.h"

namespace {

constexpr int32_t kTileRise = 42;
constexpr int32_t kFarOffset = 600;  // a packed offset beyond this is broken

// Without a visibility map every cell counts as unseen and is shaded.
bool seen(int32_t cell) { return viewMap != nullptr && viewMap[cell] != 0; }
// Terrain 29 is shaded like the other three but plays no cave sound, so it is missing from the
// list below.
bool dark_terrain(int t) { return t == 20 || t == 18 || t == 24 || t == 29; }
bool cave_terrain(int t) { return t == 20 || t == 18 || t == 24; }

void light_cell(const MapCell& mc, int32_t cell, int32_t x, int32_t y) {
  if (!(x > -42 && x < screenWidth && y > -42 && y < screenHeight + 42)) return;
  const uint16_t zone = deployMaskLocal | deployMaskOther;
  // A cell in either side's zone is lit and left at that: it is neither shaded nor counted as
  // dark.
  if (plat::flags_test(uiFlags, UF_DEPLOY_ZONES) && (cellAreas[cell].areaBits & zone) != 0) {
    add_light_sprite(x, y, 0, 0, 32, 32, kSplatLight);
    return;
  }
  if ((ambientColour & 0xFF) < 127 && mc.terrain == 23 && seen(cell)) {
    // The remainders 0, 1 and 2 become -1, 0 and 1, so the light shifts by up to one pixel on each
    // call. The shade test below cannot hit the same cell, as it is seen and terrain 23 is not
    // dark.
    const int32_t dy = plat::rand() % 3 - 1;  // a flickering light
    const int32_t dx = plat::rand() % 3 - 1;
    add_light_sprite(x + dx, y + dy, 0, 0, 32, 32, kSplatLight);
  }
  if (!seen(cell) || dark_terrain(mc.terrain)) {
    subtract_light_sprite(x, y, 0, 0, 16, 16, kShadeLight);
    ++darkCellCount;
  }
}

void count_ambience(const MapCell& mc) {
  const int t = mc.terrain;
  if (t >= 10 && t <= 13) ++ambienceCounters[ROW_WATER];
  if (t == 6) ++ambienceCounters[ROW_FOREST];
  // Water and forest cells count here as well; only these five terrains are left out.
  if (t != 20 && t != 18 && t != 23 && t != 24 && t != 19) ++ambienceCounters[ROW_WIND];
  // Three of the 10001 remainders (9998 to 10000) start a sound, so it is rare for each cave cell
  // and call.
  if (cave_terrain(t) && plat::rand() % 10001 >= 9998) {
    const int first = ambientFirst[AMBIENT_CAVE], count = ambientCount[AMBIENT_CAVE];
    // With first 5 and count 3 this picks entry 5, 6 or 7.
    const int entry = count > 1 ? first + plat::rand() % count : first;
    if (entry < 0 || entry >= MAX_AMBIENT_SOUNDS || ambientSounds[entry].data == nullptr) return;
    const AmbientSound& s = ambientSounds[entry];
    play_effect_sound(s.data, s.size, s.volume, 64, -1, 1);
  }
}

// The values that stay the same for everything in one cell; x and y are the cell's anchor on the
// screen.
struct CellAt {
  int32_t col, row, x, y, cell;
  bool inBand, animatedTile;
};

void draw_entry(const CellAt& c, int kind, int32_t graphic, int32_t object, int32_t x, int32_t y) {
  add_draw_entry(static_cast<int16_t>(kind), static_cast<int16_t>(graphic), static_cast<int16_t>(object), x, y, c.col,
                 c.row, c.cell);
}

// A type-29 object whose packed offset is broken, or whose picture is no battlement part, becomes a
// plain type-0 object for good.
void collect_packed(const CellAt& c, MapObject& o, int32_t index, int32_t ox, int32_t oy) {
  // This type uses all three parameter bytes as one packed offset; ox and oy, read from two of
  // them, serve only the fallback.
  const PackedOffset p = unpack_offset(o.params[0], o.params[1], o.params[2]);
  const LevelObject* row = obj_row(o.graphicId);
  if (std::abs(p.dx) <= kFarOffset && std::abs(p.dy) <= kFarOffset && row != nullptr && row->kind == kBattlementClass) {
    draw_entry(c, 29, o.graphicId, index, c.x + p.dx, c.y + p.dy);
    return;
  }
  // This changes the map record itself, so the next visit takes the case 0 path.
  o.type = 0;
  draw_entry(c, 0, o.graphicId, index, ox, oy);
}

void collect_object(const CellAt& c, MapObject& o, int32_t index) {
  // The bytes are signed: 0xF6 moves the object by -10 pixels.
  const int32_t ox = c.x + static_cast<int8_t>(o.params[1]), oy = c.y + static_cast<int8_t>(o.params[2]);
  switch (o.type) {
    case 0:
    case 4: draw_entry(c, o.type, o.graphicId, index, ox, oy); break;
    case 29: collect_packed(c, o, index, ox, oy); break;
    case 1:
      // Elsewhere the ground already in the target stays as it is.
      if (c.inBand || c.animatedTile) {
        if (const TileElement* g = tile_element(o.graphicId))
          draw_ground_sprite(tile_element_frame(*g, 0), c.x, c.y - kTileRise, c.animatedTile);
      }
      break;
    case 2:
    case 10:
    case 200:
    case 20:
    case 21:
    case 22:
    case 23:
    case 33: add_flat_entry(o.type, o.graphicId, index, ox, oy, c.col, c.row, c.cell); break;
    case 3:
    case 7:
    case 8:
    case 11:
    case 12:
    case 15:
    case 24:
    case 28:
    case 30:
    case 31:
    case 87:
    case 88:
    case 17:
    case 18:
    case 26:
    case 34:
    case 37:
    case 45:
    case 46:
    case 47: draw_entry(c, o.type, o.graphicId, index, ox, oy); break;
    case 5:
    case 16:
      if (c.col == hoverCol && c.row == hoverRow) {
        // The text starts after "2" and two more characters: "2abTor" shows "Tor". Testing each of
        // them for zero keeps script + 3 inside the string, and hoverText points into the script
        // instead of holding a copy.
        const char* script = event_script_text(o.graphicId);
        if (script != nullptr && script[0] == '2' && script[1] != 0 && script[2] != 0) hoverText = script + 3;
      }
      break;
    case 19:
      if (cell_content_visible(c.cell)) draw_entry(c, 19, o.graphicId, index, ox + 21, oy - 21);
      break;
    // Gets the bare anchor, because a building's parameters hold its definition index and not an
    // offset.
    case 25: collect_building(o, index, c.col, c.row, c.x, c.y, c.cell); break;
    default: break;
  }
}

void collect_objects(const CellAt& c, const MapCell& mc) {
  if (mapObjects == nullptr) return;
  const int32_t limit = std::max(mapObjectCount, mapObjectCapacity);
  int32_t index = mc.firstObject;
  // Index 0 ends the chain; the step limit also ends one whose links run in a circle.
  for (int32_t steps = 0; index > 0 && index < limit && steps < limit; ++steps) {
    MapObject& o = mapObjects[index];
    collect_object(c, o, index);
    index = o.next;
  }
}

void collect_figures(const CellAt& c, const MapCell& mc) {
  for (uint16_t f : mc.figureSlots) {
    // Slot number 0 means an empty place, so figure 0 is never drawn.
    if (f == 0 || f >= kFigureSlots || figures[f] == nullptr || !figure_visible_in_cell(f, c.cell)) continue;
    const Figure& fig = *figures[f];
    // Altitude lifts the picture: with pixelX 21, pixelY 0 and altitude 10 the entry lies at (x, y
    // - 45).
    draw_entry(c, DL_FIGURE, f, 0, c.x - fig.pixelX + 21, c.y - fig.pixelY - 35 - fig.altitude);
  }
}

}  // namespace

// The upper 12 of the 24 bits are dx, the lower 12 dy, each from -2048 to 2047. The bytes 0x01,
// 0x5F, 0xF6 give dx 0x015 = 21 and dy 0xFF6 = 2038 - 2048 = -10.
PackedOffset unpack_offset(uint8_t p1, uint8_t p2, uint8_t p3) {
  const uint32_t v = static_cast<uint32_t>(p1) << 16 | static_cast<uint32_t>(p2) << 8 | p3;
  auto signed12 = [](uint32_t bits) { return static_cast<int32_t>(bits & 0x7FF) - static_cast<int32_t>(bits & 0x800); };
  return {signed12(v >> 12), signed12(v)};
}

// The caller must pass a column and row inside the map, since the cell index is not checked here.
void collect_cell(int32_t col, int32_t row, int32_t x, int32_t y, bool inBand, bool animatedTile) {
  if (mapCells == nullptr || cellAreas == nullptr) return;
  const int32_t cell = row * mapWidth + col;
  const MapCell& mc = mapCells[cell];
  light_cell(mc, cell, x, y);
  // Limits only the ambience count; objects and figures of cells outside the view are still
  // collected, as their pictures can reach into it.
  const bool onScreen = y > -34 && y < frameViewHeight + 42 && x > -42 && x < frameViewWidth + 42;
  if (onScreen) count_ambience(mc);
  const CellAt c{col, row, x, y, cell, inBand, animatedTile};
  collect_objects(c, mc);
  if (plat::flags_test(uiFlags, UF_DEPLOY_ZONES)) {
    // A cell in both masks gets both markers.
    if ((cellAreas[cell].areaBits & deployMaskLocal) != 0) draw_entry(c, DL_DEPLOY_LOCAL, 1, 1, x, y);
    if ((cellAreas[cell].areaBits & deployMaskOther) != 0) draw_entry(c, DL_DEPLOY_OTHER, 1, 1, x, y);
  }
  collect_figures(c, mc);
}
