#include "battle/troops/step_animation.h"

#include <algorithm>

#include "battle/troops/cell_entry.h"
#include "battle/troops/cell_slots.h"
#include "battle/troops/facing_turn.h"
#include "battle/troops/formation_layout.h"
#include "battle/troops/hooks.h"
#include "battle/troops/line_steps.h"
#include "battle/troops/move_cells.h"
#include "battle/troops/path_costs.h"
#include "battle/troops/ranged_handlers.h"
#include "battle/troops/troop_geometry.h"
#include "battle/troops/troop_state.h"

namespace {

constexpr int kMaxCarry = 32767;
constexpr int kFightModeShooter = 4;
constexpr int kClassSpellcaster = 36;
constexpr int kSpeechCharge = 1;
constexpr int kSpeechCharged = 2;
constexpr int kSpeechSound = 8;
constexpr int kPaceNear = 10;  // speeds within this of the leader's keep pace
constexpr int kKeepPaceBelow = 128;
constexpr int kSlowestKeptPace = 40;
constexpr int kCrowdedFrom = 35;

bool raised(const Figure& f) { return (f.figureFlags & (FF_UPPER_LEVEL | FF_FLYING_HIGH)) != 0; }

void choose_animation(Figure& f, FigureMotion& m, const Troop& t) {
  const int anim = (f.figureFlags & FF_FLYING_HIGH) ? kAnimFly : t.state == B_LAUFEN ? kAnimRun : kAnimWalk;
  if (f.animKind == anim || anim_frames(f, anim) == 0) return;
  f.animKind = static_cast<uint8_t>(anim);
  f.animFrame = 0;
  m.moveCarry = 0;
}

// The first call within reach of the target: battle cries, the target shoots back, and a charger
// that fights from afar shoots instead. False when the charge became a shooting order.
bool start_charge(int troop, Troop& t, const Figure& f, int target) {
  Troop& e = *troops[target];
  const Figure* el = member_figure(e, 0);
  if (!el || raised(*el)) return true;
  troopsHooks.playEventSound(f.col, f.row, f.cell, kSpeechSound, troop, kSpeechCharge, troop + target * 65536);
  troopsHooks.playEventSound(el->col, el->row, el->cell, kSpeechSound, target, kSpeechCharged, target + troop * 65536);
  if (e.rangedKind && (e.state == B_NIX || e.state == B_WARTEN || e.state == B_HALTEN))
    order_group_ranged_attack(target, troop, f.col, f.row);
  if (t.fightMode != kFightModeShooter) return true;
  if (t.troopClass == kClassSpellcaster)
    troopsHooks.orderAttack(troop, target, 2);
  else
    set_troop_state(troop, B_FERNKAMP, target);
  return false;
}

bool troop_charges(int troop, const Troop& t) {
  const int target = t.targetTroop;
  return t.state == B_ATTACK && target >= 0 && target < kRegimentSlots && troops[target] &&
         troops[target]->figureCount != 0 && troops_within(troop, target, kChargeReach);
}

bool troop_charges(int troop, const Troop& t, TroopStepCache* cache) {
  if (!cache) return troop_charges(troop, t);
  if (cache->troop != troop || cache->state != t.state || cache->target != t.targetTroop) {
    cache->charges = troop_charges(troop, t);
    cache->troop = troop;
    cache->state = t.state;
    cache->target = t.targetTroop;
  }
  return cache->charges;
}

// The pace of this tick, or -1 when a charge turned into a shooting order.
int tick_pace(int ticks, int troop, Troop& t, const Figure& f, const FigureMotion& m, TroopStepCache* cache) {
  if (raised(f) || !troop_charges(troop, t, cache)) {
    t.attackFlags &= static_cast<uint8_t>(~1);
    return ticks * m.speed * 2 / 3;
  }
  if (!(t.attackFlags & 1)) {
    t.attackFlags |= 1;
    // The cries and orders of a charge's start may change troops: what is known is asked anew.
    if (cache) cache->forget();
    if (!start_charge(troop, t, f, t.targetTroop)) return -1;
  }
  return ticks * m.speed * 3 / 2;
}

// Frame count of the figure's animation `slot` (anim_frames); figures of one troop share their
// tables, so the last table's count is kept.
int frame_count(const Figure& f, int slot, TroopStepCache* cache) {
  if (!cache || slot < 0 || slot >= 10) return anim_frames(f, slot);
  const uint32_t table = f.anims[slot].value();
  if (table == 0 || table != cache->animTable) {
    cache->animFrames = anim_frames(f, slot);
    cache->animTable = table;
  }
  return cache->animFrames;
}

// Counts n sub-steps on the figure's animation ticks: the tick after the fourth turns the figure a
// notch toward the step's direction (the first turn also moves the walking frame on) and counts
// from 1 again. A count of 255 wraps to 0 first.
// The turn is rare against the ticks that only count: it stays out of line.
[[gnu::noinline]] void turn_on_step_tick(Figure& f, FigureMotion& m, int n, int first, int animKind,
                                         TroopStepCache* cache) {
  const unsigned after = static_cast<unsigned>(n - first);
  const unsigned turns = 1 + after / kTurnAfterSteps;
  m.animTicks = static_cast<uint8_t>(1 + after % kTurnAfterSteps);
  if (f.animKind != kAnimFly) {
    const int frames = std::max(frame_count(f, animKind, cache), 1);
    f.animFrame = static_cast<uint8_t>(f.animFrame + 1 < frames ? f.animFrame + 1 : 0);
  }
  // turn_facing on values that cannot be negative. Turning again from a facing the turn keeps
  // changes nothing more.
  const unsigned toward = m.lastDir % 12u;
  for (unsigned i = 0; i < turns; ++i) {
    const int facing = facingTurnTable[f.facing % 12u][toward];
    if (facing == f.facing) break;
    f.facing = static_cast<uint8_t>(facing);
  }
}

void count_step_ticks(Figure& f, FigureMotion& m, int n, int animKind, TroopStepCache* cache) {
  const int start = m.animTicks;
  const int first = start == 255 ? 6 : start >= kTurnAfterSteps ? 1 : kTurnAfterSteps + 1 - start;
  if (n < first)
    m.animTicks = static_cast<uint8_t>(start + n);
  else
    turn_on_step_tick(f, m, n, first, animKind, cache);
}

[[gnu::noinline]] void change_altitude(Figure& f, int ticks) {
  const int step = std::max(ticks, 1);
  // The cover is looked up only when the altitude may change (most figures walk on the ground).
  if (f.figureFlags & FF_UPPER_LEVEL) {
    const int cover = cell_cover(f.cell);
    if (f.altitude < cover) f.altitude = static_cast<uint8_t>(std::min(f.altitude + step, cover));
  } else if (!(f.figureFlags & (FF_UPPER_LEVEL | FF_FLYING_HIGH)) && f.altitude > 0) {
    f.altitude = static_cast<uint8_t>(std::max(f.altitude - step, 0));
    if (f.altitude > cell_cover(f.cell)) f.altitude = 0;
  }
}

// Most figures walk on the ground at altitude 0: nothing to settle.
void settle_altitude(Figure& f, int ticks) {
  if ((f.figureFlags & FF_UPPER_LEVEL) || (!(f.figureFlags & FF_FLYING_HIGH) && f.altitude > 0))
    change_altitude(f, ticks);
}

// |a - b| <= kPaceNear as one unsigned compare (paces are 16-bit, the difference cannot overflow).
bool near(int a, int b) { return static_cast<unsigned>(a - b + kPaceNear) <= 2u * kPaceNear; }

int other_members_in_side_slots(const Figure& f, int figure) {
  if (!cell_index_ok(f.cell)) return 0;
  int n = 0;
  for (int s = 1; s < kCellFigureSlots; ++s) {
    const int other = mapCells[f.cell].figureSlots[s];
    if (other != 0 && other != figure) ++n;
  }
  return n;
}

bool higher_member_shares_cell(const Figure& f, int figure) {
  if (!cell_index_ok(f.cell)) return false;
  for (const le16& s : mapCells[f.cell].figureSlots) {
    if (s <= figure) continue;  // only higher figures count: their records are not read
    const Figure* o = figure_at(s);
    if (o && o->troop == f.troop) return true;
  }
  return false;
}

// How far a figure is through its step, 16 x total / done (larger: less done).
int progress(const FigureMotion& m) { return m.moveDone > 0 ? 16 * m.moveTotal / m.moveDone : 16 * m.moveTotal; }

const FigureMotion* leader_motion(int leader, TroopStepCache* cache) {
  if (!cache) return figure_at(leader) ? figureMotions[leader] : nullptr;
  if (cache->leader != leader) {
    cache->leaderMotion = figure_at(leader) ? figureMotions[leader] : nullptr;
    cache->leader = leader;
    cache->leaderProgressKnown = false;
  }
  return cache->leaderMotion;
}

int leader_progress(const FigureMotion& lm, TroopStepCache* cache) {
  if (!cache) return progress(lm);
  if (!cache->leaderProgressKnown) {
    cache->leaderProgress = progress(lm);
    cache->leaderProgressKnown = true;
  }
  return cache->leaderProgress;
}

[[gnu::noinline]] void keep_pace_in_file(const Figure& f, int figure, FigureMotion& m, const FigureMotion& lm) {
  int speed = m.speed;
  if (!near(speed, lm.speed)) return;
  if (f.cell != m.followCell()) speed = speed * 100 / 93;
  for (int n = other_members_in_side_slots(f, figure); n > 0; --n) speed = speed * 93 / 100;
  m.speed = static_cast<int16_t>(speed);
}

// A member walking toward its slot matches its pace to the leader's.
void keep_pace(const Troop& t, const Figure& f, int figure, FigureMotion& m, TroopStepCache* cache) {
  const int leader = troop_member(t, 0);
  const FigureMotion* lm = figure != leader ? leader_motion(leader, cache) : nullptr;
  if (!lm || m.isLeader) return;
  const bool fileMode = t.formation == FORM_KOLONNE || (lm->motionFlags & 1);
  int speed = m.speed;
  if (fileMode) {
    keep_pace_in_file(f, figure, m, *lm);
    return;
  }
  const bool leaderWalks = lm->animTicks != 0 && lm->animTicks != 255 && !(lm->motionFlags & 0x10);
  if (leaderWalks && near(speed, lm->speed) && speed < kKeepPaceBelow && lm->speed < kKeepPaceBelow) {
    const int e = progress(m) - leader_progress(*lm, cache);
    if (e >= 81)
      speed = speed * 100 / 90;
    else if (e >= 41)
      speed = speed * 100 / 93;
    else if (e >= 17)
      speed = speed * 100 / 96;
    else if (e <= -16)
      speed = std::max(speed * 10 / 11, kSlowestKeptPace);
  }
  if (lm->arrivals == 0 && !(lm->stepFlags & 0x80) && speed > kCrowdedFrom && near(speed, lm->speed) &&
      higher_member_shares_cell(f, figure))
    speed = speed * 10 / 11;
  m.speed = static_cast<int16_t>(speed);
}

// The step's last tick: the figure enters its cell.
[[gnu::noinline]] void end_step(int figure, Figure& f, FigureMotion& m, TroopStepCache* cache) {
  if (cache) cache->forget();  // the cell entry may move figures and start fights
  m.blockedTicks = 0;
  m.animTicks = 0;
  ++m.pathStep;
  if (f.figureFlags & FF_UPPER_LEVEL) f.altitude = static_cast<uint8_t>(cell_cover(f.cell));
  figure_enters_cell(figure, f.cell, f.col, f.row);
}

}  // namespace

int advance_figure_step(int ticks, int figure, TroopStepCache* cache) {
  Figure* f = figure_at(figure);
  FigureMotion* m = f ? figureMotions[figure] : nullptr;
  return m ? advance_figure_step(ticks, figure, *f, *m, cache) : 0;
}

int advance_figure_step(int ticks, int figure, Figure& figureRecord, FigureMotion& motion, TroopStepCache* cache) {
  Figure* f = &figureRecord;
  FigureMotion* m = &motion;
  const int troop = f->troop;
  Troop* t = troop_at(troop);
  if (!t || !mapCells) return 0;
  choose_animation(*f, *m, *t);
  const int animKind = f->animKind;  // its frame count is looked up only when a frame moves on
  const int pace = tick_pace(ticks, troop, *t, *f, *m, cache);
  if (pace < 0) return 0;

  int carry = pace + m->moveCarry;
  int steps = carry >> 7;
  carry &= kCarryUnit - 1;
  const int left = std::max(m->moveTotal - m->moveDone, 0);
  if (steps > left) {
    carry += (steps - left) * kCarryUnit;
    steps = left;
  }
  m->moveCarry = static_cast<int16_t>(std::min(carry, kMaxCarry));

  // The sub-steps along the pixel line, as pixel_substep and apply_pixel_step take them, kept in
  // locals for the loop and written back once. Which axes move follows the line's error term, not a
  // pattern: taken without branches.
  const int n = std::max(steps, 0);
  int16_t done = m->moveDone, error = m->moveError, x = f->pixelX, y = f->pixelY;
  const int16_t lineDx = m->moveDx, lineDy = m->moveDy, signX = m->moveSignX, signY = m->moveSignY;
  for (int i = 0; i < n; ++i) {
    // All ones when the axis moves: the compiler keeps these selects as branches otherwise, and
    // the line's pattern defeats their prediction.
    const int16_t moveX = static_cast<int16_t>(-static_cast<int>(error < lineDx));
    error = static_cast<int16_t>(error + (lineDy & moveX));
    x = static_cast<int16_t>(x + (signX & moveX));
    const int16_t moveY = static_cast<int16_t>(-static_cast<int>(lineDx <= error));
    error = static_cast<int16_t>(error - (lineDx & moveY));
    y = static_cast<int16_t>(y + (signY & moveY));
  }
  m->moveDone = static_cast<int16_t>(done + n);
  m->moveError = error;
  f->pixelX = x;
  f->pixelY = y;
  count_step_ticks(*f, *m, n, animKind, cache);
  settle_altitude(*f, ticks);

  if (m->moveDone < m->moveTotal) {
    keep_pace(*t, *f, figure, *m, cache);
    return -1;
  }
  end_step(figure, *f, *m, cache);
  return 0;
}
