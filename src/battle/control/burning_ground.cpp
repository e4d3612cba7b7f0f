/*
 * A fireball falls onto a cell, sets the ground around it alight ring by ring and later lets it
 * cool in three steps. start_ground_fire fills an effect slot, and tick_ground_fire takes that
 * slot through falling, spreading and cooling until it frees it. Spreading goes through
 * set_alight, where a network host sends the cell to its peers, and receive_set_verbrennt makes
 * the terrain change at the other end. Cooling sends nothing, as it goes by the graphics on the
 * machine's own map.
 */
#include "battle/control/burning_ground.h"

#include <algorithm>

#include "base/world_lock.h"
#include "battle/control/effect_geometry.h"
#include "battle/control/effect_types.h"
#include "battle/control/hooks.h"
#include "battle/control/narrow_fields.h"
#include "battle/troops/figure_damage.h"
#include "battle/troops/hooks.h"
#include "battle/troops/map_objects.h"
#include "battle/troops/map_tables.h"
#include "battle/troops/terrain_change.h"
#include "battle/troops/terrain_costs.h"
#include "battle/troops/troop_tables.h"
#include "platform/sys/byte_order.h"

namespace {

constexpr int kKindGroundFire = 40;
constexpr int kFireStart = 800;
// The fall ends at the first height below this: at 4 a tick, 800 comes down to 168 after 158
// ticks.
constexpr int kLanded = 171;
constexpr int kSpreadRings = 10;
constexpr int kFirstCoolingRings = 11;
constexpr int kCoolingRings = 10;
constexpr int kBurning = 1;
constexpr int kEnded = 100;
constexpr int kPassable = 25;
constexpr int kSendToAll = 2;

int cell_index(HexCell c) { return c.row * mapWidth + c.col; }
// Does no bounds check, so the cell must lie on the map.
MapCell& map_cell(HexCell c) { return mapCells[cell_index(c)]; }
int stage_graphic(int stage) { return transitionBaseTiles[stage]; }

// Sets a cell alight as this machine may: a single game changes it and hurts its figures, the host
// tells the peers first, a joining machine leaves it to the host's message.
void set_alight(const EffectSlot& s, HexCell c) {
  const bool network = controlHooks.networkGame();
  if (network && !controlHooks.networkHost()) return;
  if (network) send_set_verbrennt(c.col, c.row, cell_index(c), kBurning);
  set_cell_terrain(c.col, c.row, cell_index(c), kBurning);
  hit_cell_figures(s.owner, kKindGroundFire, c.col, c.row, 30 + effect_rand() % 11);
}

// One pass of spreading: up to n new cells, ring after ring. True when a cell was set alight.
bool spread(EffectSlot& s, int n) {
  const HexCell centre{s.distX, s.distY};
  const int g = stage_graphic(kBurning);
  int lit = 0;
  // arcA already holds this pass's new total here. A ring is left once `met`, its burning and
  // newly lit cells together, reaches that total, or once n cells are lit. With arcA 2 and n 1,
  // ring 0 only counts the burning centre, and ring 1 lights the first cell that catches.
  for (int r = 0; r < kSpreadRings && lit < n; ++r) {
    const int d = effect_rand() % 6;
    int met = 0;
    bool stopped = false;
    walkRing(centre, r, d, (d + 2) % 6, true, [&](HexCell c) {
      if (stopped) return;
      const MapCell& cell = map_cell(c);
      // The centre needs no burning neighbour, or the fire could not begin; a cell further out
      // needs one and then catches in one try of three.
      if (cell.graphic == g) {
        ++met;
      } else if (!is_water_terrain(cell.terrain) &&
                 (r == 0 || (cell_can_catch_fire(c.col, c.row, g) && effect_rand() % 3 == 0))) {
        set_alight(s, c);
        ++met;
        ++lit;
      }
      stopped = met >= s.arcA || lit >= n;
    });
  }
  return lit > 0;
}

// Turns the cells of rings 0..rings-1 that show stage `from` into stage `to`.
void cool(const EffectSlot& s, int rings, int from, int to) {
  const HexCell centre{s.distX, s.distY};
  for (int r = 0; r < rings; ++r) {
    const int d = effect_rand() % 6;
    walkRing(centre, r, d, (d + 2) % 6, true, [&](HexCell c) {
      MapCell& cell = map_cell(c);
      // Only the graphic is checked, so cells lit by an overlapping fire cool along with this
      // one's.
      if (cell.graphic != stage_graphic(from)) return;
      cell.graphic = static_cast<uint16_t>(stage_graphic(to));
      reskin_burnt_transitions(c.col, c.row, from, to);
    });
  }
}

// True in one pass per mark, as long as `before` is the last pass's `now`: 492 to 500 does not
// pass 500, but 500 to 508 does.
bool passes(int before, int now, int mark) { return before <= mark && now > mark; }

}  // namespace

int start_ground_fire(int caster, int col, int row, int) {
  if (!effect_cell_on_map({col, row})) return -1;
  const int slot = claim_effect_slot(0);
  if (slot < 0) return -1;
  EffectSlot& s = effectSlots[slot];
  const Troop* t = troop_at(caster);
  const int m = t ? t->magic : 0;
  s.owner = i16(caster);
  // A random count from 16m/3 to 8m in whole numbers: magic 10 gives 53 plus 0 to 27, so 53 to 80.
  // Magic 0, or no troop, gives 0, and nothing is set alight.
  s.arcB = i16(16 * m / 3 + effect_rand() % (8 * m + 1 - 16 * m / 3));
  s.arcA = 0;
  s.step = 0;
  s.x = i16(effect_centre_x(col, row));
  s.y = i16(effect_centre_y(row));
  s.startHeight = kFireStart;
  s.distX = i16(col);
  s.distY = i16(row);
  if (!claimEffectObject(slot, col, row)) {
    release_effect_slot(slot);
    return -1;
  }
  set_effect_slot_kind(slot, kKindGroundFire);
  return slot;
}

void tick_ground_fire(int ticks, int, int slot) {
  EffectSlot& s = effectSlots[slot];
  if (s.startHeight >= kLanded) {
    // A pass of no ticks still lowers the ball by 5, so the fall goes on.
    s.startHeight = i16(s.startHeight - (ticks < 1 ? 5 : 4 * ticks));
    return;
  }
  const int before = s.step;
  s.step = i16(before + ticks);
  bool changed = false;
  if (s.arcA < s.arcB) {
    // The total grows by a cell per 8 ticks, at least one a pass, up to arcB: 20 ticks add 2. It
    // grows by n even when spread finds fewer cells, so spreading ends also where nothing can
    // burn.
    const int grown = std::min<int>(s.arcA + std::max(ticks / 8, 1), s.arcB);
    const int n = grown - s.arcA;
    s.arcA = i16(grown);
    changed = spread(s, n);
  } else if (s.arcA != kEnded) {
    // The marks are tested in this order so that a long pass crossing more than one takes a cell
    // through the stages in turn.
    if (passes(before, s.step, 500)) {
      cool(s, kFirstCoolingRings, 1, 2);
      changed = true;
    }
    if (passes(before, s.step, 1000)) {
      cool(s, kCoolingRings, 2, 3);
      changed = true;
    }
    if (passes(before, s.step, 1500)) {
      cool(s, kCoolingRings, 3, 0);
      s.arcA = kEnded;
      changed = true;
    }
  }
  if (changed) troopsHooks.groundChanged(kGroundRedraw);
  if (s.step >= 100 && s.arcA == kEnded) {
    release_effect_object(slot);
    free_effect_slot(slot);
  }
}

bool cell_can_catch_fire(int col, int row, int g) {
  const MapCell* cell = map_cell_at(col, row);
  if (!cell) return false;
  const bool wall = cell->terrain == TERRAIN_WALL;
  if (terrain_cost(0, cell->terrain) >= kPassable && !wall) return false;
  for (int dir = 0; dir < 6; ++dir) {
    const HexCell at = hex_neighbour({col, row}, dir);
    const MapCell* n = map_cell_at(at.col, at.row);
    if (!n || n->graphic != g) continue;
    const bool neighbourWall = n->terrain == TERRAIN_WALL;
    // Fire moves level or downhill: a cell at height 1 catches from a neighbour at 2, but not the
    // other way round. Between two walls height does not count, and a burning wall lights nothing
    // but walls.
    if ((cell->elevation <= n->elevation && !neighbourWall) || (wall && neighbourWall)) return true;
  }
  return false;
}

void reskin_burnt_transitions(int col, int row, int from, int to) {
  if (from < 0 || from >= kTerrainSets || to < 0 || to >= kTerrainSets) return;
  const int slots = map_object_slots();
  for (int dir = 0; dir < 6; ++dir) {
    const HexCell at = hex_neighbour({col, row}, dir);
    const MapCell* n = map_cell_at(at.col, at.row);
    if (!n) continue;
    int index = n->firstObject;
    // Index 0 ends the chain, and `seen` stops the walk after as many steps as there are slots, so
    // a chain that loops cannot hang it.
    for (int seen = 0; index >= 1 && index < slots && seen < slots; ++seen) {
      MapObject& o = mapObjects[index];
      if (o.type == kObjTransition && o.graphicId != 0) {
        const uint16_t* table = transitionTiles[from];
        const uint16_t* at = std::find(table, table + kTransitionMasks, static_cast<uint16_t>(o.graphicId));
        // A graphic that is not in the old stage's table is left as it is.
        if (at != table + kTransitionMasks) o.graphicId = transitionTiles[to][at - table];
      }
      index = o.next;
    }
  }
}

void send_set_verbrennt(int col, int row, int cell, int stage) {
  uint8_t out[kSetVerbrenntBytes];
  const int words[] = {col, row, cell, stage};
  for (int i = 0; i < 4; ++i) store_le<int32_t>(out + 4 * i, words[i]);
  troopsHooks.gamecomSend(kSendToAll, out, kSetVerbrenntBytes, kMsgSetVerbrennt);
}

bool receive_set_verbrennt(int type, bool fromHost, const uint8_t* payload, int size) {
  if (type != kMsgSetVerbrennt) return false;
  if (!fromHost || !payload || size < kSetVerbrenntBytes) return true;
  const auto word = [&](int i) { return static_cast<int32_t>(read_le32(payload + 4 * i)); };
  const int col = word(0), row = word(1), cell = word(2), stage = word(3);
  // Taken before mapCells is tested, so that the checks and the change happen under one hold of
  // the lock.
  WorldLockGuard lock(worldLock);
  if (!mapCells || cell < 0 || cell >= mapCellCount || stage < 0 || stage >= kTerrainSets) return true;
  set_cell_terrain(col, row, cell, stage);
  return true;
}
