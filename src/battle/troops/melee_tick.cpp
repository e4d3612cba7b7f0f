/*
 * Runs one pass of a troop's melee by sending its members one after another through fight_member,
 * which slides, strikes, waits or ends a figure and reports how the pass goes on. A Tally gathers
 * who was busy and who stood idle. A restart throws that tally away and begins again at the first
 * member, while an end leaves the tick at once. Only after a full pass are idle figures closed up,
 * and a pass with nobody counted as busy ends the melee.
 */
#include "battle/troops/melee_tick.h"

#include <algorithm>
#include <initializer_list>

#include "battle/troops/burn_marks.h"
#include "battle/troops/cell_slots.h"
#include "battle/troops/close_up.h"
#include "battle/troops/figure_damage.h"
#include "battle/troops/formation.h"
#include "battle/troops/formation_layout.h"
#include "battle/troops/hooks.h"
#include "battle/troops/item_table.h"
#include "battle/troops/melee_blow.h"
#include "battle/troops/melee_front.h"
#include "battle/troops/melee_ghost.h"
#include "battle/troops/move_cells.h"
#include "battle/troops/structure_damage.h"
#include "battle/troops/target_scan.h"
#include "battle/troops/troop_alive.h"
#include "battle/troops/troop_stamina.h"
#include "battle/troops/troop_state.h"

namespace {

constexpr int kAnimShoot = 8;
constexpr int kAnimAirStand = 9;
constexpr int kLargeFigureClass = 255;
constexpr int kCounterBlowDie = 11;
constexpr int kTireAmount = -3;
// Serves both as the mask for the low 13 bits of a cell's complexRef and as the value that means
// no structure there.
constexpr int kComplexNone = 0x1fff;
constexpr int kLastIntactState = 3;
constexpr int kSiegeBlow = 3;
constexpr int kStrikeReady = 2;
constexpr int kFightMode = 3;
// Caps the passes of one tick, so it finishes even if the members keep asking for a restart.
constexpr int kMaxRestarts = 2 * kMaxTroopFigures + 1;
constexpr int kEffectFrostTouch = 52;

int roll() { return troopsHooks.random(); }

bool is_block(const Troop& t) { return t.moveFlags != 0; }

// The figure reached the end of its slide line.
void end_slide(Figure& f) {
  f.figureFlags &= static_cast<uint8_t>(~(kFlagSliding | kFlagFighting));
  f.animFrame = 0;
  f.facing %= 6;
  f.animKind = kAnimStand;
}

// Slides the figure `step` pixels along its slide line, walking as it goes.
void run_slide(Figure& f, FigureMotion* m, int step) {
  f.animKind = kAnimWalk;
  if (!m) return end_slide(f);
  int n = step;
  const int rest = m->moveTotal - m->moveDone;
  // Pixels beyond the end of the line are kept: with 3 left and a step of 5, the figure moves 3
  // and moveCarry becomes 2.
  m->moveCarry = static_cast<int16_t>(rest < step ? step - rest : 0);
  if (rest < step) n = rest;
  const int frames = std::max(anim_frames(f, kAnimWalk), 1);
  bool framed = false;
  for (int i = 0; i < n; ++i) {
    m->moveDone += 1;
    // Line stepping with an error term. With moveDx 4, moveDy 2 and an error of 0, x moves on both
    // of two rounds and y on the second. On a steep line x waits until the error falls below
    // moveDx, so y can move several times for each x.
    if (m->moveError < m->moveDx) {
      m->moveError += m->moveDy;
      f.pixelX += m->moveSignX;
    }
    if (m->moveDx <= m->moveError) {
      m->moveError -= m->moveDx;
      f.pixelY += m->moveSignY;
    }
    if (m->animTicks++ > 3 && f.classLetter != kLargeFigureClass) {
      // At most one frame is advanced per call however many pixels are run, so a large step does
      // not skip through the walk.
      if (!framed && ++f.animFrame >= frames) f.animFrame = 0;
      framed = true;
      m->animTicks = 0;
    }
  }
  // The slide already ends one pixel short of the total; an offset still left is run down by
  // toward_zero once the figure fights.
  if (m->moveTotal <= m->moveDone + 1) end_slide(f);
}

// A running shooting animation plays on; at its end the figure stands ready to strike. False when
// the figure shows no shooting animation.
bool play_shooting_on(Figure& f, FigureMotion* m) {
  if (f.animKind != kAnimShoot) return false;
  // Starting from 0, the counter lets ten calls pass and changes the frame on the eleventh.
  // Without a motion record the animation holds its frame, but still counts as running.
  if (m && m->animTicks++ > 9) {
    m->animTicks = 0;
    if (++f.animFrame >= anim_frames(f, kAnimShoot)) {
      f.animKind = figure_airborne(f) ? kAnimAirStand : kAnimStrike;
      f.animFrame = 0;
    }
  }
  return true;
}

int cell_index(int col, int row) { return row * mapWidth + col; }

// A siege troop batters the structure cell it was sent against; false when there is nothing left
// to batter, in which case the troop has gone idle.
bool batter_structure(int troop, Troop& t, int figure, Figure& f) {
  const int col = t.attackCol, row = t.attackRow;
  const Complex* c = nullptr;
  // The target cell must be on the map before it indexes cellAreas, and the reference must lie
  // below complexCount before it indexes complexes.
  if (cell_on_map(col, row)) {
    const int ref = cellAreas[cell_index(col, row)].complexRef & kComplexNone;
    if (ref != kComplexNone && ref < complexCount) c = &complexes[ref];
  }
  if (!c || c->complexState > kLastIntactState) {
    if (Figure* first = member_figure(t, 0)) first->animFrame = first->animKind = 0;
    set_troop_state(troop, B_NIX, troop);
    return false;
  }
  if (f.meleeCooldown < kStrikeReady) {
    f.meleeCooldown = static_cast<uint8_t>(strike_cooldown(troop, figure));
    start_strike_animation(troop, figure);
    damage_complex(troop, kSiegeBlow, col, row, cell_index(col, row));
  }
  return true;
}

// An exploding figure dies where it stands and leaves a crater; true when it died. The exploding
// troop's copy decides the death and tells the others (another copy shows the blast until then).
bool explode(int troop, int figure) {
  const Figure* f = figure_at(figure);
  if (!f) return false;
  // The position is copied before the kill, since the blast and the crater need it afterwards.
  // Cell column 10, row 5 puts the blast at 756, 408.
  const int col = f->col, row = f->row;
  const bool died = kill_figure_booked_to_nobody(troop, figure, -1) != 0;
  troopsHooks.spawnAnimationEffect(-1, col * 42 + 336, row * 34 + 238, 0, roll() % 51 + 80, 256, kExplosionSound);
  make_crater(troop, col, row);
  return died;
}

// The figure strikes `victim` and may die of a counter-blow.
void strike(int troop, Troop& t, int figure, Figure& f, int enemy, int victim) {
  bool alive = true;
  // The pause, the swing and the strike count apply whether or not the blow lands.
  f.meleeCooldown = static_cast<uint8_t>(strike_cooldown(troop, figure));
  start_strike_animation(troop, figure);
  start_strike_animation(enemy, victim);
  // Half the swings land. The damage is reckoned only for those, so a miss uses up no killing blow
  // and no vulnerability.
  if (roll() % 2 == 0 && damage_figure(troop, victim, melee_damage(figure, victim)) < 1) {
    const Figure* g = figure_at(victim);
    // A dying victim hits back only if its own pause is over, the striker's troop has the lower
    // number and a one in eleven roll succeeds. The counter-blow does the enemy troop's plain
    // melee value, without draws or armour.
    if (g && g->meleeCooldown <= 1 && troop < enemy && roll() % kCounterBlowDie == 0 &&
        damage_figure(enemy, figure, troops[enemy]->melee) < 1) {
      kill_figure(enemy, figure, -1);
      alive = false;
    }
    kill_figure(troop, victim, -1);
  }
  // Counted after the animation was chosen, so the troop's first blow still shows the first
  // strike.
  t.strikeCount += 1;
  if (item_melee_value(troop) > 0) troopsHooks.createEffect17(-80, f.col, f.row, kMeleeGlow);
  // Only a living figure in a side place moves up; slot 0 is already the front.
  if (alive && figure_slot_in_cell(f.cell, figure) != 0) step_to_front(figure, victim);
}

// A figure whose pause is not over: a frost-touch item strikes from afar, else the figure tires.
void wait_or_touch(int troop, Troop& t, int figure, int enemy, int now) {
  const int slot = find_item_slot(troop, kItemFrostTouch);
  // The touch has its own pause per item slot, shared by the whole troop, so one figure's use
  // makes the others tire instead.
  if (slot >= 0 && t.itemCooldown[slot] <= 1 && troop_alive(enemy)) {
    t.itemCooldown[slot] = kItemFrostTouchPause;
    const int args[] = {troop, enemy, 13, 2000};
    troopsHooks.createEffect(kEffectFrostTouch, args, 4);
  } else {
    adjust_figure_stamina(figure, troop, kTireAmount, now);
  }
}

bool shoots_in_melee(const Troop& t) {
  return is_block(t) && (t.rangedKind == 5 || t.rangedKind == 1 || t.rangedKind == 2);
}

int16_t toward_zero(int v, int step) {
  // The clamp keeps the offset from crossing 0: with a step of 3, 5 becomes 2 and -2 becomes 0.
  return static_cast<int16_t>(v > 0 ? std::max(v - step, 0) : std::min(v + step, 0));
}

// The struck troop fights back; a troop with an overrun value only when it stands, one time in four.
void draw_into_melee(int enemy, int troop) {
  Troop* u = troop_at(enemy);
  // A victim can belong to the striker's own troop, since a possessed troop targets itself; that
  // must not restart its fight.
  if (enemy == troop || !u || u->figureCount == 0 || u->state == B_KAMPF || u->state == B_FLUCHT_2) return;
  if (u->overrun != 0) {
    const bool moving = u->state == B_BEWEGEN || u->state == B_LAUFEN || u->state == B_ATTACK;
    if (moving || roll() % 4 != 2) return;
  }
  set_troop_state(enemy, B_KAMPF, troop);
}

// Next goes on to the following member, Restart begins again at member 0 with an empty tally, and
// End leaves the tick without closing up or ending the melee.
enum class Pass { Next, Restart, End };

// Counts for a single pass: busy covers figures that slid or fought, fought only those that had an
// enemy, and idle lists those that may close up.
struct Tally {
  int busy = 0;
  int fought = 0;
  int idleCount = 0;
  int idle[kMaxTroopFigures][2] = {};  // figure, member index
};

Pass fight_member(int troop, Troop& t, int i, int step, int dt, int now, Tally& n) {
  const int figure = troop_member(t, i);
  Figure* f = figure_at(figure);
  if (!f) return Pass::Next;
  FigureMotion* m = figureMotions[figure];
  // Blocks do not slide in melee, so a leftover flag is cleared before it can keep the member from
  // fighting.
  if (is_block(t)) f->figureFlags &= static_cast<uint8_t>(~kFlagSliding);
  if (f->figureFlags & kFlagSliding) {
    run_slide(*f, m, step);
    ++n.busy;
    return Pass::Next;
  }
  if (t.troopClass == kClassSiege && t.targetTroop == -1)
    return batter_structure(troop, t, figure, *f) ? Pass::Next : Pass::End;

  int dir = 0;
  const int victim = pick_target_figure(figure, troop, t.targetTroop, &dir);
  Figure* g = figure_at(victim);
  if (!g) {
    if (!is_block(t)) {
      if (f->meleeCooldown < kStandWait) {
        n.idle[n.idleCount][0] = figure;
        n.idle[n.idleCount++][1] = i;
        f->animFrame = 0;
        f->facing %= 6;
        f->animKind = kAnimStand;
      }
    } else {
      play_shooting_on(*f, m);
    }
    return Pass::Next;
  }
  // The enemy troop is read from the victim, which need not belong to the troop's current target.
  const int enemy = g->troop;
  Troop* u = troop_at(enemy);
  if (!u) return Pass::Next;
  // Restart only on a real death. If the figure is still there, a restart would meet it again and
  // repeat the blast until the passes run out.
  if (t.troopClass == kClassExploding) return explode(troop, figure) ? Pass::Restart : Pass::Next;
  if (u->troopClass == kClassExploding) return explode(enemy, victim) ? Pass::Restart : Pass::Next;
  // A victim that is already possessed is not taken over again; the ghost then fights it like an
  // ordinary figure.
  if (f->classLetter == kClassGhost && !(g->figureMarks & kPossessed)) {
    if (troopsHooks.multiplayerOn()) {
      // In multiplayer only the owner of the ghost's troop decides the takeover and announces it;
      // the other machines leave the tick with nothing changed.
      if (!troopsHooks.ownsTroop(1, troop)) return Pass::End;
      send_ghost_takeover(troop, figure, enemy, victim);
    }
    return take_over_figure(troop, figure, enemy, victim) ? Pass::Restart : Pass::End;
  }
  if (f->classLetter == kClassWisp) {
    troopsHooks.spawnAnimationEffect(-1, g->col * 42 + 336, g->row * 34 + 238, -251, 12, 180, kExplosionSound);
    // A result of 0 can mean that the troop record has been cleared, so the tick ends here rather
    // than running end_melee on it.
    return remove_self_ending_figure(troop, figure) ? Pass::Restart : Pass::End;
  }

  // The figure turns one step per pass, and a blow that is ready does not wait for the turn to be
  // complete.
  f->facing = static_cast<uint8_t>(melee_turn(f->facing, dir));
  if (f->meleeCooldown < kStrikeReady) {
    strike(troop, t, figure, *f, enemy, victim);
  } else if (!shoots_in_melee(t)) {
    wait_or_touch(troop, t, figure, enemy, now);
  } else if (const Figure* first = member_figure(t, 0); first && first->reload < kStrikeReady) {
    // The target is set first because ranged_fight_tick is given only the troop. The reload of
    // member 0 decides for the whole block.
    t.targetTroop = enemy;
    ranged_fight_tick(troop, dt);
  } else if (!play_shooting_on(*f, m)) {
    adjust_figure_stamina(figure, troop, kTireAmount, now);
  }
  f->pixelX = toward_zero(f->pixelX, step);
  f->pixelY = toward_zero(f->pixelY, step);
  ++n.busy;
  ++n.fought;
  f->figureFlags |= kFlagFighting;
  draw_into_melee(enemy, troop);
  return Pass::Next;
}

void end_melee(int troop, Troop& t) {
  if (t.orderHistoryCount != 0) stop_troop(troop);
  // A lone figure has nothing to form up and a block needs no new formation, so both go idle with
  // their animations reset.
  if (t.figureCount < 2 || is_block(t)) {
    set_troop_state(~troop, B_NIX, troop);
    for (int i = 0; i < troop_full_strength(t); ++i)
      if (Figure* f = list_figure(t, i)) f->animFrame = f->animKind = 0;
  } else {
    set_formation(troop, t.formation ? t.formation : int{FORM_REIHE2}, t.facing, -1, -1, 0);
  }
  const int enemy = t.targetTroop;
  // targetTroop can be -1, so the range is checked before the table is read.
  const Troop* e = enemy >= 0 && enemy < kRegimentSlots ? troops[enemy] : nullptr;
  if (e && (e->figureCount == 0 || e->state == B_FLUCHT_2)) {
    adjust_troop_stamina(troop, 100, 0);
    if (const Figure* first = member_figure(t, 0))
      troopsHooks.playEventSound(first->col, first->row, first->cell, 8, troop, kVictoryCryEvent, troop | enemy << 16);
  }
  // The next melee starts again with the first strike animation.
  t.strikeCount = 0;
}

}  // namespace

void melee_fight_tick(int troop, int dt) {
  Troop* t = troop_at(troop);
  if (!t) return;
  Tally n;
  for (int pass = 0; pass < kMaxRestarts; ++pass) {
    t->fightMode = kFightMode;
    // The pixels for this tick, rounded down: dt 4 at 150 percent gives 6, dt 3 at 50 percent
    // gives 1.
    const int step = dt * t->speedPercent / 100;
    const int now = troopsHooks.gameSeconds();
    // Emptied for each pass, because idle entries from a broken-off pass could name figures or
    // member positions that have since changed.
    n = Tally{};
    Pass outcome = Pass::Next;
    // The count is read again before each member, since figures can die during the pass.
    for (int i = 0; i < troop_figure_count(*t) && outcome == Pass::Next; ++i)
      outcome = fight_member(troop, *t, i, step, dt, now, n);
    if (outcome == Pass::End) return;
    if (outcome == Pass::Next) break;
  }
  // Closing up waits until the whole pass is done, so idle figures move only after every member
  // has had its turn.
  if (n.fought > 0 && !is_block(*t))
    for (int k = 0; k < n.idleCount; ++k) figure_close_up(n.idle[k][0], n.idle[k][1], troop, t->targetTroop);
  if (n.busy == 0) end_melee(troop, *t);
}
