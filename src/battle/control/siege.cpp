/*
 * Picks siege orders for the troop AI and answers questions about structures. try_siege_actions
 * counts calls and offers the job to the owner's idle troops; siege_action collects the nearest
 * wall sites and hands them to the bombarding or burning routine, whose result travels back and
 * sets the next pause. That pause is a negative start value in siegeThrottle, one counter shared
 * by all owners. complex_occupied and find_cover_cell stand apart and work from the map tables and
 * the structure hooks.
 */
#include "battle/control/siege.h"

#include <algorithm>

#include "battle/control/ai_troop_fields.h"
#include "battle/control/hooks.h"
#include "battle/control/random_draw.h"
#include "battle/control/troop_ai_steps.h"
#include "battle/troops/burn_marks.h"
#include "battle/troops/hex_geometry.h"
#include "battle/troops/hooks.h"
#include "battle/troops/map_tables.h"
#include "battle/troops/ranged_handlers.h"
#include "battle/troops/troop_alive.h"
#include "battle/troops/troop_kinds.h"
#include "battle/troops/troop_values.h"

int siegeThrottle = 0;

namespace {

constexpr uint16_t kBurnableArea = 0x6000;
constexpr int kImpassableFrom = 24;
constexpr int kFireReach = 4;

// Null for a cell off the map or when no map is loaded, so callers can probe freely around an
// edge.
MapCell* cell_at(int col, int row) {
  if (!mapCells || col < 0 || row < 0 || col >= mapWidth || row >= mapHeight) return nullptr;
  return &mapCells[row * mapWidth + col];
}

void step(int* col, int* row, int dir) {
  // Rows are offset by half a cell, so the neighbour offsets depend on the parity of the row being
  // left; the entry is fetched before the row changes. The result may lie off the map.
  const HexStep& s = hexNeighbours[*row & 1][dir];
  *col += s.dx;
  *row += s.dy;
}

bool first_object_is_wall_site(const MapCell& c) {
  const int i = c.firstObject;
  return i > 0 && i < mapObjectCapacity && mapObjects && mapObjects[i].type == kWallSiteObject;
}

struct Site {
  int col, row, score;
};

// The wall building sites nearest to both cells, by the sum of the two distances, at most 10.
int nearest_sites(int col, int row, int targetCol, int targetRow, Site* out) {
  int count = 0;
  for (int r = 0; r < mapHeight; ++r) {
    for (int c = 0; c < mapWidth; ++c) {
      if (!first_object_is_wall_site(mapCells[r * mapWidth + c])) continue;
      // The sum favours sites lying between the two cells over sites close to just one of them.
      const Site s{c, r, cell_distance(col, row, c, r) + cell_distance(targetCol, targetRow, c, r)};
      // Insertion into a list sorted by rising score. Equal scores keep the scan order because
      // only a strictly greater entry is passed. When the list is full, a site ranking eleventh is
      // dropped, and a better one pushes the last entry out.
      int at = count;
      while (at > 0 && out[at - 1].score > s.score) --at;
      if (at >= kSiegeCandidates) continue;
      for (int i = std::min(count, kSiegeCandidates - 1); i > at; --i) out[i] = out[i - 1];
      out[at] = s;
      count = std::min(count + 1, kSiegeCandidates);
    }
  }
  return count;
}

bool target_cell(int target, int* col, int* row) {
  if (target >= 0) return leader_cell(target, col, row);
  // A cell arrives negated: -786439 gives 786439, which is 12 * 65536 + 7, so column 12 and row 7.
  const int packed = -target;
  *col = packed >> 16;
  *row = packed & 0xffff;
  return true;
}

int random_facing() { return random_upto(5); }

int burn_or_approach(int troop, const Troop& t, int col, int row, const Site* sites, int count) {
  bool burnt = false;
  for (int i = 0; i < count; ++i) {
    const Site& s = sites[i];
    // The score adds the troop's and the target's distance, so a site burns only when both
    // together are within 4 cells.
    if (s.score > kFireReach || !(cellAreas[s.row * mapWidth + s.col].areaBits & kBurnableArea)) continue;
    burnt = true;
    for (int f = 0; f < troop_figure_count(t); ++f) {
      // The figures roll separately, and a fire counts as laid even when no roll succeeds.
      if (random_upto(10) != 9) continue;
      const int c = s.col + random_between(-2, 2), r = s.row + random_between(-2, 2);
      make_burn_mark(troop, c, r, random_between(1, 3), 0, 0);
    }
  }
  if (burnt) return kSiegeActed;
  for (int i = 0; i < count; ++i) {
    int c = sites[i].col, r = sites[i].row;
    // The direction runs from the site back to the troop, so two steps give a cell on the troop's
    // side. A refused order moves on to the next site.
    const int dir = hex_direction(c, r, col, row);
    step(&c, &r, dir);
    step(&c, &r, dir);
    if (order_move_to(troop, c, r, random_facing(), B_BEWEGEN)) return kSiegeMoved;
  }
  return kSiegeNothing;
}

int bombard_or_approach(int troop, int col, int row, const Site* sites, int count) {
  int longRange = 0;
  get_shot_ranges(troop, nullptr, nullptr, &longRange, nullptr);
  // Four fifths of the long range, so 30 gives 24. The score compared with it includes the
  // target's distance, so the troop itself is nearer to the site than that.
  const int reach = longRange * 8 / 10;
  for (int i = 0; i < count; ++i) {
    if (sites[i].score < reach) {
      order_group_ranged_attack(troop, -1, sites[i].col, sites[i].row);
      return kSiegeActed;
    }
  }
  int approach = reach;
  for (int i = 0; i < count; ++i) {
    // The standoff shrinks with each site tried: from 24 it goes to 16, 11 and 7, and stops at 1.
    // A refused move is thus followed by one aimed closer to the next site.
    approach = std::max(approach * 7 / 10, 1);
    const Site& s = sites[i];
    const int distance = cell_distance(s.col, s.row, col, row);
    int c = s.col, r = s.row;
    // The destination lies on the line from the site to the troop. With site column 10, troop
    // column 30, distance 20 and approach 16 it is column 26. At distance 0 the site's own cell is
    // used, which also avoids a division by zero.
    if (distance > 0) {
      c += (col - s.col) * approach / distance;
      r += (row - s.row) * approach / distance;
    }
    if (order_move_to(troop, c, r, random_facing(), B_BEWEGEN)) return kSiegeMoved;
  }
  return kSiegeNothing;
}

bool idle(const Troop& t) { return t.state == B_NIX || t.state == B_WARTEN; }

}  // namespace

bool complex_occupied(int structure) {
  if (structure < 0 || structure >= complexCount || !complexes) return false;
  const Complex& x = complexes[structure];
  StructureStateView view{};
  if (!troopsHooks.structureState(x.definition, x.complexState, &view) || !view.footprint) return false;
  for (int i = 0; i < view.footprintCount; ++i) {
    // Footprint entries are 4 bytes long, the first two being signed column and row offsets from
    // the anchor.
    const uint8_t* e = view.footprint + 4 * i;
    const int dc = static_cast<int8_t>(e[0]), dr = static_cast<int8_t>(e[1]);
    // With the anchor on an even row, cells on odd rows need one more column because of the
    // half-cell shift; anchor row 4 with offset 1 or -1 gets it, offset 2 does not.
    const int col = x.anchorCol + dc + ((x.anchorRow % 2 == 0 && (dr & 1)) ? 1 : 0);
    const MapCell* c = cell_at(col, x.anchorRow + dr);
    if (!c) continue;
    for (uint16_t slot : c->figureSlots)
      if (slot != 0) return true;
  }
  return false;
}

namespace {

bool cover_cell(int col, int row) {
  const MapCell* c = cell_at(col, row);
  if (!c || !cellAreas) return false;
  // The low bits hold the structure's index; 0 and kComplexNone both mean that the cell belongs to
  // none.
  const int s = cellAreas[row * mapWidth + col].complexRef & kComplexIndexMask;
  if (s == 0 || s == kComplexNone || s >= complexCount) return false;
  const Complex& x = complexes[s];
  StructureGraphic graphic{};
  // The graphic is fetched just for the yes or no answer; its contents are not used.
  return x.complexState < 2 && !(x.complexFlags & 0x01) && troopsHooks.terrainStepCost(c->terrain) < kImpassableFrom &&
         controlHooks.structureGraphic(s, &graphic);
}

}  // namespace

bool find_cover_cell(int* col, int* row, int rings) {
  for (int i = 0; i < rings; ++i) {
    const int start = random_upto(5);
    int c = *col, r = *row;
    for (int k = 0; k < i; ++k) step(&c, &r, start);
    if (i == 0 && cover_cell(c, r)) {
      *col = c, *row = r;
      return true;
    }
    for (int side = 0; side < 6 && i > 0; ++side) {
      // From the corner reached in direction start, the side two sextants further on begins the
      // ring, and six sides of i steps lead back to that corner. Ring 2 from direction 0 walks 2,
      // 3, 4, 5, 0, 1 with two steps each, 12 cells. The caller's cell changes only on success.
      const int dir = (start + 2 + side) % 6;
      for (int k = 0; k < i; ++k) {
        step(&c, &r, dir);
        if (cover_cell(c, r)) {
          *col = c, *row = r;
          return true;
        }
      }
    }
  }
  return false;
}

int siege_action(int troop, int target) {
  if (!troop_alive(troop)) return kSiegeNothing;
  const Troop& t = *troops[troop];
  // Artillery takes precedence for a troop that is also a fire-setter.
  const bool artillery = is_artillery_kind(t.rangedKind);
  if (!artillery && !(t.troopFlags & kFireSetterFlag)) return kSiegeNothing;
  int col = 0, row = 0, targetCol = 0, targetRow = 0;
  if (!leader_cell(troop, &col, &row) || !target_cell(target, &targetCol, &targetRow)) return kSiegeNothing;
  Site sites[kSiegeCandidates];
  const int count = nearest_sites(col, row, targetCol, targetRow, sites);
  if (count == 0) return kSiegeNoSites;
  return artillery ? bombard_or_approach(troop, col, row, sites, count)
                   : burn_or_approach(troop, t, col, row, sites, count);
}

void try_siege_actions(int troop, int target) {
  // The value before the increment is compared, so starting from 0 the calls seeing 0 to 19 return
  // and the one seeing 20 goes on.
  if (siegeThrottle++ < kSiegeThrottleCalls) return;
  siegeThrottle = 0;
  const Troop* t = troop_record(troop);
  if (!t) return;
  const int owner = t->owner;
  for (int r = 0; r < kRegimentSlots; ++r) {
    if (!troop_alive(r) || troops[r]->owner != owner || !idle(*troops[r])) continue;
    if (troops[r]->rangedKind == 0 || !is_engine_troop(r)) continue;
    const int result = siege_action(r, target);
    // kSiegeNoSites is negative like kSiegeNothing and needs its own test. It ends the search
    // because the scan covers the whole map and another troop would find no site either;
    // kSiegeNothing lets the next troop try.
    if (result == kSiegeNoSites || result >= 0) {
      siegeThrottle = result == kSiegeNoSites ? kSiegePauseNoSites : kSiegePauseAfterOrder;
      return;
    }
  }
  for (int r = 0; r < kRegimentSlots; ++r) {
    if (!troop_alive(r) || troops[r]->owner != owner || !idle(*troops[r])) continue;
    if (!(troops[r]->troopFlags & kFireSetterFlag)) continue;
    const int result = siege_action(r, target);
    if (result == kSiegeNoSites || result >= 0) {
      siegeThrottle = kSiegePauseAfterOrder;
      return;
    }
  }
}

void reset_siege_throttle() { siegeThrottle = 0; }
