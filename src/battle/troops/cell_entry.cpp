/*
 * Carries out what happens when a figure arrives in a cell. `figure_enters_cell` first lets the
 * cell's objects act, which can kill the figure and end everything; then the troop's first figure
 * books structures and areas, and last comes the search for an enemy close by, which can start a
 * fight. The figure's stored area mask is the link between one step and the next: the booking
 * compares it with the new cell's areas before it is overwritten.
 */
#include "battle/troops/cell_entry.h"

#include "battle/troops/battle_group_scan.h"
#include "battle/troops/figure_damage.h"
#include "battle/troops/hooks.h"
#include "battle/troops/map_objects.h"
#include "battle/troops/morale.h"
#include "battle/troops/move_cells.h"
#include "battle/troops/structure_damage.h"
#include "battle/troops/target_scan.h"
#include "battle/troops/troop_state.h"

namespace {

constexpr int kWakeOpcodeByte = 106;
constexpr int kHeldStates[] = {1, 5};
constexpr int kMovingStates[] = {B_BEWEGEN, B_LAUFEN, B_ATTACK};

int roll() { return troopsHooks.random(); }

// Ranged kinds 1 and 2 share arrows; a kind not listed picks up nothing.
bool ammo_matches(int rangedKind, int type) {
  switch (rangedKind) {
    case 1:
    case 2: return type == kObjArrows;
    case 3: return type == kObjBolts;
    case 12: return type == kObjSpears;
    default: return false;
  }
}

// Walks the cell's objects. False when the figure died there.
bool act_on_objects(int troop, const Troop& t, int figure, Figure& f, int cell, int col, int row) {
  const int slots = map_object_slots();
  const bool decides = !troopsHooks.multiplayerOn() || troopsHooks.isHost();
  int guard = 2 * slots + 2;  // a broken or looping chain ends the walk
  // Index 255 ends the chain as 0 does.
  for (int index = mapCells[cell].firstObject; index > 0 && index < slots && index != 255 && guard-- > 0;) {
    MapObject& o = mapObjects[index];
    // Read before the object acts, since several cases remove it.
    int next = o.next;
    switch (o.type) {
      case kObjEvent:
      // The cell is passed as its complement, so cell 0 arrives as -1 and every cell as a negative
      // number.
      case kObjCellEvent: troopsHooks.runMicrocode(~cell, index); break;
      case kObjItem:
        if (t.controller >= 2 && t.controller <= 4) troopsHooks.pickUpItem(troop, cell);
        break;
      case kObjArrows:
      case kObjBolts:
      case kObjSpears:
        if (ammo_matches(t.rangedKind, o.type) && f.ammo < kMaxPickedAmmo) {
          add_ammo(figure, 1);
          // With `kColIsCellIndex` in the column's place, the next argument is the whole cell
          // index and not a row.
          remove_map_object(kColIsCellIndex, cell, index, kRemoveByIndex);
          // Where this machine decides, the walk begins again at the cell's first object, so the
          // figure can take further bundles until it holds `kMaxPickedAmmo`. Elsewhere it goes on
          // with the saved successor.
          if (decides) next = mapCells[cell].firstObject;
        }
        break;
      case kObjBirdRoost:
        troopsHooks.launchBirds(troop, col, row, 4 + roll() % 5);
        remove_map_object(col, row, index, kRemoveByIndex);
        break;
      case kObjBatRoost:
        troopsHooks.launchBats(troop, col, row, 15 + roll() % 5);
        remove_map_object(col, row, index, kRemoveByIndex);
        break;
      case kObjTrap:
        // Below `kTrapArmed` the trap does nothing. Otherwise it is marked sprung before its 100
        // damage is dealt, and a figure left without hit points dies, which ends the walk.
        if (o.params[0] < kTrapArmed) break;
        o.params[0] = kTrapSprung;
        damage_figure(-1, figure, 100);
        if (f.hp < 1) {
          kill_figure(-1, figure, -1);
          return false;
        }
        // Only a trap with graphic 1 is removed, and only when the figure survives it.
        if (o.graphicId == 1) {
          remove_map_object(col, row, index, kRemoveByIndex);
          next = mapCells[cell].firstObject;
        }
        break;
      default: break;
    }
    index = next;
  }
  return true;
}

bool holds_state(int state) {
  for (int s : kHeldStates)
    if (state == s) return true;
  return false;
}

// A structure taken or left by the troop's first figure.
void book_structure(Troop& t, const Figure& f, int cell) {
  if (!complexes) return;
  const int ref = cellAreas[cell].complexRef & 0x1fff;
  if (ref != kComplexNone && ref < complexCount) {
    Complex& c = complexes[ref];
    // Only a grounded figure takes a structure, and only if `set_complex_damage` reports 1;
    // otherwise neither the count nor the troop changes.
    if (c.complexFlags == 0 && !(f.figureFlags & (kFlagAirborne | kFlagFlyingHigh)) && c.complexState != 1 &&
        set_complex_damage(ref, 1) == 1) {
      ++c.occupantCount;
      // Stored one higher so that 0 can mean no structure: structure 7 is kept as 8, and `held`
      // below turns it back into 7.
      t.occupiedComplex = static_cast<uint16_t>(ref + 1);
    }
    return;
  }
  const int held = t.occupiedComplex - 1;
  // A structure whose state is not one of `kHeldStates` is not booked out, and the troop keeps its
  // reference.
  if (held < 0 || held >= complexCount || !holds_state(complexes[held].complexState)) return;
  Complex& c = complexes[held];
  if (c.occupantCount < 2) {
    // The last holder leaves: the structure closes again and nobody is counted in it.
    set_complex_damage(held, 0);
    c.occupantCount = 0;
  } else {
    --c.occupantCount;
  }
  t.occupiedComplex = 0;
}

void book_leader(int troop, Troop& t, int figure, const Figure& f, int cell, int areas) {
  // In a network game the structure is booked only for a troop that `ownsTroop` grants to player
  // 1; the area entry is counted on every machine.
  if (!troopsHooks.multiplayerOn() || troopsHooks.ownsTroop(1, troop)) book_structure(t, f, cell);
  troopsHooks.countAreaEntry(troop, figure, areas);
  const FigureMotion* m = figureMotions[figure];
  // The referee hears of an area only when the mask differs from that of the figure's previous
  // cell, so walking on within the same areas reports nothing.
  if (m && areas != m->areaMask) {
    if (troopsHooks.refereeAreaGoals()) troopsHooks.refereeEvent(3, troop, areas);
    if (troopsHooks.refereeCarrierGoals() && t.items[0]) troopsHooks.refereeEvent(1, troop, areas);
  }
}

// The first enemy figure on the cell or around it, in the order cell, left, right, the two above,
// the two below (on odd rows the left one of each pair, on even rows the right one). 0 for none.
int find_contact(int troop, int col, int row) {
  // The partner cell in the rows above and below depends on the row's parity: from column 4, row 5
  // the search takes columns 4 and 3 of rows 4 and 6; from row 4 it takes columns 4 and 5 of rows
  // 3 and 5.
  const int side = (row & 1) ? -1 : 1;
  const int places[7][2] = {{0, 0}, {-1, 0}, {1, 0}, {0, -1}, {side, -1}, {0, 1}, {side, 1}};
  for (const auto& p : places) {
    const int c = col + p[0], r = row + p[1];
    if (!cell_on_map(c, r)) continue;
    for (const le16& slot : mapCells[r * mapWidth + c].figureSlots) {
      const Figure* e = figure_at(slot);
      // A troop is never its own enemy; most figures met are the troop's own.
      if (e && e->troop != troop && is_attackable_enemy(e->troop, troop, false)) return slot;
    }
  }
  return 0;
}

// -1 stands for no event code and can never equal an opcode, which is an unsigned byte.
int first_opcode(const Troop& t) {
  if (!t.hasEventCode || (t.eventCodeSize & 0xffff) == 0) return -1;
  const uint8_t* code = t.eventCode.get<uint8_t>();
  return code ? code[0] : -1;
}

bool moving(const Troop& t) {
  for (int s : kMovingStates)
    if (t.state == s) return true;
  return false;
}

// A fleeing troop that fails to rally when it meets the enemy loses the figure.
bool cut_down_in_flight(int troop, int figure) {
  // The rally is tried only for a troop in `B_FLUCHT_2`; a result above 0 saves the figure.
  if (troops[troop]->state != B_FLUCHT_2 || rally_or_leave_map(troop, true, 0) > 0) return false;
  kill_figure(troop, figure, -1);
  return true;
}

int start_contact(int troop, Troop& t, int figure, int enemyFigure) {
  const Figure& e = *figures[enemyFigure];
  const int enemy = e.troop;
  Troop& E = *troops[enemy];
  // A troop with an overrun value is not stopped by one without; `can_enter_cell` settles that
  // meeting with `try_overrun`.
  if (t.overrun && !E.overrun) return 0;
  // The mover is tested first, and if it is cut down the enemy's rally is not tried. Either loss
  // ends the contact without a fight.
  if (cut_down_in_flight(troop, figure) || cut_down_in_flight(enemy, enemyFigure)) return 0;
  if (e.figureFlags & kFlagFlyingHigh) return 0;
  if (troopsHooks.multiplayerOn()) {
    if (t.controller == 1) troopsHooks.sendForceUnitTo(troop);
    if (E.controller == 1) troopsHooks.sendForceUnitTo(enemy);
    troopsHooks.sendStartFight(troop, enemy);
  } else {
    // Taken before any state is set, because it asks what the enemy was doing on contact. An
    // overrunning enemy on the move keeps its state, and only the mover goes into the fight.
    const bool enemyRunsThrough = !t.overrun && E.overrun && moving(E);
    set_troop_state(troop, B_KAMPF, enemy);
    if (!enemyRunsThrough) set_troop_state(enemy, B_KAMPF, troop);
  }
  // At most one side wakes its waiting troops, and the enemy comes before the mover.
  if (E.owner == 1 && first_opcode(E) == kWakeOpcodeByte) {
    wake_waiting_troops(enemy);
  } else if (t.owner == 1 && first_opcode(t) == kWakeOpcodeByte) {
    wake_waiting_troops(troop);
  }
  return 1;
}

}  // namespace

// Returns 1 only when a contact was made. 0 covers bad input, a figure killed by an object, no
// enemy near and a contact that came to nothing.
int figure_enters_cell(int figure, int cell, int col, int row) {
  Figure* f = figure_at(figure);
  Troop* t = f ? troop_at(f->troop) : nullptr;
  if (!t || !cell_index_ok(cell) || !cell_on_map(col, row)) return 0;
  const int troop = f->troop;
  if (!act_on_objects(troop, *t, figure, *f, cell, col, row)) return 0;
  const int areas = cellAreas ? cellAreas[cell].areaBits & kAreaMask : 0;
  if (troop_member(*t, 0) == figure) book_leader(troop, *t, figure, *f, cell, areas);
  if (FigureMotion* m = figureMotions[figure]) m->areaMask = static_cast<uint16_t>(areas);
  // Heroes leave only here, so objects, structures and areas still apply to them, but they start
  // no fight by walking.
  if (f->classLetter == kHeroClassLetter) return 0;
  const int contact = find_contact(troop, col, row);
  return contact ? start_contact(troop, *t, figure, contact) : 0;
}
