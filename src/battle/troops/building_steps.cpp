#include "battle/troops/building_steps.h"

#include "battle/troops/battle_group_scan.h"
#include "battle/troops/building_messages.h"
#include "battle/troops/hooks.h"
#include "battle/troops/map_objects.h"
#include "battle/troops/map_tables.h"
#include "battle/troops/move_order.h"
#include "battle/troops/path_search.h"
#include "battle/troops/supply_point.h"
#include "battle/troops/troop_tables.h"

namespace {

constexpr int kLocalPlayer = 1;
constexpr int kLastStage = 15;
constexpr int kStageStep = 16;
constexpr int kFordDoneAbove = 7;

struct Site {
  Troop* troop;
  Figure* lead;
  HexCell anchor;
  int d;
  int type;
};

bool on_map(HexCell c) { return mapCells && c.col >= 0 && c.row >= 0 && c.col < mapWidth && c.row < mapHeight; }
int cell_index(HexCell c) { return c.row * mapWidth + c.col; }

bool read_site(int troop, int type, Site* out) {
  Troop* t = troop_at(troop);
  Figure* lead = t ? member_figure(*t, 0) : nullptr;
  if (!lead || !figureMotions[t->figureList[0]]) return false;
  const uint32_t target = static_cast<uint32_t>(t->moveTarget.get());
  const HexCell anchor{static_cast<int>(target >> 20), static_cast<int>((target >> 8) & 0xfff)};
  if (!on_map(anchor)) return false;
  *out = {t, lead, anchor, static_cast<int>((target & 0xff) % 6), type};
  return true;
}

// The building object on the anchor; created (with the direction as progress) when `create` is set
// and there is none. -1 when there is none.
int site_object(const Site& s, bool create, int extra) {
  int object = find_map_object(s.type, s.anchor.col, s.anchor.row);
  if (object < 0 && create) {
    object = create_map_object(s.type, s.d, 0, 0, 0, kCreateAlways, s.anchor.col, s.anchor.row, extra);
    if (object <= 0) object = -1;
  }
  return object;
}

// Whether this step builds: the worker is back at the site, or the site is untouched.
bool builds_now(const Site& s) {
  if (!(s.lead->figureFlags & kFlagCarrying)) return true;
  const int object = find_map_object(s.type, s.anchor.col, s.anchor.row);
  return object >= 0 && (mapObjects[object].params[0] >> 4) == 0;
}

int bridge_row(int stage) {
  switch (stage) {
    case 0: return 0;
    case 4: return 1;
    case 8: return 2;
    case 12: return 3;
    default: return stage >= 14 ? 4 : -1;
  }
}

bool send_progress(const Site& s) { return troopsHooks.multiplayerOn() && s.troop->controller == kLocalPlayer; }

// Sets the move order of the way to come and flips the worker's half.
void walk(const Site& s, int troop, HexCell target) {
  s.lead->figureFlags ^= kFlagCarrying;
  set_move_target(troop, target.col, target.row, s.d, B_BEWEGEN);
}

// The target of a worker carrying material back: the anchor, moved to either side of the bridge
// line with probability 2/3 and along it by a third of the stage.
HexCell return_target(const Site& s, int stage) {
  HexCell target = s.anchor;
  if (troopsHooks.random() % 3 != 0) {
    const int e = (s.d + 2) % 6;
    const int steps = troopsHooks.random() % 2 + 1;
    const int dy = hexNeighbours[0][e].dy * steps;
    target.col += hexNeighbours[0][e].dx * steps;
    if ((target.row & 1) && (dy & 1)) target.col -= 1;
    target.row += dy;
  }
  return bridge_line_cell(target, s.d, stage / 3);
}

bool fetch_path(HexCell from, HexCell to, int troop) {
  return find_figure_path(from.col, from.row, to.col, to.row, troop, 0, kPathIgnoreTargetFigures) > 0;
}

HexCell fallback_site(const Site& s) {
  const bool rowPacked = s.type != kObjBridgeSite;
  return worker_build_site(s.troop->buildSite, rowPacked);
}

// A bridge's or ford's building step: 1 when the work is complete. `laid` gets the first cell of
// the row laid, unchanged when none was.
int build_bridge_part(const Site& s, int troop, HexCell* laid) {
  const int object = site_object(s, true, 0);
  if (object < 0) return 0;
  uint8_t& progress = mapObjects[object].params[0];
  if (s.type == kObjFordSite) return ++progress > kFordDoneAbove ? 1 : 0;
  const int stage = progress >> 4;
  const int n = bridge_row(stage);
  int cells[3] = {-1, 0, 0};
  const int elevation = mapCells[cell_index(s.anchor)].elevation;
  if (n >= 0) {
    HexCell c = bridge_line_cell(s.anchor, s.d, n);
    *laid = c;
    for (int k = 0; k < 3; ++k, c = hex_neighbour(c, (s.d + 2) % 6)) {
      if (!on_map(c)) continue;
      MapCell& cell = mapCells[cell_index(c)];
      cell.terrain = static_cast<int8_t>(kTerrainBridge);
      cell.elevation = static_cast<int8_t>(elevation);
      cells[k] = cell_index(c);
    }
    if (cells[0] < 0) cells[0] = cells[1] >= 0 ? cells[1] : cells[2];  // -1 only when none was laid
    for (int k = 1; k < 3; ++k)
      if (cells[k] < 0) cells[k] = cells[0];
  }
  if (stage == kLastStage) return 1;
  progress = static_cast<uint8_t>(progress + kStageStep);
  if (send_progress(s)) send_update_bruecke(s.anchor.col, s.anchor.row, progress, cells, elevation, troop);
  return 0;
}

// The tower's walls at stage 12: the anchor, both rings, and the cells two steps out in each
// direction, ramps in directions 0 and 3. The two-step cells are walked (each step with the parity
// of its own row), so they lie on the six straight lines and none meets a second-ring cell.
void raise_tower(const Site& s, uint8_t progress, int troop) {
  const HexCell a = s.anchor;
  set_cell_type_and_height(a.col, a.row, kTerrainWall, 0);
  int walls[18], ramps[2];
  int wallCount = 0, rampCount = 0;
  const auto mark = [&](HexCell c, int terrain) {
    if (!on_map(c)) return;
    mapCells[cell_index(c)].terrain = static_cast<int8_t>(terrain);
    if (terrain == kTerrainRamp)
      ramps[rampCount++] = cell_index(c);
    else
      walls[wallCount++] = cell_index(c);
  };
  mark(a, kTerrainWall);
  for (int dir = 0; dir < kHexDirections; ++dir) mark(hex_neighbour(a, dir), kTerrainWall);
  for (int dir = 0; dir < 6; ++dir)
    mark(hex_neighbour(hex_neighbour(a, dir), dir), dir == 0 || dir == 3 ? kTerrainRamp : kTerrainWall);
  if (send_progress(s)) send_tower_cells(a.col, a.row, progress, ramps, rampCount, walls, wallCount, troop);
}

}  // namespace

HexCell bridge_line_cell(HexCell anchor, int d, int n) {
  HexCell c = anchor;
  for (int i = 0; i < n; ++i) c = hex_neighbour(c, i % 2 == 0 ? d : (d + 1) % 6);
  return c;
}

HexCell worker_build_site(int32_t site, bool rowPacked) {
  const uint32_t v = static_cast<uint32_t>(site);
  if (rowPacked) return {static_cast<int>(v >> 20), static_cast<int>((v >> 8) & 0xfff)};
  return {static_cast<int>(v >> 16), static_cast<int>(v & 0xffff)};
}

int build_bridge_step(int troop) {
  Site s{};
  const Troop* t = troop_at(troop);
  if (!t || !read_site(troop, t->buildKind == kBuildFord ? kObjFordSite : kObjBridgeSite, &s)) return 0;
  const int object = find_map_object(s.type, s.anchor.col, s.anchor.row);
  const int stage = object >= 0 ? mapObjects[object].params[0] >> 4 : 0;
  HexCell start{s.lead->col, s.lead->row};
  if (builds_now(s) && build_bridge_part(s, troop, &start) == 1) return 1;

  HexCell target;
  if (!(s.lead->figureFlags & kFlagCarrying)) {
    if (!find_supply_point(troop, &target.col, &target.row)) target = fallback_site(s);
    if (!fetch_path(start, target, troop)) figureMotions[s.troop->figureList[0]]->pathStatus = kPathNone;
  } else {
    target = return_target(s, stage);
  }
  walk(s, troop, target);
  return 0;
}

int build_tower_step(int troop) {
  Site s{};
  if (!read_site(troop, kObjTowerSite, &s)) return 0;
  int object = find_map_object(s.type, s.anchor.col, s.anchor.row);
  const int stage = object >= 0 ? mapObjects[object].params[0] >> 4 : 0;
  if (builds_now(s)) {
    object = site_object(s, true, kTowerExtra);
    if (object < 0) return 0;
    uint8_t& progress = mapObjects[object].params[0];
    const int now = progress >> 4;
    if (now == kLastStage) return 1;
    progress = static_cast<uint8_t>(progress + kStageStep);
    if (now == 12) {
      raise_tower(s, progress, troop);
    } else if (send_progress(s)) {
      send_update_turm(s.anchor.col, s.anchor.row, progress, -1, {0, 0, 0}, troop);
    }
  }

  HexCell target;
  const HexCell start{s.lead->col, s.lead->row};
  if (!(s.lead->figureFlags & kFlagCarrying)) {
    const bool supply = find_supply_point(troop, &target.col, &target.row);
    bool found = supply && fetch_path(start, target, troop);
    if (!found) {
      target = fallback_site(s);
      found = fetch_path(start, target, troop);
    }
    if (!found) figureMotions[s.troop->figureList[0]]->pathStatus = kPathNone;
  } else {
    target = return_target(s, stage);
  }
  walk(s, troop, target);
  return 0;
}
