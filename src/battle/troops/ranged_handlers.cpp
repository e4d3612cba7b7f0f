/*
 * Runs the shooting of troops tick by tick: ranged_fight_tick fires at an enemy troop,
 * shelling_tick at the map cell packed in targetCell, and order_group_ranged_attack puts a troop
 * or its whole group into one of these two states. Both ticks first let heavy rain stop the troop,
 * then give each shooter dt chances; a shot costs one round, sets reload and starts the shooting
 * animation, and chances without a shot play that animation on. A target that stands idle may
 * answer by charging or by a ranged order to its own group.
 */
#include "battle/troops/ranged_handlers.h"

#include "battle/troops/battle_group_scan.h"
#include "battle/troops/figure_damage.h"
#include "battle/troops/fire_shot.h"
#include "battle/troops/formation.h"
#include "battle/troops/group_slot.h"
#include "battle/troops/hex_geometry.h"
#include "battle/troops/hooks.h"
#include "battle/troops/item_table.h"
#include "battle/troops/map_objects.h"
#include "battle/troops/map_tables.h"
#include "battle/troops/morale.h"
#include "battle/troops/ranged_damage.h"
#include "battle/troops/target_scan.h"
#include "battle/troops/troop_geometry.h"
#include "battle/troops/troop_kinds.h"
#include "battle/troops/troop_state.h"
#include "battle/troops/troop_tables.h"
#include "battle/troops/troop_values.h"

namespace {

constexpr int kAnimTickSpan = 10;
constexpr int kShootBackRange = 14;
constexpr int kChargeRange = 10;
constexpr int kFireCryEvent = 14;
constexpr int kFireCryKind = 8;
constexpr int kItemGlow = 0x7f006f6f;
constexpr int kComplexDestroyed = 4;

// Tests the high flag only, whereas the helper of the same name in ranged_damage.cpp accepts the
// low one as well.
bool airborne(const Figure& f) { return f.figureFlags & kFlagAirborneHigh; }

// An anims value below 10000 holds no table and counts as 0 frames, so start_shoot_anim leaves
// such a figure alone and its next shot need not wait for an animation to end.
int shoot_frames(const Figure& f) {
  const uint32_t table = f.anims[kShootAnim].value();
  return table >= 10000 ? plat::from_addr32<const uint8_t>(table)[1] : 0;
}

void stand(Figure& f) {
  f.animFrame = 0;
  f.animKind = airborne(f) ? kAirStandAnim : 0;
}

// One frame of the shooting animation; the figure stands at its end.
void next_frame(Figure& f) {
  if (++f.animFrame >= shoot_frames(f)) stand(f);
}

// A chance that does not shoot plays the shooting animation on (grounded figures only).
void play_on(int figure, Figure& f) {
  if (airborne(f) || f.animKind != kShootAnim) return;
  FigureMotion* m = figureMotions[figure];
  if (!m) return;
  // The counter is tested before it is raised, so from 0 ten chances pass and the eleventh changes
  // the frame.
  if (m->animTicks++ > kAnimTickSpan - 1) {
    m->animTicks = 0;
    next_frame(f);
  }
}

void start_shoot_anim(int figure, Figure& f) {
  if (airborne(f) || f.animKind == kShootAnim || shoot_frames(f) == 0) return;
  f.animKind = kShootAnim;
  f.animFrame = 0;
  if (FigureMotion* m = figureMotions[figure]) m->animTicks = 0;
}

// How many entries of figureList get to shoot. With moveFlags set that is the first figure alone,
// except that kinds 1, 2 and 173 shoot with every figure at a troop; shelling a cell passes false
// and does not get this exception.
int shooter_count(const Troop& t, bool atTroop) {
  if (t.moveFlags == 0) return t.figureCount;
  const int k = t.rangedKind;
  return atTroop && (k == 1 || k == 2 || k == 173) ? t.figureCount : 1;
}

// Brings a facing above 5 back to 0..5, as 8 to 2, and restarts the animation. shoot_at_troop
// overwrites the facing right after, while shelling_tick keeps the folded one.
void face_mod6(Figure& f) {
  if (f.facing > 5) {
    f.facing %= 6;
    f.animFrame = 0;
  }
}

// Heavy rain: a weather-sensitive troop stops (true), burning missiles go out.
bool rain_stops(int troop, Troop& t) {
  if ((t.troopFlags & kAllWeather) || !(t.weatherSensitive || (t.missileFlags & 1))) return false;
  if (troopsHooks.precipitation() <= kHeavyRain) return false;
  // Weather sensitivity is tested first: a troop that has both properties stops and keeps its
  // missile bit, while one with only the bit loses it and shoots on.
  if (t.weatherSensitive) {
    set_troop_state(troop, B_NIX, troop);
    return true;
  }
  t.missileFlags &= ~1;
  return false;
}

// The first byte of the troop's event code, -1 without any.
int event_code_opcode(const Troop& t) {
  // A size whose low 16 bits are zero counts as no code, so the first byte is not read then.
  if (!t.hasEventCode || (t.eventCodeSize & 0xffff) == 0) return -1;
  const uint8_t* code = t.eventCode.get<uint8_t>();
  return code ? code[0] : -1;
}

// An idle target charges the shooter or shoots back.
void target_reacts(int troop, const Troop& t, int enemy, Troop& e) {
  if (e.state != B_NIX && e.state != B_WARTEN && e.state != B_HALTEN) return;
  const int d = troop_distance(troop, enemy);
  const bool outgunned =
      e.rangedKind == 0 || is_engine_troop(enemy) || d > kShootBackRange || d >= effective_long_range(troop);
  const Figure* tf = member_figure(t, 0);
  bool charged = false;
  // Charging needs an enemy that is outgunned, has a full strength above 2, is at most 10 away and
  // passes charge_test; the test comes last, so it runs only when the rest holds.
  if (outgunned && e.fullStrength > 2 && d <= kChargeRange && tf && charge_test(enemy, troop, 2)) {
    e.state = B_ATTACK;
    e.targetTroop = troop;
    if (FigureMotion* m = figureMotions[e.figureList[0]]) {
      m->isLeader = 1;
      // write_figure_path stores the index of the last step in pathStatus, so by that convention
      // step 2 already lies past the end of this path.
      m->pathStatus = 1;
      m->pathStep = 2;
      m->arrivals = 0;
      m->waitTicks = 0;
      m->targetCol = tf->col;
      m->targetRow = tf->row;
    }
    charged = true;
  }
  const Figure* ef = member_figure(e, 0);
  // Without a charge the whole group of the target is told to shoot back. order_member still
  // refuses each member whose own ranges do not cover the distance.
  if (!charged && ef && !airborne(*ef) && tf) order_group_ranged_attack(enemy, troop, tf->col, tf->row);
  if (e.owner == 1 && event_code_opcode(e) == kWakeOpcode) wake_waiting_troops(enemy);
}

struct Tally {
  int ready = 0, shots = 0, reloading = 0;
};

void shoot_at_troop(int troop, Troop& t, int enemy, const Troop& e, int dt, Tally& tally) {
  const Figure* target = member_figure(e, 0);
  if (!target) return;
  const int count = shooter_count(t, true);
  for (int i = 0; i < count; ++i) {
    Figure* f = member_figure(t, i);
    if (!f) continue;
    const int figure = t.figureList[i];
    face_mod6(*f);
    f->facing = static_cast<uint8_t>(hex_direction(f->col, f->row, target->col, target->row));
    // The troop takes over its first figure's facing, which stand_down later hands to
    // set_formation.
    if (i == 0) t.facing = f->facing;
    if (f->reload < 2) {
      ++tally.ready;
      // A shot sets reload to at least 60, so a figure fires at most once per call however large
      // dt is; the chances left over go to play_on.
      for (int chance = 0; chance < dt; ++chance) {
        if (f->reload < 2 && f->ammo != 0 && f->animKind != kShootAnim && fire_shot(troop, i, enemy, t.rangedKind)) {
          if (t.moveFlags != 0)
            troopsHooks.playEventSound(f->col, f->row, f->cell, kFireCryKind, troop, kFireCryEvent,
                                       troop | enemy << 16);
          ++tally.shots;
          add_ammo(figure, -1);
          if (item_ranged_value(troop) > 0) troopsHooks.createEffect17(-80, f->col, f->row, kItemGlow);
          f->reload = static_cast<uint8_t>(reload_time(troop, figure));
          start_shoot_anim(figure, *f);
        } else {
          play_on(figure, *f);
        }
      }
    } else {
      ++tally.reloading;
      FigureMotion* m = figureMotions[figure];
      if (m && f->animKind == kShootAnim && m->animTicks + dt > kAnimTickSpan - 1) {
        m->animTicks = static_cast<uint8_t>((m->animTicks + dt) % kAnimTickSpan);
        next_frame(*f);
      }
    }
  }
}

// Out of reach: the shooters only finish their shooting animation.
void finish_animations(const Troop& t, int dt) {
  const int count = shooter_count(t, false);
  for (int i = 0; i < count; ++i)
    if (Figure* f = member_figure(t, i))
      for (int chance = 0; chance < dt; ++chance) play_on(t.figureList[i], *f);
}

void stand_down(int troop, Troop& t) {
  for (int i = 0; i < t.figureCount; ++i)
    if (Figure* f = member_figure(t, i)) stand(*f);
  if (t.orderHistoryCount != 0) stop_troop(troop);
  set_formation(troop, t.formation, t.facing, -1, -1, 0);
}

// A flyer shoots once per order.
bool flyer_lands(int troop, Troop& t) {
  // The order ends after the first tick that gets this far, even if no shot went off in it.
  Figure* first = member_figure(t, 0);
  if (!first || !airborne(*first)) return false;
  first->animKind = kAirStandAnim;
  set_troop_state(troop, B_NIX, troop);
  return true;
}

void order_member(int m, int target, int col, int row, bool grouped) {
  Troop* t = troop_at(m);
  const Figure* first = t ? member_figure(*t, 0) : nullptr;
  if (!first) return;
  int r1 = 0, r2 = 0;
  get_shot_ranges(m, &r1, nullptr, &r2, nullptr);
  if (target < 0) {
    int c = col, r = row, facing = 0;
    // A grouped member aims at its own slot around the ordered cell, turned by the direction from
    // its first figure to that cell, so the range test below uses the shifted cell.
    if (grouped)
      group_member_slot(col, row, m, 0, direction_from_vector(first->col, first->row, col, row), &c, &r, &facing);
    const int d = cell_distance(first->col, first->row, c, r);
    // The short range is a minimum here: a cell that is too near is refused like one too far, and
    // the troop keeps its present state.
    if (d < r1 || d > r2) return;
    push_order_history(m);
    set_troop_state(m, B_BESCHUSS, 0);
    // Row in the high half, column in the low: column 10, row 5 becomes 5 * 65536 + 10 = 327690.
    // shelling_tick unpacks it the same way, and its int16_t casts bring back a negative sign.
    t->targetCell = static_cast<int32_t>(static_cast<uint32_t>(r & 0xffff) << 16 | static_cast<uint32_t>(c & 0xffff));
    return;
  }
  const Troop* e = troop_at(target);
  if (!e || e->figureCount == 0) return;
  for (int j = 0; j < t->figureCount; ++j) {
    Figure* f = member_figure(*t, j);
    // Figures pair off with the target's in turn: five against three face partners 0, 1, 2, 0, 1.
    // They turn before the range test, so a refused order still changes their facing.
    const Figure* g = member_figure(*e, j % e->figureCount);
    if (f && g) f->facing = static_cast<uint8_t>(direction_from_vector(f->col, f->row, g->col, g->row));
  }
  const Figure* partner = member_figure(*e, (t->figureCount - 1) % e->figureCount);
  if (!partner) return;
  const int d = cell_distance(first->col, first->row, partner->col, partner->row);
  if (d < r1 || d > r2) return;
  set_troop_state(m, B_FERNKAMP, target);
  t->fightMode = 0;
}

}  // namespace

void ranged_fight_tick(int troop, int dt) {
  Troop* t = troop_at(troop);
  if (!t || t->figureCount == 0 || rain_stops(troop, *t)) return;
  const int enemy = find_nearest_enemy(troop, effective_long_range(troop), t->targetTroop);
  Troop* e = troop_at(enemy);
  Tally tally;
  // No enemy at all ends the fight, but only for a troop that has been shooting (fightMode 4). An
  // enemy out of reach leaves the mode as it is and just lets animations run out.
  if (enemy < 0) {
    if (t->fightMode == 4) stand_down(troop, *t);
  } else if (e && e->figureCount != 0 && troop_distance(troop, enemy) <= effective_long_range(troop)) {
    target_reacts(troop, *t, enemy, *e);
    t->fightMode = 4;
    shoot_at_troop(troop, *t, enemy, *e, dt, tally);
    flyer_lands(troop, *t);
  } else {
    finish_animations(*t, dt);
  }
  const bool computer = t->controller >= 2 && t->controller <= 4;
  const bool idle = tally.ready == 0 && tally.shots == 0 && tally.reloading == 0;
  // A troop with controller 2 to 4 gives up when no figure was ready, shot or was reloading, which
  // includes having no enemy in reach, or when two or more were ready and none shot. A single
  // ready figure that did not shoot keeps the state.
  if (computer && (idle || (tally.ready > 1 && tally.shots == 0))) set_troop_state(troop, B_NIX, troop);
}

void shelling_tick(int troop, int dt) {
  Troop* t = troop_at(troop);
  if (!t || t->figureCount == 0 || rain_stops(troop, *t)) return;
  t->fightMode = 0;
  const int col = static_cast<int16_t>(t->targetCell & 0xffff);
  const int row = static_cast<int16_t>(t->targetCell >> 16);
  const int count = shooter_count(*t, false);
  if (map_cell_at(col, row) && cellAreas && complexes) {
    // kComplexNone serves both as the mask for the complex number and as the value for no complex,
    // so it is ruled out before the number is used as an index.
    const int complex = cellAreas[row * mapWidth + col].complexRef & kComplexNone;
    if (complex != kComplexNone && complex < complexCount && complexes[complex].complexState == kComplexDestroyed) {
      for (int i = 0; i < count; ++i)
        if (Figure* f = member_figure(*t, i)) stand(*f);
      stop_troop(troop);
      return;
    }
  }
  const Figure* first = member_figure(*t, 0);
  // Unlike the fight against a troop, shelling does not wait for the target to come into reach:
  // the order ends at once.
  if (!first || cell_distance(first->col, first->row, col, row) > effective_long_range(troop)) {
    set_troop_state(troop, B_NIX, troop);
    return;
  }
  for (int i = 0; i < count; ++i) {
    Figure* f = member_figure(*t, i);
    if (!f) continue;
    const int figure = t->figureList[i];
    face_mod6(*f);
    for (int chance = 0; chance < dt; ++chance) {
      if (f->ammo != 0 && f->reload <= 1 && f->animKind != kShootAnim && fire_shot(troop, i, -1, t->rangedKind)) {
        add_ammo(figure, -1);
        f->reload = static_cast<uint8_t>(reload_time(troop, figure));
        start_shoot_anim(figure, *f);
      } else {
        play_on(figure, *f);
      }
    }
  }
  flyer_lands(troop, *t);
}

void order_group_ranged_attack(int troop, int target, int col, int row) {
  const Troop* t = troop_at(troop);
  if (!t) return;
  // The high half of groupLink names the troop where the walk starts, the low half the next one:
  // 0x00050007 starts at troop 5 and leads from this troop to 7. Any member can therefore pass the
  // order to the whole chain.
  const uint32_t link = static_cast<uint32_t>(static_cast<int32_t>(t->groupLink));
  if (link == 0) {
    order_member(troop, target, col, row, false);
    return;
  }
  int m = static_cast<int>(link >> 16);
  // The guard bounds the walk at kTroopSlots rounds should the links form a ring.
  for (int guard = 0; guard < kTroopSlots && troop_at(m); ++guard) {
    order_member(m, target, col, row, true);
    const int next = static_cast<int>(static_cast<uint32_t>(static_cast<int32_t>(troops[m]->groupLink)) & 0xffff);
    if (next >= kTroopSlots || !troops[next] || troops[next]->groupLink == 0) break;
    m = next;
  }
}
