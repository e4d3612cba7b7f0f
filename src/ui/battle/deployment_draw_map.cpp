// The deployment screen's map area in its three kinds: the level's overview picture stretched into
// a square, the deployment map with the troop markers, the order previews and the carried entry,
// and the battle view drawn full size and stretched down.
#include <algorithm>

#include "base/shared_flags.h"
#include "base/world_lock.h"
#include "battle/troops/battle_group.h"
#include "battle/troops/group_slot.h"
#include "battle/troops/hex_geometry.h"
#include "battle/troops/map_tables.h"
#include "battle/troops/path_search.h"
#include "battle/troops/path_work_maps.h"
#include "battle/troops/sight.h"
#include "battle/troops/troop_tables.h"
#include "core/battle_loop.h"
#include "display/frame_present.h"
#include "gfx3d/model_list.h"
#include "render/primitives/lines.h"
#include "ui/battle/deployment_draw.h"
#include "ui/battle/deployment_paint.h"
#include "ui/battle/deployment_screen.h"
#include "ui/battle/order_drawing.h"
#include "view/battle_frame.h"
#include "view/frame_state.h"
#include "view/level_inputs.h"
#include "view/view_inputs.h"

using namespace deploy_paint;

namespace {

constexpr int kLocalPlayer = 0;
constexpr int kLocalView = 0;
constexpr uint8_t kRingFigure = 0x80;
constexpr uint8_t kBlockMove = 0x1;
constexpr int kAttackRadius = 35, kFigureRadius = 7, kStructureRadius = 14;
constexpr int kSpellcasterClass = 36, kSpellcasterRange = 20;
// Serves both as the mask of the 13 low bits of complexRef and as their value for no complex, when
// all of them are set.
constexpr int kNoComplex = 0x1fff;
constexpr int kRouteSearch = PATH_MARK_ROUTE;

// Cells are columns and rows of the map, Points are pixels on the screen; cell_point and
// pointer_cell convert between them.
struct Cell {
  int col, row;
  bool operator==(const Cell&) const = default;
};
struct Point {
  int32_t x, y;
};

bool in_map(const Cell& c) { return c.col >= 0 && c.row >= 0 && c.col < mapWidth && c.row < mapHeight; }

// Odd rows lie 4 pixels further left, which gives the hex pattern. A cell outside the map or the
// view still gets a point, and the caller's clip has to cut what is drawn there.
Point cell_point(const Cell& c) {
  return {kDeployMapArea.left + 3 + kDeployCellWidth * c.col - ((c.row & 1) ? 4 : 0) - deployView.left,
          kDeployMapArea.top - 7 + kDeployRowHeight * c.row - deployView.top};
}

// Undoes cell_point without regard to the odd rows' shift: on a cell's own point the sums before
// the division are cell width * col + 7 (+ 3 in odd rows) and row height * row + 3, so the same
// cell comes back while cells are wider than 7 pixels. The clamp gives a cell even for a pointer
// off the map, and cell 0, 0 for an empty map, so users still test in_map where they index.
Cell pointer_cell() {
  const int col = (mouseX.load() - kDeployMapArea.left + 4 + deployView.left) / kDeployCellWidth;
  const int row = (mouseY.load() - kDeployMapArea.top + 10 + deployView.top) / kDeployRowHeight;
  return {std::clamp(col, 0, std::max(0, mapWidth - 1)), std::clamp(row, 0, std::max(0, mapHeight - 1))};
}

bool pointer_in_map() {
  const int32_t x = mouseX.load(), y = mouseY.load();
  return x >= kDeployMapArea.left && x < kDeployMapArea.right && y > kDeployMapArea.top && y < kDeployMapArea.bottom;
}

// The bounds test must come first, since it guards the index; without a visibility map nothing
// counts as seen.
bool seen(const Cell& c) {
  const uint8_t* view = visibilityMaps[kLocalView];
  return in_map(c) && view != nullptr && view[c.row * mapWidth + c.col] != 0;
}

Cell figure_place(const Figure& f) { return {f.col.get(), f.row.get()}; }

// --- Kind 0 and 2 ---

void draw_overview_picture() {
  {
    BackTarget back;
    if (!back.ok()) return;
    back.clip(kDeployMapArea.left, kDeployMapArea.top, kDeployMapArea.right, kDeployMapArea.bottom);
    draw_art(kBackground, 0, 0);
  }
  plat::dd::Surface* back = back_buffer();
  // The background is already drawn at this point, so a missing or too small picture leaves the
  // area plain instead of stale.
  if (back == nullptr || panelSurface == nullptr || panelSurface->width() < 309 || panelSurface->height() < 309) return;
  const plat::dd::Rect from{1, 1, 308, 308}, to{565, kDeployMapArea.top, 925, kDeployMapArea.bottom};
  back->Blt(&to, panelSurface, &from, deployStretchFlags);
}

void draw_reduced_battle_view(const CDeploymentScreen& s) {
  plat::dd::Surface* back = back_buffer();
  plat::dd::Surface* off = offscreen();
  if (back == nullptr || off == nullptr) return;
  // Stores the whole screen, because the battle view is about to be drawn over the back buffer at
  // full size. The reduced copy then goes into the stored picture, and the final restore brings
  // back the screen with the new map area in it.
  keep(0, 0, back->width(), back->height());
  {
    BackTarget target;
    if (!target.ok()) return;
    groundDirty = 2;
    uiFlags.fetch_or(0x200);
    fogOfWar.fetch_and(~(FOG_MINIMAP_ALL | FOG_OFF | FOG_ALL_OBJECTS));
    // A carried group has the top bit set and is negative as an int32_t, so it fails this test and
    // the view is drawn as if nothing were carried.
    const bool carried = dragMode == DRAG_LIST_ENTRY && carriedEntry >= 0 && carriedEntry < s.troopCount;
    const int32_t troop = carried ? s.troopList[carriedEntry] : -1;
    // Without a carried troop both become -1, while pendingOrderKind below keeps the value it had.
    selectedTroop.store(troop);
    activeTroop.store(troop);
    if (carried) pendingOrderKind.store(1);
    viewScroll[0] = deployView.left + 336;
    viewScroll[1] = deployView.top + 238;
    // Uses viewScroll[0] from just above, so the scroll has to be set first. These shared values
    // are the input of draw_battle_view and are not put back afterwards.
    gameMouse[0] = viewScroll[0] + mouseX.load() - 384;
    gameMouse[1] = deployView.top + 272 + mouseY.load() + 64;
    plat::flags_clear(runFlags, RUN_OPTION_BIT0);
    renderOptions.fetch_and(~(RO_OPTION_BIT3 | RO_OPTION_BIT2));
    WorldLockGuard world(worldLock);
    draw_battle_view(viewScroll[0], viewScroll[1], gameMouse[0], gameMouse[1]);
  }
  // 531 * 3 / 2 = 796 by 540 pixels of the full-size view are shrunk into the map area. On a
  // smaller back buffer the stretch is left out, and the restore shows the former map area again.
  const plat::dd::Rect from{0, 0, 531 * 3 / 2, 360 * 3 / 2};
  const plat::dd::Rect to{kDeployMapArea.left, kDeployMapArea.top, kDeployMapArea.right, kDeployMapArea.bottom};
  if (from.right <= back->width() && from.bottom <= back->height()) off->Blt(&to, back, &from, deployStretchFlags);
  restore(0, 0, back->width(), back->height());
}

// --- Kind 1 ---

// The view window of the deployment map copied into the map area; where the window reaches past
// the map (a map narrower or lower than the area), the area is black.
void copy_map_window(const CDeploymentScreen& s) {
  plat::dd::Surface* back = back_buffer();
  if (back == nullptr || s.mapSurface == nullptr) return;
  const DeployRect& v = deployView;
  const int32_t w = kDeployMapArea.right - kDeployMapArea.left, h = kDeployMapArea.bottom - kDeployMapArea.top;
  // The window cut to the map. For an area 500 wide, v.left = -50 and a map 400 wide, the source
  // runs from 0 to 400 and is copied 50 pixels into the area, leaving 50 black pixels on either
  // side.
  const plat::dd::Rect from{std::max(v.left, 0), std::max(v.top, 0), std::min(v.left + w, s.mapSurface->width()),
                            std::min(v.top + h, s.mapSurface->height())};
  // The fill is needed just when some of the area will not be covered by the copy, and must come
  // before it.
  const bool whole = from.left == v.left && from.top == v.top && from.right == v.left + w && from.bottom == v.top + h;
  if (!whole) {
    const plat::dd::Rect area{kDeployMapArea.left, kDeployMapArea.top, kDeployMapArea.right, kDeployMapArea.bottom};
    back->Blt(&area, nullptr, nullptr, plat::dd::DDBLT_COLORFILL, 0);
  }
  if (from.right <= from.left || from.bottom <= from.top) return;
  back->BltFast(kDeployMapArea.left + from.left - v.left, kDeployMapArea.top + from.top - v.top, s.mapSurface, &from,
                deployCopyFlags);
}

// The high bit of classLetter picks the ring, which has no direction; otherwise the remainder
// keeps facing within six arrows, so 7 uses the same one as 1.
const uint8_t* figure_arrow(const Figure& f) {
  return deployArrowMasks[(f.classLetter & kRingFigure) ? kRingMask : f.facing % 6];
}

void draw_figure_arrow(const Figure& f, const Point& p, uint16_t colour) {
  draw_mask8(figure_arrow(f), colour, p.x - 5, p.y - 2);
}

// Height lifts the marker up the screen by 6 pixels for 34 units of altitude: 17 gives 3 pixels,
// and 20 also gives 3 after rounding down.
Point figure_point(const Figure& f) {
  Point p = cell_point(figure_place(f));
  p.y -= f.altitude * 6 / 34;
  return p;
}

// The troop's marker: every seen figure's arrow, or its icon on the first figure's cell point;
// `dx`, `dy` move it (the outline).
void draw_marker(const Troop& t, uint16_t colour, int32_t dx, int32_t dy) {
  const int slot = deploy_marker_slot(t);
  // Goes by fullStrength, not by the figures left, so a troop of many that is down to one figure
  // still shows an arrow. A troop of full strength below 2 and without an icon slot shows nothing.
  if (t.fullStrength >= 2) {
    for (int i = 0; i < t.figureCount; ++i) {
      const Figure* f = member_figure(t, i);
      if (f == nullptr || !seen(figure_place(*f))) continue;
      const Point p = figure_point(*f);
      draw_figure_arrow(*f, {p.x + dx, p.y + dy}, colour);
    }
  } else if (slot >= 0) {
    const Figure* f = member_figure(t, 0);
    if (f == nullptr || !seen(figure_place(*f))) return;
    const Point p = figure_point(*f);
    draw_marker_mask(markerMasks[slot], colour, p.x + dx, p.y + dy);
  }
}

void draw_troop_markers(const CDeploymentScreen& s) {
  for (int i = 0; i < kRegimentSlots; ++i) {
    const Troop* t = troop_at(i);
    if (t == nullptr || t->figureCount == 0 || (t->mapFlags & 1) != 0) continue;
    if (i == s.currentTroop && deployOrderMode != 0) {
      // Four white copies, each one pixel off, leave a white rim once the marker in the side's
      // colour is drawn over them at the end of the loop.
      for (const Point d : {Point{-1, 0}, Point{1, 0}, Point{0, -1}, Point{0, 1}}) draw_marker(*t, white(), d.x, d.y);
      if (const Figure* first = member_figure(*t, 0)) {
        // The order previews and draw_route start from currentCell, so the markers have to be
        // drawn before draw_order_preview. Without a first figure the former cell stays.
        currentCell[0] = first->col.get();
        currentCell[1] = first->row.get();
      }
      // The result is kept for the current troop alone; the same call for other troops below drops
      // it.
      lastOrderOpcode = draw_troop_orders(i, kDrawOrders, s.currentTroop);
    } else if ((deployShowFlags & 2) && t->owner == kLocalPlayer) {
      draw_troop_orders(i, kDrawOrders, s.currentTroop);
    }
    draw_marker(*t, deploy_side_colour(t->side), 0, 0);
  }
}

// A route from the current cell to `to`, marked in pathMarks, and the marks of the view window.
void draw_route(const CDeploymentScreen& s, const Cell& to, uint16_t colour) {
  // Marks of an earlier search would otherwise be drawn as part of this route.
  clear_path_marks();
  find_figure_path(currentCell[0], currentCell[1], to.col, to.row, s.currentTroop, 0, kRouteSearch);
  // The marks are indexed with the map's own width and height, so the work map must exist and have
  // the map's number of cells.
  if (pathMarks == nullptr || workMapCells != mapCellCount) return;
  // Just the cells under the view window are looked at, cut to the map so that the index below
  // stays in range.
  const int c0 = std::max(deployView.left / kDeployCellWidth, 0),
            c1 = std::min(deployView.right / kDeployCellWidth, mapWidth - 1);
  const int r0 = std::max(deployView.top / kDeployRowHeight, 0),
            r1 = std::min(deployView.bottom / kDeployRowHeight, mapHeight - 1);
  for (int r = r0; r <= r1; ++r)
    for (int c = c0; c <= c1; ++c)
      if (pathMarks[r * mapWidth + c] == kRouteMark) {
        const Point p = cell_point({c, r});
        draw_mask8(deployArrowMasks[kPathMarkMask], colour, p.x, p.y);
      }
}

// Looks at the cell's first figure slot alone. The cell is not checked here: callers must have
// tested in_map, and the same holds for structure_cell.
const Troop* first_figure_troop(const Cell& c) {
  const Figure* f = figure_at(mapCells[c.row * mapWidth + c.col].figureSlots[0].get());
  return f != nullptr ? troop_at(f->troop.get()) : nullptr;
}

bool structure_cell(const Cell& c) {
  return cellAreas != nullptr && (cellAreas[c.row * mapWidth + c.col].complexRef.get() & kNoComplex) < kNoComplex;
}

// The cell the troop attacks `m` from: its own cell within range, else a cell on the line from m
// toward the troop.
Cell approach_cell(const Troop& t, const Cell& m, const Cell& current) {
  int range = -1;
  if (t.rangedKind != 0) {
    range = t.longRange;
  } else if (t.troopClass == kSpellcasterClass) {
    range = kSpellcasterRange;
  }
  // A troop without a ranged attack goes to the target cell itself.
  if (range < 0) return m;
  // The troop stays where it is if the target lies within two thirds of its range, not the full
  // range: with range 24 that is 16 cells.
  int g = range * 2 / 3;
  if (g >= cell_distance(m.col, m.row, current.col, current.row)) return current;
  const int k = hex_direction12(m.col, m.row, current.col, current.row);
  if (k < 0 || k >= kHexDirections) return m;
  Cell a = m;
  auto step = [&] {
    // The neighbour offsets differ between even and odd rows, so they are looked up anew for the
    // row reached so far.
    const HexStep& d = hexNeighbours[a.row & 1][k];
    a = {a.col + d.dx, a.row + d.dy};
  };
  step();
  // With g = 16 and a direction up to 5 the loop makes 17 steps, 18 with the one before it;
  // directions above 5 use up 2 of g per step and make 9 here, 10 in all. The cell reached may lie
  // off the map, which preview_attack tests.
  while (g >= 0) {
    step();
    g -= k > 5 ? 2 : 1;
  }
  return a;
}

void draw_line_between(const Cell& a, const Cell& b, uint16_t colour) {
  const Point p = cell_point(a), q = cell_point(b);
  draw_line16(p.x, p.y, q.x, q.y, colour);
}

void preview_attack(const CDeploymentScreen& s, const Troop& t) {
  const Cell m = pointer_cell(), current{currentCell[0], currentCell[1]};
  const Cell a = approach_cell(t, m, current);
  if (!in_map(m) || !in_map(a)) return;
  // The two cells are the same for a troop without a ranged attack, and then there is no line of
  // fire to show.
  if (!(a == m)) draw_line_between(m, a, red());
  const Point pm = cell_point(m);
  draw_circle16(pm.x, pm.y, kAttackRadius, red());
  const Troop* there = first_figure_troop(m);
  // The inner white ring shows that the order would meet something: here a troop of another owner,
  // in preview_defence one of the local player's, and in both a larger ring for a structure.
  if (there != nullptr && there->owner != kLocalPlayer) draw_circle16(pm.x, pm.y, kFigureRadius, white());
  if (structure_cell(m)) draw_circle16(pm.x, pm.y, kStructureRadius, white());
  draw_route(s, a, red());
  draw_line_between(current, a, red());
}

void preview_defence(const CDeploymentScreen& s, const Troop& t) {
  const Cell m = pointer_cell();
  const Point pm = cell_point(m);
  draw_circle16(pm.x, pm.y, kAttackRadius, green());
  // Tested before the cell is used as an index below; the clamp in pointer_cell is not enough when
  // the map has no cells.
  if (!in_map(m)) return;
  const Troop* there = first_figure_troop(m);
  if (there != nullptr && there->owner == kLocalPlayer) draw_circle16(pm.x, pm.y, kFigureRadius, white());
  if (structure_cell(m)) draw_circle16(pm.x, pm.y, kStructureRadius, white());
  draw_route(s, m, deploy_side_colour(t.side));
  const Point from = cell_point({currentCell[0], currentCell[1]});
  // The straight line ends at the pointer itself, while the route ends at the cell under it.
  draw_line16(from.x, from.y, mouseX.load(), mouseY.load(), green());
}

void preview_move(const CDeploymentScreen& s, const Troop& t) {
  draw_route(s, pointer_cell(), deploy_side_colour(t.side));
  const Point from = cell_point({currentCell[0], currentCell[1]});
  draw_line16(from.x, from.y, mouseX.load(), mouseY.load(), green());
}

// Orders 1 to 3 share the move preview, 5 and 6 the defence preview; with another value, or no
// current troop, nothing is drawn.
void draw_order_preview(const CDeploymentScreen& s) {
  const Troop* t = s.currentTroop >= 0 && s.currentTroop < kRegimentSlots ? troop_at(s.currentTroop) : nullptr;
  if (t == nullptr) return;
  switch (deployPendingOrder) {
    case 1:
    case 2:
    case 3: preview_move(s, *t); break;
    case 4: preview_attack(s, *t); break;
    case 5:
    case 6: preview_defence(s, *t); break;
    default: break;
  }
}

// The carried troop, or every member of the carried group, in blue at the pointer's cell.
void draw_carried_entry(const CDeploymentScreen& s) {
  if (dragMode != DRAG_LIST_ENTRY || !pointer_in_map()) return;
  // The top bit tells a group from a single troop and the rest is the list row: 0x80000002 is row
  // 2 of the groups. A carriedEntry of -1 becomes group row 0x7fffffff, which the bounds test
  // below turns away.
  const bool group = (carriedEntry & static_cast<int32_t>(0x80000000u)) != 0;
  const int32_t row = carriedEntry & 0x7fffffff;
  if (row >= (group ? s.groupCount : s.troopCount) || row >= kDeployListSize) return;
  const int troop = (group ? s.groupList : s.troopList)[row];
  const Troop* t = troop_at(troop);
  if (t == nullptr) return;
  const Cell m = pointer_cell();
  if (!group) {
    for (int i = 0; i < t->figureCount; ++i) {
      const Figure* f = member_figure(*t, i);
      if (f == nullptr) continue;
      const int r = f->row.get();
      // The figure's col and row are used as offsets from the pointer's cell. Two odd rows add up
      // to an even one, which lacks the shift to the left, so one column is taken off: offset 2, 1
      // at cell 10, 5 gives 11, 6.
      const Cell c{f->col.get() + m.col - ((m.row & 1) && (r & 1) ? 1 : 0), r + m.row};
      const Point p = cell_point(c);
      draw_figure_arrow(*f, p, blue());
    }
    return;
  }
  int members[kGroupChainLimit];
  const int count = battle_group_chain(troop, members);
  for (int k = 0; k < count; ++k) {
    const Troop& member = *troops[members[k]];
    for (int i = 0; i < member.figureCount; ++i) {
      Figure* f = member_figure(member, i);
      if (f == nullptr) continue;
      int col = 0, row2 = 0, facing = 0;
      group_member_slot(m.col, m.row, members[k], i, t->facing, &col, &row2, &facing);
      // Unlike the single troop above, a group's figures get their new place and facing written
      // into them on every draw, which is why the world lock must be held. The facing has to be
      // stored before the arrow is drawn, as figure_arrow reads it.
      f->col = static_cast<int16_t>(col);
      f->row = static_cast<int16_t>(row2);
      f->facing = static_cast<uint8_t>(facing);
      draw_figure_arrow(*f, cell_point({col, row2}), blue());
    }
  }
}

void draw_deployment_map(const CDeploymentScreen& s) {
  copy_map_window(s);
  {
    BackTarget back;
    if (!back.ok()) return;
    back.clip(kDeployMapArea.left, kDeployMapArea.top, kDeployMapArea.right, kDeployMapArea.bottom);
    WorldLockGuard world(worldLock);
    // Later layers cover earlier ones: markers, then the order preview, then the carried entry on
    // top.
    draw_troop_markers(s);
    draw_order_preview(s);
    draw_carried_entry(s);
  }
  keep(kDeployMapArea.left, kDeployMapArea.top, kDeployMapArea.right, kDeployMapArea.bottom);
}

}  // namespace

void draw_deploy_map_area(CDeploymentScreen& s) {
  switch (deployMapKind) {
    case DEPLOY_MAP_PICTURE:
      draw_overview_picture();
      // The other two kinds see to the stored picture themselves: the battle view is stretched
      // straight into it, and draw_deployment_map ends with its own keep.
      keep(kDeployMapArea.left, kDeployMapArea.top, kDeployMapArea.right, kDeployMapArea.bottom);
      break;
    case DEPLOY_MAP_BATTLE_VIEW: draw_reduced_battle_view(s); break;
    default: draw_deployment_map(s); break;
  }
}
