/*
 * Decides by dice whether a troop holds, charges, breaks or rallies, and carries a flight through
 * to its end. flee_if_morale_fails runs morale_test and, on failure, stores the enemy in
 * targetTroop, sets the flight state and queues a path to the map edge. rally_or_leave_map then
 * works on that state and path: it either ends the flight or lets escape remove the figures,
 * booking them to the stored enemy. In a network game actor_applies_here keeps these decisions on
 * one machine, and leave_map_from_peer repeats the removal elsewhere.
 */
#include "battle/troops/morale.h"

#include <algorithm>

#include "battle/troops/cell_slots.h"
#include "battle/troops/figure_damage.h"
#include "battle/troops/hex_geometry.h"
#include "battle/troops/hooks.h"
#include "battle/troops/item_table.h"
#include "battle/troops/map_tables.h"
#include "battle/troops/path_queue.h"
#include "battle/troops/troop_alive.h"
#include "battle/troops/troop_effects.h"
#include "battle/troops/troop_state.h"
#include "battle/troops/troop_tables.h"
#include "platform/sys/byte_order.h"

namespace {

constexpr int kFighting = B_KAMPF;
constexpr uint8_t kLetterSteady = 'd';   // +1 to hold and rally, -1 to charge
constexpr uint8_t kLetterBrave = 'e';    // +1 to hold and rally, per member
constexpr uint8_t kLetterRallier = 'f';  // +1 to rally, per member
constexpr int kHeroClass = 20;
constexpr int kRallySide = 4;
constexpr int kRallyUnitType = 170;
constexpr int kNoNext = 0xffff;
constexpr int kSoundFlight = 3;
constexpr int kSoundRally = 11;
constexpr int kFleeEffects[] = {147, 10};
constexpr int kSendToAll = 2;

int die() { return troopsHooks.random() % 6 + 1; }

FigureMotion* motion_of(const Troop& t, int i) {
  const int f = troop_member(t, i);
  return f >= 1 && f < kFigureSlots && figures[f] ? figureMotions[f] : nullptr;
}

bool letter(const Troop& t, int i, uint8_t wanted) {
  const Figure* f = i < troop_figure_count(t) ? list_figure(t, i) : nullptr;
  return f && f->classLetter == wanted;
}

// Members 0..2 with this class letter.
int letters(const Troop& t, uint8_t wanted) {
  int n = 0;
  for (int i = 0; i < 3; ++i) n += letter(t, i, wanted);
  return n;
}

// The item table row of a non-empty item byte (used up or not), null for an invalid id.
const ItemType* item_row(uint8_t stored) {
  // The low seven bits hold the id plus one and the top bit marks a used-up item, so 0x85 gives
  // row 4. A stored 1, which would be row 0, and the table's last row are rejected.
  const int id = (stored & 0x7f) - 1;
  return stored != 0 && id >= 1 && id < kItemTypes - 1 ? &itemTypes[id] : nullptr;
}

// What the battle group adds: the leader's bonus and one for every other troop of the chain.
int group_support(int troop) {
  const Troop& t = *troops[troop];
  if (t.groupLink == 0) return 0;
  // groupLink keeps the leader in its high half and the next troop in its low half: 0x00050007 is
  // leader 5, next 7. If leader 5 has a bonus of 2 and the chain behind it holds 7 and 9, troop 7
  // gets 2 + 1 = 3.
  const int leader = t.groupLink >> 16;
  if (leader < 0 || leader >= kTroopSlots || !troops[leader]) return 0;
  int s = troops[leader]->groupMoraleBonus;
  int next = troops[leader]->groupLink & 0xffff;
  // The guard ends a chain that loops back on itself, and a dead or unlinked troop cuts off those
  // behind it.
  for (int guard = 0; next != kNoNext && guard < kTroopSlots; ++guard) {
    if (!troop_alive(next) || troops[next]->groupLink == 0) break;
    if (next != troop && next != leader) ++s;
    next = troops[next]->groupLink & 0xffff;
  }
  return s;
}

// The escape direction: straight away from the enemy's leader.
int flight_direction(const Troop& t, const Troop& enemy) {
  const Figure* a = list_figure(t, 0);
  const Figure* b = list_figure(enemy, 0);
  if (!a || !b) return t.facing % 6;
  // On a shared cell there is no line to flee along, so the troop turns about. Otherwise the
  // direction is taken from the enemy's cell to the troop's, which points away from the enemy.
  if (a->col == b->col && a->row == b->row) return (t.facing + 3) % 6;
  return hex_direction(b->col, b->row, a->col, a->row);
}

// The last cell of a walk of at most 50 steps in direction d that stops on the outermost ring.
void escape_cell(int d, int* col, int* row) {
  for (int steps = 0; steps < kEscapeSteps; ++steps) {
    if (*col <= 0 || *row <= 0 || *col >= mapWidth - 1 || *row >= mapHeight - 1) return;
    const HexStep step = hexNeighbours[*row & 1][d];
    *col += step.dx;
    *row += step.dy;
  }
}

void reset_motion(FigureMotion& m) {
  m.isLeader = 0;
  m.pathStatus = 0;
  m.pathDirs[0] = 0;
  m.speed = int16_t{128};
  m.waitTicks = int16_t{0};
  m.motionFlags = int16_t{0};
  m.arrivals = 0;
  m.stepFlags = 0;
  m.blockedTicks = 0;
  m.animTicks = 0;
  m.delay = 0u;
}

// Near the edge the troop escapes: every figure is lost to the enemy it fled from.
void escape(int troop, int enemy) {
  Troop& t = *troops[troop];
  // The count is read once, because figureCount changes inside the loop: it is already 1 when the
  // last member's loss is reported, and drops to 0 only after the loop.
  const int count = troop_figure_count(t);
  for (int i = 0; i < count; ++i) {
    const int f = troop_member(t, i);
    if (f < 1 || f >= kFigureSlots || !figures[f]) continue;
    leave_cell(f);
    figures[f]->hp = int16_t{0};
    figures[f]->figureFlags = 1;
    if (i == count - 1) t.figureCount = 1;
    troopsHooks.countLoss(enemy, troop, f);
  }
  t.figureCount = 0;
}

}  // namespace

// One die serves both comparisons: a troop that falls short gets its second chance on the same
// sum, raised by its helpers. Four figures, a die of 3 and one brave member make 8; against morale
// 9 that fails, but an own item worth 2 lifts it to 10 and the troop holds. A troop with morale 0
// cannot fail.
bool morale_test(int troop, int enemy, int modifier) {
  if (!troop_alive(troop) || !troop_alive(enemy)) return true;
  const Troop& a = *troops[troop];
  const Troop& b = *troops[enemy];
  if (a.troopFlags & kMoraleImmune) return true;
  int s = a.figureCount + die() + letter(a, 0, kLetterSteady) + letters(a, kLetterBrave);
  if (b.state == kFighting) s += a.fearFactor - b.fearFactor;
  s += group_support(troop);
  for (uint8_t stored : b.items) {
    // An enemy item lowers the sum by its fear and by a negative morale value: fear 2 and morale
    // -1 cost 3. A positive morale value helps its bearer and adds nothing here.
    if (const ItemType* item = item_row(stored)) s += -item->fear + std::min<int>(item->morale, 0);
  }
  if (s >= a.morale + modifier || a.morale == 0) return true;
  // Second chance: spells of courage, the troop's own items and rallying figures nearby.
  for (int id : kFleeEffects) modifier -= troop_effect_value(troop, id);
  for (uint8_t stored : a.items) {
    if (const ItemType* item = item_row(stored); item && item->morale > 0) s += item->morale;
  }
  return s + count_rallying_figures(troop, kRallyRadius) >= a.morale + modifier;
}

bool flee_if_morale_fails(int troop, int enemy, int modifier) {
  // In a network game the machine that owns the troop throws the die; its flight reaches the other
  // copies as the troop's state and its leader's path.
  if (!actor_applies_here(troop)) return false;
  if (!troop_alive(troop) || !troop_alive(enemy) || morale_test(troop, enemy, modifier)) return false;
  Troop& a = *troops[troop];
  a.targetTroop = enemy;
  if (a.groupLink != 0) troopsHooks.leaveBattleGroup(troop);
  Figure* lead = list_figure(a, 0);
  if (!lead) return false;
  if (a.state != B_FLUCHT_2)
    troopsHooks.playEventSound(lead->col, lead->row, lead->cell, 8, troop, kSoundFlight, troop | enemy << 16);
  const int d = flight_direction(a, *troops[enemy]);
  set_troop_state(troop, B_FLUCHT_2, troop);  // saves the order it had (its entry action)

  int col = lead->col, row = lead->row;
  escape_cell(d, &col, &row);
  // All motions are cleared before the leader's is filled in, since the reset would wipe isLeader
  // and pathStatus. The timer holds back any rally until the leader's has come down to 1.
  for (int i = 0; i < troop_figure_count(a); ++i) {
    if (FigureMotion* m = motion_of(a, i)) reset_motion(*m);
    if (Figure* f = list_figure(a, i)) f->actionTimer = kRallyBlockTicks;
  }
  if (FigureMotion* m = motion_of(a, 0)) {
    m->targetCol = static_cast<int16_t>(col);
    m->targetRow = static_cast<int16_t>(row);
    m->isLeader = 1;
    m->pathStep = 0;
    if (pathRequests.Push(lead->col, lead->row, col, row, troop, 0)) m->pathStatus = kPathRequested;
  }
  return true;
}

// Three figures, a leader without the steady letter (+1), one size more than the enemy, equal
// fear, no modifier and a die of 4 make 9, enough for a threshold of up to 9. A threshold of 0
// means the troop does not charge by itself.
bool charge_test(int troop, int enemy, int modifier) {
  if (!troop_alive(troop) || troops[troop]->chargeThreshold == 0) return false;
  if (enemy < 0 || enemy >= kTroopSlots || !troops[enemy]) return false;
  const Troop& a = *troops[troop];
  const Troop& b = *troops[enemy];
  const int s = a.figureCount + (letter(a, 0, kLetterSteady) ? -1 : 1) + (a.size - b.size) +
                (a.fearFactor - b.fearFactor) + modifier + die();
  return s >= a.chargeThreshold;
}

bool rally_test(int troop, int modifier) {
  if (!troop_alive(troop) || troops[troop]->morale == 0) return true;
  const Troop& t = *troops[troop];
  const int s =
      t.figureCount + die() + letter(t, 0, kLetterSteady) + letters(t, kLetterBrave) + letters(t, kLetterRallier);
  // The modifier helps here, while in morale_test it hinders: morale 9 with modifier 2 needs only
  // 7, which two plain figures reach with a die of 5.
  return s >= t.morale - modifier;
}

int rally_or_leave_map(int troop, bool forced, int modifier) {
  if (!troop_alive(troop)) return 0;
  Troop& t = *troops[troop];
  Figure* lead = list_figure(t, 0);
  FigureMotion* leadMotion = motion_of(t, 0);
  if (!lead || !leadMotion) return 0;
  // Only the owner's copy tries the rally: it sends the troop's new state and position.
  const bool mayRally = actor_applies_here(troop) && lead->actionTimer <= 1 &&
                        (forced || leadMotion->pathStep == 0 || (leadMotion->pathStep & 0xf) == 8);
  // Without `forced` the leader's path step must be 0, 8, 24, 40 and so on; at other steps no die
  // is thrown.
  if (mayRally && rally_test(troop, modifier)) {
    troopsHooks.playEventSound(lead->col, lead->row, lead->cell, 8, troop, kSoundRally, troop | troop << 16);
    set_troop_state(troop, B_NIX, troop);
    leadMotion->targetCol = lead->col.get();
    leadMotion->targetRow = lead->row.get();
    for (int i = 1; i < troop_figure_count(t); ++i)
      if (FigureMotion* m = motion_of(t, i)) m->isLeader = 0;
    return 1;
  }
  // The troop leaves from the two outermost rows or columns on each side; on a map 60 wide those
  // are columns 0, 1, 58 and 59.
  if (lead->col >= 2 && lead->col < mapWidth - 2 && lead->row >= 2 && lead->row < mapHeight - 2) return 0;
  if (!actor_applies_here(troop)) return 0;  // it leaves on its owner's message
  if (troopsHooks.multiplayerOn()) {
    const int enemy = t.targetTroop >= 0 && t.targetTroop < kRegimentSlots ? t.targetTroop.get() : -1;
    uint8_t payload[kFluchtVomFeldBytes];
    store_le<int32_t>(payload, troop);
    store_le<int32_t>(payload + 4, enemy);
    troopsHooks.gamecomSend(kSendToAll, payload, kFluchtVomFeldBytes, kMsgFluchtVomFeld);
  }
  escape(troop, t.targetTroop);
  return -1;
}

void leave_map_from_peer(int troop, int enemy) {
  if (troop_alive(troop)) escape(troop, enemy);
}

int count_rallying_figures(int troop, int radius) {
  if (!troop_alive(troop) || !mapCells) return 0;
  const Troop& t = *troops[troop];
  const Figure* lead = list_figure(t, 0);
  if (!lead) return 0;
  int n = 0;
  const int c0 = std::max(0, lead->col - radius), c1 = std::min(mapWidth - 1, lead->col + radius);
  const int r0 = std::max(0, lead->row - radius), r1 = std::min(mapHeight - 1, lead->row + radius);
  for (int row = r0; row < r1; ++row) {
    for (int col = c0; col < c1; ++col) {
      // Only the figure in a cell's first slot counts. The troop's own figures are not left out,
      // so a hero can count for itself.
      const int f = mapCells[row * mapWidth + col].figureSlots[0];
      if (f < 1 || f >= kFigureSlots || !figures[f]) continue;
      const int other = figures[f]->troop;
      if (other < 0 || other >= kTroopSlots || !troops[other]) continue;
      const Troop& o = *troops[other];
      if ((o.side == t.side && o.troopClass == kHeroClass) ||
          (t.side == kRallySide && o.side == kRallySide && o.unitTypeId == kRallyUnitType))
        ++n;
    }
  }
  return n;
}
