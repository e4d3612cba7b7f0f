// choose_hover_order: the order kind a click on the hover cell would give with the selected troop S,
// the active troop A and the target troop G under the mouse:
//  - over a troop G other than S: against a hostile G a non-hero S attacks at range (4) when it has
//    a ranged kind and is selected alone, else moves (1); two heroes of one side join (2); else 1;
//  - otherwise a hero next to water or shore (terrain 9..13, less than 15 cells from its first
//    figure) gets the heroes' special order 17 (and lastActionKind is cleared); a siege troop A
//    (ranged kind 27..29) over a building of another side that is not destroyed shoots at it (4);
//  - a troop that cannot move (speed 0) but shoots always shoots (4), A before S.
// A pending kind 23 stays; off the map or without a selected troop nothing is offered (0).
// Alone in its file: the view's frame tests record it.
#include "battle/control/player_table.h"
#include "battle/troops/hex_geometry.h"
#include "battle/troops/hooks.h"
#include "battle/troops/map_tables.h"
#include "battle/troops/troop_tables.h"
#include "view/frame_passes.h"
#include "view/frame_state.h"
#include "view/level_inputs.h"
#include "view/view_inputs.h"

namespace {

constexpr int32_t ORDER_MOVE = 1, ORDER_JOIN = 2, ORDER_RANGED = 4, ORDER_HERO_SHORE = 17, ORDER_KEPT = 23;
constexpr int kShoreFirst = 9, kShoreLast = 13;
constexpr int kShoreReach = 15;  // cells from the hero's first figure
constexpr uint8_t kStateDestroyed = 4;

bool hero(const Troop& t) { return t.troopClass == kHeroClassLetter; }
bool ranged(const Troop& t) { return t.rangedKind != 0; }
bool siege(const Troop& t) { return t.rangedKind >= 27 && t.rangedKind <= 29; }
bool immobile_shooter(const Troop* t) { return t != nullptr && t->speed == 0 && ranged(*t); }

int32_t over_troop(int32_t s, const Troop& S, int32_t g, const Troop* G) {
  if (!hero(S) && playerTable.IsHostile(g, s)) {
    if (troopsHooks.selectedCount() >= 2) return ORDER_MOVE;
    return ranged(S) ? ORDER_RANGED : ORDER_MOVE;
  }
  return G != nullptr && G->side == S.side && hero(*G) && hero(S) ? ORDER_JOIN : ORDER_MOVE;
}

bool near_shore(const Troop& S, int32_t cell) {
  const int terrain = mapCells[cell].terrain;
  if (terrain < kShoreFirst || terrain > kShoreLast) return false;
  const Figure* f = member_figure(S, 0);
  return f != nullptr && cell_distance(hoverCol, hoverRow, f->col, f->row) < kShoreReach;
}

bool enemy_building(int32_t cell) {
  const Complex* k = complex_at(cellAreas != nullptr ? cellAreas[cell].complexRef & kComplexNone : -1);
  return k != nullptr && k->complexSide != local_side() && k->complexState != kStateDestroyed;
}

}  // namespace

int32_t choose_hover_order() {
  const int32_t s = selectedTroop.load(), pending = pendingOrderKind.load();
  const bool onMap =
      mapCells != nullptr && hoverCol >= 0 && hoverRow >= 0 && hoverCol < mapWidth && hoverRow < mapHeight;
  const Troop* S = troop_at(s);
  if (pending == ORDER_KEPT) return ORDER_KEPT;
  if (!onMap || S == nullptr) return 0;

  const int32_t a = activeTroop.load(), g = targetTroop.load();
  const Troop* A = troop_at(a);
  const int32_t cell = hoverRow * mapWidth + hoverCol;
  int32_t r = ORDER_MOVE;
  if (g >= 0 && g != s) {
    r = over_troop(s, *S, g, troop_at(g));
  } else if (hero(*S) && near_shore(*S, cell)) {
    lastActionKind = 0;
    r = ORDER_HERO_SHORE;
  } else if (A != nullptr && siege(*A) && enemy_building(cell)) {
    r = ORDER_RANGED;
  }
  if (immobile_shooter(A) || immobile_shooter(S)) r = ORDER_RANGED;
  return r;
}
