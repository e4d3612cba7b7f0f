/*
 * Marks on per-cell byte maps what the troops see and decides when a troop looks again.
 * run_sight_pass walks the regiment slots a slice at a time and calls mark_troop_sight, which
 * gathers the troop's map and the light into a Viewer for look_as_block or look_in_formation.
 * Those choose border rays, a ring or a fan by flight, terrain and darkness, and the ray tracers
 * write the marks. The maps, cursor and fade index last between calls; until a map is set, marking
 * for its side does nothing.
 */
#include "battle/troops/sight.h"

#include "base/shared_flags.h"
#include "base/world_lock.h"
#include "battle/troops/battle_dice.h"
#include "battle/troops/hex_geometry.h"
#include "battle/troops/hooks.h"
#include "battle/troops/map_tables.h"
#include "battle/troops/path_costs.h"
#include "battle/troops/sight_rays.h"
#include "battle/troops/terrain_costs.h"
#include "battle/troops/troop_tables.h"

uint8_t* visibilityMaps[2] = {nullptr, nullptr};
int32_t sightCursor = 0;
int32_t sightDecayIndex = 0;

namespace {

enum class RayKind { Ground, Low, High, Cave };

constexpr int kLowFlightEye = 4;
constexpr int kHighFlightEye = 12;
constexpr int kGloomShade = 60;  // above this, computer players' figures look around in a ring
constexpr int kDimDaylight = 2;  // at or below this, darkness shrinks sight to a ring
// Turns added to the facing d, one per step of the sweep. From 6 cells out along d, two steps
// along d+1, four along d+2 and two along d+3 end 6 cells out along d+1.
constexpr int kFanSteps[8] = {1, 1, 2, 2, 2, 2, 3, 3};
constexpr int kFanReach = 6;

// What one marking works with.
struct Viewer {
  int troop;
  // Not null here: mark_troop_sight returns before any look when the side has no map.
  uint8_t* map;
  bool computer;  // a computer player's troop: rings at night reach twice as far
  bool dark;
  int daylight;
};

bool on_map(int col, int row) { return col >= 0 && col < mapWidth && row >= 0 && row < mapHeight; }
int index_of(int col, int row) { return row * mapWidth + col; }
int elevation_at(int col, int row) { return mapCells[index_of(col, row)].elevation; }
bool is_cave(int kind) { return kind == TERRAIN_CAVE || kind == TERRAIN_CAVE_HARD; }

void step(int& col, int& row, int direction) {
  // The offsets depend on the row's parity, so they are looked up before the row changes. Rings
  // may step to negative rows, where row & 1 still gives the parity.
  const HexStep d = hexNeighbours[row & 1][direction];
  col += d.dx;
  row += d.dy;
}

// Rays to every border cell of the play area; each ends at the end cell's elevation plus the eye
// figure's height.
void border_rays(const Viewer& v, int col, int row, int eye, int figureHeight, RayKind kind) {
  const SightArea a = sight_area();
  auto ray = [&](int endCol, int endRow) {
    const int endHeight = elevation_at(endCol, endRow) + figureHeight;
    switch (kind) {
      // Ground rays take no end height, because their slope follows the terrain they cross.
      case RayKind::Ground: trace_ground_sight(col, row, eye, endCol, endRow, v.map, v.troop); break;
      case RayKind::Low: trace_low_sight(col, row, eye, endCol, endRow, endHeight, v.map, v.troop); break;
      case RayKind::High: trace_high_sight(col, row, eye, endCol, endRow, endHeight, v.map, v.troop); break;
      case RayKind::Cave:
        trace_cave_sight(col, row, eye, endCol, endRow, endHeight, v.map, v.troop, kCaveSightRange);
        break;
    }
  };
  for (int r = a.firstRow; r <= a.lastRow; ++r) {
    ray(a.firstCol, r);
    ray(a.lastCol, r);
  }
  // The corner cells had their rays above: a ray traced again would mark nothing new.
  for (int c = a.firstCol + 1; c < a.lastCol; ++c) {
    ray(c, a.firstRow);
    ray(c, a.lastRow);
  }
}

// Level rays to every cell of the hex ring of the radius around the eye.
void ring_rays(const Viewer& v, int col, int row, int eye, int radius) {
  int c = col, r = row;
  // Walks out to one corner of the ring; the six sides of `radius` steps then lead round to it
  // again, so radius 2 casts 12 rays. Ends may lie off the map, since a ray stops where it leaves
  // the sight area. A radius of 0 or less casts none.
  for (int i = 0; i < radius; ++i) step(c, r, 0);
  for (int side : {2, 3, 4, 5, 0, 1}) {
    for (int i = 0; i < radius; ++i) {
      trace_low_sight(col, row, eye, c, r, eye, v.map, v.troop);
      step(c, r, side);
    }
  }
}

// A figure in a cave looks ahead: 6 cells along its facing, then a sweep of level rays across.
void fan_rays(const Viewer& v, int col, int row, int eye, int facing) {
  int c = col, r = row;
  for (int i = 0; i < kFanReach; ++i) step(c, r, facing % kHexDirections);
  for (int k : kFanSteps) {
    trace_low_sight(col, row, eye, c, r, eye, v.map, v.troop);
    step(c, r, (facing + k) % 6);
  }
  // The loop traces before it steps, so the cell reached by its last step still needs this ninth
  // ray.
  trace_low_sight(col, row, eye, c, r, eye, v.map, v.troop);
}

int flight_eye(int flags) {
  if (flags & FF_UPPER_LEVEL) return kLowFlightEye;
  if (flags & FF_FLYING_HIGH) return kHighFlightEye;
  return 0;
}

// Night ring radius: the base (by flight) times the daylight, doubled for computer players.
int night_radius(const Viewer& v, int flags, int lowBase, int highBase, int groundBase) {
  const int base = (flags & FF_UPPER_LEVEL) ? lowBase : (flags & FF_FLYING_HIGH) ? highBase : groundBase;
  // A low flyer with base 7 at daylight 2 gets 14, or 28 for a computer player. Daylight 0 leaves
  // no ring.
  const int radius = base * v.daylight;
  return v.computer ? radius * 2 : radius;
}

void look_as_block(const Viewer& v, const Figure& f) {
  const int col = f.col, row = f.row;
  if (!on_map(col, row)) return;
  // Rays begin with the first cell after the eye, so the viewer's own cell is marked here.
  v.map[index_of(col, row)] = kSeen;
  const int flags = f.figureFlags;
  const int eye = elevation_at(col, row) + f.height;
  if (!v.dark && (flags & FF_UPPER_LEVEL)) {
    border_rays(v, col, row, eye + kLowFlightEye, f.height, RayKind::Low);
  } else if (!v.dark && (flags & FF_FLYING_HIGH)) {
    border_rays(v, col, row, eye + kHighFlightEye, f.height, RayKind::High);
  } else if (is_cave(mapCells[index_of(col, row)].terrain)) {
    border_rays(v, col, row, eye, f.height, RayKind::Cave);
  } else if (v.dark && v.daylight <= kDimDaylight) {
    ring_rays(v, col, row, eye + flight_eye(flags), night_radius(v, flags, 7, 9, 5));
  } else {
    border_rays(v, col, row, eye, f.height, RayKind::Ground);
  }
}

void look_in_formation(const Viewer& v, const Troop& t) {
  const SightArea a = sight_area();
  const int shade = troopsHooks.shade();
  const bool dim = v.dark && v.daylight <= kDimDaylight;
  const bool gloomy = t.owner != 0 && shade > kGloomShade;
  int sumCol = 0, sumRow = 0, summed = 0;
  const Figure* first = nullptr;
  for (int i = 0; i < troop_figure_count(t); ++i) {
    const int index = troop_member(t, i);
    const Figure* f = index > 0 && index < kFigureSlots ? figures[index] : nullptr;
    if (!f) continue;
    if (!first) first = f;
    const int col = f->col, row = f->row;
    // One figure off the map ends the marking for the whole troop: marks already made stay, but
    // the border rays from the centre are not cast.
    if (!on_map(col, row)) return;
    const int cell = index_of(col, row);
    // Strictly inside the area all six neighbours belong to it too; on its edge the ring would
    // reach beyond.
    if (col > a.firstCol && col < a.lastCol && row > a.firstRow && row < a.lastRow)
      mark_cell_ring(cell, v.map, row);
    else
      v.map[cell] = kSeen;
    const int flags = f->figureFlags;
    const int eye = elevation_at(col, row) + f->height + flight_eye(flags);
    if (is_cave(mapCells[cell].terrain)) {
      fan_rays(v, col, row, eye, f->facing);
    } else if (dim || gloomy) {
      int radius;
      if (dim) {
        radius = night_radius(v, flags, 12, 14, 10);
      } else {
        // Shade 120 gives 80 / 8 = 10 cells, or 6 for an airborne figure. From shade 193 on the
        // radius is 0 or less and no ring is cast.
        radius = (200 - shade) / 8;
        if (flags & FF_AIRBORNE) radius = radius * 2 / 3;
      }
      ring_rays(v, col, row, eye, radius);
    } else {
      // Only figures that cast neither fan nor ring count toward the centre.
      sumCol += col;
      sumRow += row;
      ++summed;
    }
  }
  if (!summed || !first) return;
  // The mean of cells on the map is on the map as well, so its elevation can be read even if no
  // figure stands there. Height and flight come from the troop's first figure, whether or not it
  // was counted.
  const int col = sumCol / summed, row = sumRow / summed;
  const int eye = elevation_at(col, row) + first->height;
  if (first->figureFlags & FF_UPPER_LEVEL)
    border_rays(v, col, row, eye + kLowFlightEye, first->height, RayKind::Low);
  else if (first->figureFlags & FF_FLYING_HIGH)
    border_rays(v, col, row, eye + kHighFlightEye, first->height, RayKind::High);
  else
    border_rays(v, col, row, eye, first->height, RayKind::Ground);
}

const Figure* first_figure(const Troop& t) {
  const int index = troop_member(t, 0);
  return index > 0 && index < kFigureSlots ? figures[index] : nullptr;
}

}  // namespace

void mark_troop_sight(int troop) {
  const Troop* t = troop >= 0 && troop < kTroopSlots ? troops[troop] : nullptr;
  if (!t || t->figureCount == 0 || t->controller < 1 || t->controller > 4 || t->unitKind == 255) return;
  const int mode = gameMode.load();
  if ((mode != GM_BATTLE && mode != GM_DEPLOYMENT) || plat::flags_test(controlFlags, CF_STOP_BATTLE)) return;
  // The rays index cells by row and width, so the map's size must agree with its cell count.
  if (!mapCells || mapWidth <= 0 || mapWidth * mapHeight != mapCellCount) return;
  const Viewer v{troop, visibilityMaps[t->controller == 1 ? 0 : 1], t->controller != 1,
                 plat::flags_test(uiFlags, UF_DARKNESS), troopsHooks.daylight()};
  if (!v.map) return;
  if (t->figureCount == 1 || (t->moveFlags & 1)) {
    if (const Figure* f = first_figure(*t)) look_as_block(v, *f);
  } else {
    look_in_formation(v, *t);
  }
}

void run_sight_pass() {
  // The control thread runs the pass between its troop steps; the timer thread's upkeep marks the
  // same sight maps.
  WorldLockGuard guard(worldLock);
  // A cursor outside the regiment slots starts again at 0.
  int cursor = sightCursor >= 0 && sightCursor < kRegimentSlots ? sightCursor : 0;
  bool wrapped = false;
  int marked = 0;
  for (int slots = 0; slots < kSightPassSlots && marked < kSightPassMarkings; ++slots) {
    Troop* t = troops[cursor];
    if (t && t->figureCount > 0 && !(t->mapFlags & 3) && t->controller >= 1 && t->controller <= 4) {
      const int before = t->sightCountdown;
      t->sightCountdown = before - 1;
      const uint8_t* own = visibilityMaps[t->controller == 1 ? 0 : 1];
      const Figure* f = first_figure(*t);
      const bool faded = own && f && on_map(f->col, f->row) && own[index_of(f->col, f->row)] < 5;
      // The test uses the value before the decrement: a countdown set to 40 comes due on the 36th
      // visit, when it reads 5. A mark below 5 on the troop's own cell brings the marking forward.
      if (before < 6 || faded) {
        mark_troop_sight(cursor);
        // Set even when mark_troop_sight returned early, so such a troop also waits and uses up
        // one of the call's markings. The random part spreads the troops over different passes.
        t->sightCountdown = kSightCountdownBase + battle_die() % kSightCountdownSpread;
        ++marked;
      }
    }
    if (++cursor == kRegimentSlots) {
      cursor = 0;
      wrapped = true;
    }
  }
  sightCursor = cursor;
  // Fading waits for a full sweep, which takes several calls as each visits at most
  // kSightPassSlots slots.
  if (!wrapped) return;
  const int index = sightDecayIndex & 1;
  if (visibilityMaps[index] && mapCellCount > 0)
    troopsHooks.decayViewMap(visibilityMaps[index], static_cast<uint32_t>(mapCellCount));
  // The index flips even when its map is missing, so each map has its turn every second sweep.
  sightDecayIndex = index ^ 1;
}

void reset_sight() {
  visibilityMaps[0] = visibilityMaps[1] = nullptr;
  sightCursor = 0;
  sightDecayIndex = 0;
}
