/*
 * Shows faintly what the pending order would place on the cell under the mouse and leaves the
 * verdict in shared atomic words. draw_order_preview stores the scroll position, which base_of
 * needs, then chooses a routine by order kind. That routine judges the cell through the search
 * functions, writes the words and draws from artLib. Some routines also rewrite pendingOrderKind,
 * so a refused order can be of another kind at the next call.
 */
#include "view/order_preview.h"

#include "battle/troops/hex_geometry.h"
#include "battle/troops/map_objects.h"
#include "battle/troops/map_tables.h"
#include "battle/troops/path_costs.h"
#include "battle/troops/sight.h"
#include "battle/troops/terrain_costs.h"
#include "battle/troops/troop_tables.h"
#include "data/ghlib.h"
#include "data/lib_sprite.h"
#include "display/frame_present.h"
#include "render/blit/sprite_draw_table.h"
#include "render/blit/tinted_sprite_drawer.h"
#include "view/frame_state.h"
#include "view/level_inputs.h"
#include "view/order_preview_search.h"
#include "view/regiment_preview.h"
#include "view/view_inputs.h"

std::atomic<int32_t> orderPreviewResult{-1};
std::atomic<int32_t> orderPreviewFlag{-1};
PreviewCell orderPreviewCell, bridgeEnd1, bridgeEnd2, bridgeAnchor2;

namespace {

constexpr uint32_t kHalfTransparent = 8;
constexpr uint32_t kRedLevel = 7;
constexpr int32_t kHeroReach = 15;  // cells from the hero's leader figure
constexpr uint8_t kHeroClass = 'q';
constexpr uint8_t kVessel = 47;
constexpr uint8_t kBeachedVessel = 45;

// The screen position of a cell: its base and the centre point of the placing sprites.
struct CellPoint {
  int32_t x, y;
};
int32_t scrollX, scrollY;
// Odd rows lie half a cell to the left. At scroll (0, 0) cell (10, 5) gives x = 420 - 21 + 294 =
// 693 and y = 170 + 238 = 408.
CellPoint base_of(Cell c) { return {42 * c.col - 21 * (c.row % 2) + 294 - scrollX, 34 * c.row + 238 - scrollY}; }

void draw_faint(const RleSprite* s, int32_t x, int32_t y) {
  // A missing sprite only leaves the picture out; the verdict words are set independently of it.
  if (s != nullptr) sprite_drawer(SDT_ROW_LEVEL, *s)(x, y, s, kHalfTransparent);
}
const RleSprite* art(int32_t member) { return lib_sprite(artLib, member); }

// A sprite placed at the cell's centre point.
void draw_at_centre(int32_t member, Cell hover) {
  const CellPoint b = base_of(hover);
  draw_faint(art(member), b.x + 21, b.y - 12);
}

// Adding the hot spot cancels the one the drawer subtracts, so the numbers place the sprite's
// edges: the left edge at b.x - 264 and the bottom edge at b.y + 58, whatever the sprite's height.
void draw_tower(Cell hover) {
  const RleSprite* s = art(PREVIEW_TOWER);
  if (s == nullptr) return;
  const CellPoint b = base_of(hover);
  draw_faint(s, b.x + 21 - 35 + sprite_hot_x(*s) - 250, b.y + 58 + sprite_hot_y(*s) - sprite_height(*s));
}

void draw_gate(Cell hover) {
  const CellPoint b = base_of(hover);
  if (const RleSprite* s = art(PREVIEW_GATE_BACK))
    draw_faint(s, b.x + 21 + sprite_hot_x(*s), b.y - 88 + sprite_hot_y(*s));
  if (const RleSprite* s = art(PREVIEW_GATE_FRONT))
    draw_faint(s, b.x + 23 + sprite_hot_x(*s) - sprite_width(*s), b.y - 88 + sprite_hot_y(*s));
}

// The water sprite with its middle on the point.
void draw_water_mark(Cell hover) {
  const RleSprite* s = art(PREVIEW_WATER);
  if (s == nullptr) return;
  const CellPoint b = base_of(hover);
  draw_faint(s, b.x + 21 + sprite_hot_x(*s) - sprite_width(*s) / 2,
             b.y - 12 + sprite_hot_y(*s) - sprite_height(*s) / 2);
}

// Order 23: a landing place beside water.
void preview_landing(Cell hover) {
  // Only the existence of a landing neighbour matters here, so the cell found is not asked for.
  if (!first_landing_neighbour(hover, nullptr)) {
    orderPreviewResult = -1;
    pendingOrderKind = 1;
    return;
  }
  draw_water_mark(hover);
  orderPreviewCell.set(hover.col, hover.row);
  orderPreviewResult = 1;
}

// Without a crossing the order is tried as a landing in the same call. If that fails too,
// pendingOrderKind goes from 17 through 23 to 1 at once. The bridge end words are written only
// when a crossing is found, so after a refusal they keep older values.
void preview_bridge(Cell hover) {
  const int terrain = cell_terrain(hover);
  BridgeAxis axis;
  if (terrain < 10 || terrain > 13 || !find_bridge_axis(hover, &axis)) {
    orderPreviewResult = -1;
    pendingOrderKind = 23;
    preview_landing(hover);
    return;
  }
  bridgeEnd1.set(axis.end1.col, axis.end1.row);
  bridgeEnd2.set(axis.end2.col, axis.end2.row);
  // find_bridge_axis gives directions 6 to 8 and 9 to 11, so axis (7, 10) becomes d1 = 1 and d2 =
  // 4. d1 indexes the three-entry tables below and must stay within 0 to 2.
  const int d1 = axis.direction1 - 6;
  const int d2 = axis.direction2 - 6;
  const Cell anchor1 = bridge_anchor(axis.end1, d1);
  static constexpr int32_t kMember[3] = {PREVIEW_BRIDGE_0, PREVIEW_BRIDGE_1, PREVIEW_BRIDGE_2};
  static constexpr int32_t kDx[3] = {45, 80, 40};
  static constexpr int32_t kDy[3] = {15, 50, 85};
  // The one sprite spans the bridge from the first anchor; the second anchor is only recorded.
  const CellPoint b = base_of(anchor1);
  draw_faint(art(kMember[d1]), b.x + kDx[d1], b.y + kDy[d1]);
  orderPreviewCell.set(anchor1.col, anchor1.row);
  orderPreviewResult = d1;
  orderPreviewFlag = d2;
  const Cell anchor2 = bridge_anchor(axis.end2, d2);
  bridgeAnchor2.set(anchor2.col, anchor2.row);
}

// placing_cost makes cells off the map impassable, so a cell on the map's border fails this test.
bool all_neighbours_passable(Cell c) {
  for (int d = 0; d < 6; ++d)
    if (placing_cost(neighbour(c, d)) > kFigureCostLimit) return false;
  return true;
}

// Kinds other than 17 and 23: valid on passable ground (order 20 with all of its neighbours).
void preview_placing(int32_t kind, Cell hover) {
  // A cost equal to the limit is accepted here, while first_landing_neighbour demands a lower one.
  const bool passable = placing_cost(hover) <= kFigureCostLimit;
  const bool valid = passable && (kind != 20 || all_neighbours_passable(hover));
  // Other kinds are refused even on passable ground, so they never leave a valid result without a
  // meaning.
  const bool known = (kind >= 18 && kind <= 24) || kind == 29;
  if (!valid || !known) {
    orderPreviewResult = -1;
    return;
  }
  orderPreviewResult = 1;
  switch (kind) {
    case 18:
    case 19: draw_at_centre(PREVIEW_SPELL, hover); break;
    case 20: draw_tower(hover); break;
    case 21: draw_gate(hover); break;
    case 22: draw_at_centre(PREVIEW_TRAP, hover); break;
    case 24: draw_at_centre(PREVIEW_FIRE, hover); break;
    case 29: draw_at_centre(PREVIEW_MARK, hover); break;
    default: break;
  }
}

// Order 28: the object must still be where the order found it; then whether its troop could go
// ashore from the water cell under the mouse.
void preview_object_move(Cell hover) {
  // For this order the result word is an input, the object's index, and bridgeEnd1 holds its cell.
  // Neither is changed while the object is found, since the next frame reads them again.
  const int32_t object = orderPreviewResult.load();
  const int32_t ec = bridgeEnd1.col.load(), er = bridgeEnd1.row.load();
  if (object < 1 || (object != find_map_object(kVessel, ec, er) && object != find_map_object(kBeachedVessel, ec, er))) {
    orderPreviewResult = -1;
    pendingOrderKind = 0;
    return;
  }
  orderPreviewFlag = -1;
  if (is_water_terrain(cell_terrain(hover))) {
    const int32_t troop = mapObjects[object].extra;
    const Troop* t = troop >= 0 && troop < kTroopSlots ? troops[troop] : nullptr;
    for (int d = 0; d < 6; ++d) {
      const Cell n = neighbour(hover, d);
      // Stored before the tests, so that after the break it names the neighbour found; with no
      // success it holds the one in direction 5.
      bridgeAnchor2.set(n.col, n.row);
      // The map test must precede step_cost, because cell_index does no range check.
      if (t == nullptr || !on_map(n)) continue;
      if (step_cost(cell_index(n), cell_index(hover), troop, t->figureList[0]) <= kFigureCostLimit) {
        orderPreviewFlag = 1;
        break;
      }
    }
  }
  const RleSprite* s = art(PREVIEW_WATER);
  if (s == nullptr) return;
  const CellPoint b = base_of(hover);
  if (orderPreviewFlag.load() == 1)
    draw_faint(s, b.x + 21, b.y + 108);
  else
    draw_sprite_tinted(b.x + 21, b.y + 108, s, preview_red() | (kRedLevel << 16));
}

// The hero whose order is previewed, close enough to a cell it sees.
bool hero_in_reach(Cell hover) {
  // The active troop may be missing or of another class, and a leader index of 0 means no figure;
  // each case refuses the order. A distance of 14 cells is accepted, 15 is not. The caller must
  // have checked that the cell is on the map, as the visibility map is indexed directly.
  const int32_t active = activeTroop.load();
  const Troop* t = active >= 0 && active < kTroopSlots ? troops[active] : nullptr;
  if (t == nullptr || t->troopClass != kHeroClass) return false;
  const int32_t leader = t->figureList[0];
  const Figure* f = leader > 0 && leader < kFigureSlots ? figures[leader] : nullptr;
  if (f == nullptr || cell_distance(f->col, f->row, hover.col, hover.row) >= kHeroReach) return false;
  const uint8_t* seen = visibilityMaps[0];
  return seen != nullptr && seen[cell_index(hover)] > 0;
}

}  // namespace

void draw_order_preview(int32_t x, int32_t y) {
  if (renderOptions.load() & RO_FRAME_BUFFER) return;
  scrollX = x;
  scrollY = y;
  const Cell hover{hoverCol, hoverRow};
  const int32_t kind = pendingOrderKind.load();
  // Order 28 is handled before the hero test, since it moves a map object and needs no hero in
  // reach.
  if (on_map(hover) && kind == 28) {
    end_3d_pass();
    preview_object_move(hover);
    return;
  }
  if (!on_map(hover) || kind == 0 || !hero_in_reach(hover)) {
    orderPreviewResult = -1;
    return;
  }
  // The 3D pass is ended only once a preview routine is going to run; the returns above leave it
  // as it was.
  end_3d_pass();
  if (kind == 17)
    preview_bridge(hover);
  else if (kind == 23 && is_water_terrain(cell_terrain(hover)))
    preview_landing(hover);
  else if (kind == 23)
    orderPreviewResult = -1;
  else
    preview_placing(kind, hover);
}

// This also clears the object index and cell of an order 28, so one still pending is cancelled at
// its next preview.
void reset_order_preview() {
  orderPreviewResult = -1;
  orderPreviewFlag = -1;
  for (PreviewCell* c : {&orderPreviewCell, &bridgeEnd1, &bridgeEnd2, &bridgeAnchor2}) c->set(-1, -1);
}
