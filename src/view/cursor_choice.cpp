/*
 * Turns the pending order, the selected troop and the hover cell into a cursor graphic and a flag
 * for whether the order can be given there. choose_battle_cursor reads the hover cell once through
 * hover_place, lets the first matching rule set the graphic, and then checks the cell's cost for
 * orders that need a place to stand. Ranges are measured from the figure passed in, which
 * cursor_aim_figure supplies. The hover cell, selection and order come from shared view state, so
 * they must be up to date before the call.
 */
#include "view/cursor_choice.h"

#include "base/shared_flags.h"
#include "battle/control/player_table.h"
#include "battle/troops/hex_geometry.h"
#include "battle/troops/map_objects.h"
#include "battle/troops/map_tables.h"
#include "battle/troops/terrain_costs.h"
#include "battle/troops/troop_tables.h"
#include "battle/troops/troop_values.h"
#include "display/hooks.h"
#include "view/frame_state.h"
#include "view/level_inputs.h"
#include "view/order_preview_search.h"
#include "view/view_inputs.h"

namespace {

constexpr uint8_t kArtefactObject = 19;
constexpr uint8_t kDoubledSpeed = 162;  // the troop byte after its class letter

// What the rules read of the hover cell.
struct HoverPlace {
  int32_t cell;     // -1 off the map
  int terrain;      // -1 off the map
  int cost;         // kImpassable off the map
  int32_t complex;  // kComplexNone when the cell belongs to no building
};

// Off the map, the impassable cost makes placing orders not valid without a separate test for cell
// -1.
HoverPlace hover_place() {
  HoverPlace p{-1, -1, kImpassable, kComplexNone};
  if (mapCells == nullptr || hoverCol < 0 || hoverRow < 0 || hoverCol >= mapWidth || hoverRow >= mapHeight) return p;
  p.cell = hoverRow * mapWidth + hoverCol;
  if (p.cell >= mapCellCount) return HoverPlace{-1, -1, kImpassable, kComplexNone};
  p.terrain = mapCells[p.cell].terrain;
  p.cost = local_terrain_cost(p.terrain);
  // kComplexNone is both the mask and the "none" value: a reference with all masked bits set means
  // no building.
  if (cellAreas != nullptr) p.complex = cellAreas[p.cell].complexRef & kComplexNone;
  return p;
}

// The building the troop holds (its word keeps index + 1, 0 none).
int32_t held_building(const Troop& t) {
  const int32_t v = t.occupiedComplex;
  return v == 0 ? kComplexNone : v - 1;
}

// False when no troop is targeted, so the move and run graphics then depend on the other rules.
bool target_of_other_controller(const Troop& t) {
  const Troop* target = troop_at(targetTroop.load());
  return target != nullptr && target->controller != t.controller;
}

// The cell distance from the aim figure to the hover cell; -1 when the figure is missing.
int32_t aim_distance(int32_t aimFigure) {
  // Slot 0 counts as no figure. Callers treat -1 as distance unknown, not as out of range.
  if (aimFigure <= 0 || aimFigure >= kFigureSlots || figures[aimFigure] == nullptr) return -1;
  const Figure& f = *figures[aimFigure];
  return cell_distance(hoverCol, hoverRow, f.col, f.row);
}

int32_t ranged_graphic(int kind) {
  switch (kind) {
    case 1:
    case 2: return CUR_SHOOT_ARROW;
    case 3: return CUR_SHOOT_BOLT;
    case 12: return CUR_SHOOT_SPEAR;
    case 10: return CUR_SHOOT_STONE;
    default: return CUR_SHOOT_OTHER;
  }
}

// The minimap takes one pixel per map cell, so its size in pixels is mapWidth by mapHeight.
bool over_minimap(int32_t x, int32_t y) {
  if (!plat::flags_test(uiFlags, UF_MINIMAP_SHOWN)) return false;
  const int32_t left = displayHooks.minimapRect[0];
  const int32_t top = displayHooks.minimapRect[1];
  return x >= left && x < left + mapWidth && y >= top && y < top + mapHeight;
}

int32_t unselected_graphic(const HoverPlace& p) {
  if (playerTable.DoorAccess(local_side(), p.complex) != 1) return CUR_ARROW;
  const Complex* c = complex_at(p.complex);
  const int state = c != nullptr ? c->complexState : -1;
  return state == 0 ? CUR_DOOR_CLOSED : state == 1 ? CUR_DOOR_OPEN : CUR_ARROW;
}

// The order of the tests matters. A troop in building 4 pointing at open ground fails the first
// test and meets the second, so it gets CUR_MOVE even if its class is kDoubledSpeed. The artefact
// and doubled graphics are reached only when the hover cell's building equals the troop's own,
// which includes both being none. A target of another controller overrides all of these.
int32_t move_graphic(const Troop& t, const HoverPlace& p) {
  int32_t g = t.groupClass == kDoubledSpeed ? CUR_MOVE_DOUBLED : CUR_MOVE;
  const int32_t own = held_building(t);
  if (p.complex != kComplexNone && p.cost <= kFigureCostLimit && p.complex != own)
    g = CUR_ENTER_BUILDING;
  else if (p.complex != own)
    g = CUR_MOVE;
  else if (cell_has_artefact(p.cell))
    g = CUR_ARTEFACT;
  return target_of_other_controller(t) ? CUR_MOVE_AT_TROOP : g;
}

BattleCursor shoot_cursor(int32_t troop, const Troop& t, const HoverPlace& p, int32_t aimFigure) {
  BattleCursor c{ranged_graphic(t.rangedKind), true};
  int shortRange = 0, longRange = 0;
  get_shot_ranges(troop, &shortRange, nullptr, &longRange, nullptr);
  const int32_t d = aim_distance(aimFigure);
  // Both limits are inclusive: with ranges 2 and 8, distances 2 to 8 are valid, 1 and 9 are not.
  // An unknown distance leaves the cursor valid.
  if (d >= 0 && (d > longRange || d < shortRange)) c.valid = false;
  const int kind = t.rangedKind;
  // Changes only the graphic; the range result above still stands.
  if ((kind == 27 || kind == 28 || kind == 29) && targetTroop.load() < 0 && p.complex != kComplexNone)
    c.graphic = CUR_SHOOT_BUILDING;
  return c;
}

bool placing_order(int32_t kind) { return kind == 1 || kind == 6 || kind == 29 || (kind >= 17 && kind <= 24); }

}  // namespace

int32_t cursor_aim_figure() {
  const Troop* t = troop_at(selectedTroop.load());
  return t != nullptr && t->figureCount != 0 ? t->figureList[0] : 1;
}

// Splits the cell number back into column and row: at mapWidth 100, cell 250 is column 50, row 2.
// The width test also prevents a division by zero.
bool cell_has_artefact(int32_t cell) {
  if (mapWidth <= 0 || cell < 0 || cell >= mapCellCount) return false;
  return find_map_object(kArtefactObject, cell % mapWidth, cell / mapWidth) >= 0;
}

BattleCursor choose_battle_cursor(int32_t cursorX, int32_t cursorY, int32_t aimFigure) {
  // Used when the selected number has no troop record, so the rules can read t without null tests.
  // It is static because t may refer to it.
  static const Troop kNoTroop{};
  const HoverPlace p = hover_place();
  const int32_t selected = selectedTroop.load();
  const int32_t kind = pendingOrderKind.load();
  const Troop* found = troop_at(selected);
  const Troop& t = found != nullptr ? *found : kNoTroop;
  const bool barButton = plat::flags_test(uiFlags, UF_BAR_BUTTON);

  // CUR_ARTEFACT stays for order kinds that the switch does not name.
  BattleCursor c{CUR_ARTEFACT, true};
  if (barButton || over_minimap(cursorX, cursorY)) {
    c.graphic = CUR_PANEL;
  } else if (selected < 0) {
    c.graphic = unselected_graphic(p);
  } else {
    switch (kind) {
      case 1: c.graphic = move_graphic(t, p); break;
      case 2: c.graphic = CUR_MERGE; break;
      case 3: c.graphic = CUR_GROUP; break;
      case 4: c = shoot_cursor(selected, t, p, aimFigure); break;
      case 5:
      case 25:
      case 26:
      case 27: {
        c.graphic = CUR_ABILITY;
        const int32_t d = aim_distance(aimFigure);
        // Only the upper limit counts here; an unknown distance of -1 passes for any range of 0 or
        // more.
        if (d > orderRange.load()) c.valid = false;
        break;
      }
      case 6:
        c.graphic = t.groupClass == kDoubledSpeed ? CUR_RUN_DOUBLED : CUR_RUN;
        if (target_of_other_controller(t)) c.graphic = CUR_RUN_AT_TROOP;
        break;
      case 7: c.graphic = CUR_FIRE; break;
      default:
        if (kind == 29 || (kind >= 17 && kind <= 24)) c.graphic = CUR_ARROW;
        break;
    }
  }

  if (placing_order(kind) && !barButton && selected >= 0 && p.cost >= kImpassable) {
    // A wall is refused only when bit 0 of moveFlags is set; other impassable cells are refused
    // for every troop. Only valid changes, so the order keeps its graphic.
    if (p.terrain != TERRAIN_WALL || (t.moveFlags & 1) != 0) c.valid = false;
  }
  return c;
}
