/*
 * Decides whether a figure may step into a cell, and carries out the fighting that the attempt
 * sets off. `can_enter_cell` gathers the foreign figures in the cell's slots, after a dive or
 * after one `try_overrun` for each of them, and judges by those that remain. Asking is therefore
 * not free of effects: figures can be hurt, pushed or killed and fights started before the answer
 * comes back.
 */
#include "battle/troops/cell_contest.h"

#include "battle/troops/direct_moves.h"
#include "battle/troops/figure_damage.h"
#include "battle/troops/hooks.h"
#include "battle/troops/move_cells.h"
#include "battle/troops/troop_alive.h"
#include "battle/troops/troop_state.h"

namespace {

constexpr int kDivingFlags = 0x0c;
constexpr int kLargeClassLetter = 255;
constexpr int kOverrunDie = 20;

int roll() { return troopsHooks.random(); }

// The diving attack of a flyer without a walking animation onto a hostile block troop: the flyer
// dies, the first figure of the block is struck hard or killed.
bool dives(const Troop& t, int troop, const Figure& f, int occupant) {
  if (!(f.figureFlags & kDivingFlags) || anim_frames(f, kAnimWalk) != 0) return false;
  if (t.state != B_ATTACK || t.rangedKind != 0 || !troop_alive(occupant)) return false;
  return troops[occupant]->moveFlags != 0 && troopsHooks.isHostile(troop, occupant);
}

// The flyer dies first, by its own troop's hand in a network game and by the occupant's otherwise.
// The blow lands on the block's first figure, which need not stand in this cell.
void dive(int troop, int figure, int occupant, int cell) {
  kill_figure(troopsHooks.multiplayerOn() ? troop : occupant, figure, -1);
  const int col = cell % mapWidth, row = cell / mapWidth;
  // Turns the cell into pixels: cell 205 on a map 100 wide is column 5, row 2, so x = 546 and y =
  // 306.
  troopsHooks.spawnAnimationEffect(-1, col * 42 + 336, row * 34 + 238, 5, 20, 128, 0);
  const int struck = troop_member(*troops[occupant], 0);
  if (roll() % 2 == 0) {
    // Half the dives deal 300..500 damage, the other half kill outright.
    if (damage_figure(troop, struck, roll() % 201 + 300) < 1) kill_figure(troop, struck, -1);
  } else {
    kill_figure(troop, struck, -1);
  }
}

// The figure in the slot when it belongs to another troop, else null.
Figure* foreign(const MapCell& c, int slot, int troop) {
  Figure* o = figure_at(c.figureSlots[slot]);
  return o && o->troop != troop ? o : nullptr;
}

}  // namespace

int try_overrun(int mover, int enemy, int figure) {
  Troop* m = troop_at(mover);
  Troop* e = troop_at(enemy);
  Figure* f = figure_at(figure);
  const Figure* first = m ? member_figure(*m, 0) : nullptr;
  if (!m || !e || !f || !first || m->overrun == 0 || figure_airborne(*first) || e->overrun != 0) return 0;
  if (!troopsHooks.isHostile(mover, enemy)) return 0;
  // In a network game the mover's owner throws the die; its blows, deaths and the fight it starts
  // reach the other copies as messages.
  if (!actor_applies_here(mover)) return 0;
  // An overrun value of 5 succeeds on 1..5 of 20, a quarter of the tries; 20 or more always
  // succeeds.
  if (roll() % kOverrunDie + 1 <= m->overrun) {
    // A figure of a block troop dies at once. Any other takes 90..110 damage and, if it lives, is
    // pushed along the mover's facing; it dies when the push fails.
    if (e->moveFlags) {
      kill_figure(mover, figure, -1);
    } else if (damage_figure(mover, figure, roll() % 21 + 90) < 1) {
      kill_figure(mover, figure, -1);
    } else if (!push_figure_forward(m->facing, enemy, figure, mover)) {
      kill_figure(mover, figure, -1);
    } else if (troopsHooks.multiplayerOn()) {
      troopsHooks.sendFindNachrueck(figure);  // the pushed figure's new cell, decided here alone
    }
    return 1;
  }
  // In a network game no state is set here. The positions of troops with controller 1 go out
  // first, then the start of the fight.
  if (troopsHooks.multiplayerOn()) {
    if (m->controller == 1) troopsHooks.sendForceUnitTo(mover);
    if (e->controller == 1) troopsHooks.sendForceUnitTo(enemy);
    troopsHooks.sendStartFight(mover, enemy);
  } else {
    set_troop_state(mover, B_KAMPF, enemy);
    // Read after the mover's own change: if the mover is in `B_FLUCHT_2` by then, the enemy is not
    // drawn into the fight.
    if (m->state != B_FLUCHT_2) set_troop_state(enemy, B_KAMPF, mover);
  }
  return 0;
}

int can_enter_cell(int troop, int figure, int cell) {
  if (!cell_index_ok(cell)) return kEnterWait;
  Troop* t = troop_at(troop);
  Figure* f = figure_at(figure);
  if (!t || !f) return kEnterBlocked;
  MapCell& c = mapCells[cell];
  if (c.figureSlots[0] == 0 && c.figureSlots[1] == 0 && c.figureSlots[2] == 0) return kEnterFree;

  int counted[kCellFigureSlots] = {};  // figure indexes of the foreign occupants that count
  int count = 0;
  if (t->overrun == 0) {
    int occupant = -1;
    for (int s = 0; s < kCellFigureSlots; ++s)
      if (const Figure* o = foreign(c, s, troop)) {
        counted[count++] = c.figureSlots[s];
        occupant = o->troop;
      }
    if (count != 0 && dives(*t, troop, *f, occupant)) dive(troop, figure, occupant, cell);
  } else {
    for (int s = 0; s < kCellFigureSlots; ++s) {
      const Figure* o = foreign(c, s, troop);
      if (!o) continue;
      const int held = c.figureSlots[s];
      try_overrun(troop, o->troop, held);
      // The overrun may have killed or moved the figure, so the slot is read again and counts only
      // if the same figure still holds it.
      if (c.figureSlots[s] == held && figure_at(held)) counted[count++] = held;
    }
  }

  // With a slot not held by a foreigner, the kinds of troop decide. An airborne mover passes if no
  // counted figure is airborne. A grounded block figure is stopped by any counted figure, unless
  // its class letter is 255. Everyone else is stopped only by a grounded figure of a block troop.
  if (count < kCellFigureSlots) {
    bool occupantFlies = false;
    for (int i = 0; i < count; ++i) occupantFlies |= figure_airborne(*figures[counted[i]]);
    if (figure_airborne(*f) && !occupantFlies) return kEnterFree;
    const bool grounded = !figure_airborne(*f) && f->classLetter != kLargeClassLetter;
    if (t->moveFlags && grounded && count != 0) return kEnterBlocked;
    for (int i = 0; i < count; ++i) {
      const Figure& g = *figures[counted[i]];
      const Troop* o = troop_at(g.troop);
      if (o && o->moveFlags && !figure_airborne(g)) return kEnterBlocked;
    }
    return kEnterFree;
  }
  // All three slots are held by foreigners. One of them with a path may soon leave, so the mover
  // waits; if none has one, the cell is blocked.
  for (int i = 0; i < count; ++i) {
    const FigureMotion* m = figureMotions[counted[i]];
    if (m && m->pathStatus != kPathNone) return kEnterWait;
  }
  return kEnterBlocked;
}
