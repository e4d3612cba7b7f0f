// The worker orders 120, 121, 122 and 126 (see game_orders.h).
#include <cstdint>
#include <cstdlib>

#include "battle/control/game_orders.h"
#include "battle/control/hooks.h"
#include "battle/control/order_troop_fields.h"
#include "battle/troops/battle_group_scan.h"
#include "battle/troops/hex_geometry.h"
#include "battle/troops/map_objects.h"
#include "battle/troops/map_tables.h"
#include "core/game_clock.h"

namespace {

constexpr int kBridgeSite = 17, kSecondBridgeSite = 45, kTowerSite = 18, kWallSite = 26;
constexpr int kWallSiteExtra = 50;
constexpr int kTerrainWater = 9, kTerrainWall = 17;
constexpr int kWalkAnimation = 1, kWorkAnimation = 13;
constexpr int kStructureSecondsPerStep = 3;

// column x 2^20 + row x 2^8, wrapping like the stored 32-bit word.
int32_t packed_cell(int col, int row) {
  // The low byte stays free for the facing that run_bridge_or_tower adds: column 3, row 5 and
  // facing 2 give 0x300502.
  return static_cast<int32_t>((static_cast<uint32_t>(col) << 20) + (static_cast<uint32_t>(row) << 8));
}

bool on_map(int col, int row) { return col >= 0 && row >= 0 && col < mapWidth && row < mapHeight; }

// Reads the first figure entry unchecked, so callers need a troop whose leading figure exists.
Figure& leader(const MicrocodeRun& run) { return *figures[troops[run.troop]->figureList[0]]; }

bool site_finished(int type, int object) {
  // A negative index means that no site was found, which counts as unfinished. The second bridge
  // type is done from progress 8; the others need 15 in the upper four bits, so 240 is done and
  // 239 is not.
  if (object < 0) return false;
  const int progress = mapObjects[object].params[0];
  return type == kSecondBridgeSite ? progress >= 8 : (progress >> 4) == 15;
}

void set_terrain(int col, int row, int terrain) {
  mapCells[row * mapWidth + col].terrain = static_cast<int8_t>(terrain);
}

int structure_type(int kind) {
  // Kinds 12 and 14 share object type 33; run_structure_site tells them apart by one creation
  // argument.
  switch (kind) {
    case 12:
    case 14: return 33;
    case 13: return 34;
    case 7: return 37;
    default: return -1;
  }
}

// The mound of a finished kind-7 site: the cell and its row neighbours c - 2 .. c + 2 (2, 2, 2 in
// the middle, 1 at the ends), and in the row above the four cells from the one west of the
// north-west neighbour to the one east of the north-east neighbour, by 1 each.
void raise_mound(int col, int row) {
  const int hard = kTerrainHard;
  for (int d = -2; d <= 2; ++d) set_cell_type_and_height(col + d, row, hard, std::abs(d) <= 1 ? 2 : 1);
  // Neighbour offsets depend on whether the row is odd or even, so north-west is looked up by row
  // parity.
  const HexStep nw = hexNeighbours[row & 1][0];
  for (int d = -1; d <= 2; ++d) set_cell_type_and_height(col + nw.dx + d, row + nw.dy, hard, 1);
}

}  // namespace

// Requests one building step per call. Completion is checked before the step, so a site finished
// by an earlier step is reported by a later call.
MicrocodeStep run_bridge_or_tower(MicrocodeRun& run, bool tower) {
  const int kind = run.operand(0), col = run.operand(1), row = run.operand(2);
  int type = -1;
  if (tower && (kind == 10 || kind == 11)) type = kTowerSite;
  if (!tower && (kind == 1 || kind == 2)) type = kind == 1 ? kBridgeSite : kSecondBridgeSite;
  if (type < 0) return run.cut();
  const int object = find_map_object(type, col, row);
  if (site_finished(type, object)) {
    if (type == kSecondBridgeSite) set_terrain(col, row, kTerrainWater);
    // Both tower kinds, 10 and 11, report completion as 10.
    complete_work(run, tower ? 10 : kind);
    return run.cut();
  }
  Troop& t = *troops[run.troop];
  // The site goes into moveTarget before every step: a block-moving worker's walk leaves the
  // target of its troop path there.
  const int facing = tower ? 0 : ((run.operand(3) % 6) + 6) % 6;
  t.moveTarget = packed_cell(col, row) + facing;
  // The origin is recorded only while there is no site yet or when the troop turns to this kind of
  // work, so later steps keep the cell it started from.
  if (object < 0 || work_task(t) != kind) {
    work_task(t) = static_cast<uint8_t>(kind);
    const bool packedRow = tower || kind == 2;
    // Kind 1 keeps the column in the upper 16 bits and the row in the lower: column 3, row 5 gives
    // 196613, where the packed form gives 3147008.
    work_origin(t) =
        packedRow
            ? packed_cell(run.troopCol, run.troopRow)
            : static_cast<int32_t>(static_cast<uint32_t>(run.troopCol) * 65536u + static_cast<uint32_t>(run.troopRow));
  }
  if (tower) {
    controlHooks.buildTowerStep(run.troop);
  } else {
    controlHooks.buildBridgeStep(run.troop);
  }
  return run.next();
}

// A call either walks the worker to the site or, within two cells of it, adds one step and sends
// it to a supply point. The call that finds the count at kWallSteps turns the cell to wall terrain
// and completes the work.
MicrocodeStep run_wall(MicrocodeRun& run) {
  const int col = run.operand(1), row = run.operand(2);
  if (!on_map(col, row) || !on_map(run.operand(3), run.operand(4))) return run.cut();
  if (!worker_path(run, col, row)) return run.cut();
  int site = find_map_object(kWallSite, col, row);
  if (site < 0) site = create_map_object(kWallSite, 0, 0, 0, 0, kCreateAlways, col, row, kWallSiteExtra);
  if (site <= 0) return run.cut();
  MapObject& o = mapObjects[site];
  const bool network = controlHooks.networkGame();
  if (o.params[0] == 0) {
    set_terrain(col, row, kTerrainHard);
    if (network) controlHooks.sendUpdateWall(col, row, o.params[0], kTerrainHard, run.troop);
  }
  if (o.params[0] >= kWallSteps) {
    set_terrain(col, row, kTerrainWall);
    if (network) controlHooks.sendUpdateWall(col, row, o.params[0], kTerrainWall, run.troop);
    complete_work(run, 4);
    return run.cut();
  }
  Troop& t = *troops[run.troop];
  if (cell_distance(run.troopCol, run.troopRow, col, row) < 3) {
    ++o.params[0];
    if (network) controlHooks.sendUpdateWall(col, row, o.params[0], mapCells[row * mapWidth + col].terrain, run.troop);
    int supplyCol = 0, supplyRow = 0;
    if (controlHooks.findSupplyPoint(run.troop, &supplyCol, &supplyRow) &&
        start_worker_walk_near(run, supplyCol, supplyRow)) {
      work_task(t) = 4;
      leader(run).figureFlags |= kFigureWorking;
      return MicrocodeStep::End;
    }
    return run.cut();
  }
  if (start_worker_walk_near(run, col, row)) return MicrocodeStep::End;
  return run.cut();
}

// Advances in phases over repeated calls: walk to the exact cell, create the site, work while
// progress follows the game clock, then finish.
MicrocodeStep run_structure_site(MicrocodeRun& run) {
  const int kind = run.operand(0), col = run.operand(1), row = run.operand(2);
  const int type = structure_type(kind);
  if (type < 0 || !on_map(col, row)) return run.cut();
  Troop& t = *troops[run.troop];
  Figure& lead = leader(run);
  if (run.troopCol != col || run.troopRow != row) {
    if (!start_worker_walk(run, col, row)) return run.cut();
    lead.animKind = kWalkAnimation;
    work_task(t) = static_cast<uint8_t>(kind);
    return MicrocodeStep::End;
  }
  const int now = gameClock.GetSeconds();
  int object = find_map_object(type, col, row);
  if (object < 0) object = create_map_object(type, 0, 0, 0, kind == 14 ? 1 : 0, kCreateAlways, col, row, now);
  if (object <= 0) return MicrocodeStep::End;  // no free object slot yet: try again later
  MapObject& o = mapObjects[object];
  // extra holds the second of creation, so no separate counter is needed: 10 seconds later
  // progress is 10 / 3 = 3.
  const int progress = (now - o.extra) / kStructureSecondsPerStep;
  // Peers hear of a change in the count only, not of every call within the same three seconds.
  if (o.params[0] != progress) {
    o.params[0] = static_cast<uint8_t>(progress);
    if (controlHooks.networkGame()) controlHooks.sendUpdateBuilding(type, col, row, o.params[0], run.troop);
  }
  if (progress < kStructureWorkSteps) {
    lead.figureFlags |= kFigureWorking;
    lead.animKind = kWorkAnimation;
    work_task(t) = 126;
    return MicrocodeStep::End;
  }
  if (kind == 13) set_terrain(col, row, kTerrainHard);
  if (kind == 7) raise_mound(col, row);
  // The word that held the start time now names the building troop, so this has to wait until
  // progress is no longer needed.
  o.extra = static_cast<int16_t>(run.troop);
  work_task(t) = 0;
  lead.animKind = 0;
  complete_work(run, kind);
  return run.cut();
}
