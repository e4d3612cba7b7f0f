// The attacking and fleeing modes of the troop AI: arc attack (1), spread attack (2), flight (4),
// attack or hunt (8), waiting (9) and the default attack.
#include <algorithm>
#include <cmath>
#include <numbers>

#include "battle/control/attack_orders.h"
#include "battle/control/gh2_schiri.h"
#include "battle/control/random_draw.h"
#include "battle/control/siege.h"
#include "battle/control/troop_ai.h"
#include "battle/control/troop_ai_steps.h"
#include "battle/troops/hex_geometry.h"
#include "battle/troops/map_tables.h"
#include "battle/troops/target_scan.h"
#include "battle/troops/troop_alive.h"
#include "battle/troops/troop_kinds.h"
#include "battle/troops/troop_values.h"

namespace {

enum ArcKind { kArcMelee, kArcEngine, kArcMage, kArcHero, kArcOther, kArcKinds };

ArcKind arc_kind(int troop) {
  if (is_melee_regiment(troop)) return kArcMelee;
  if (is_engine_troop(troop)) return kArcEngine;
  if (is_mage_troop(troop)) return kArcMage;
  if (is_hero_troop(troop)) return kArcHero;
  return kArcOther;
}

// Odd rows sit half a cell further left. `arc_point` adds the same half back when it turns pixels
// into cells, so the two must change together.
int pixel_x(int col, int row) { return col * kCellPixelWidth - (row & 1 ? kCellPixelWidth / 2 : 0); }
int pixel_y(int row) { return row * kRowPixelHeight; }

// The module's living troops by kind, and the rank of one troop among those of its kind.
struct ArcCounts {
  int count[kArcKinds] = {};
  int rank = 0;
  int total = 0;
};

// `seen` is set before the rank test, so the troop does not count itself: the second of three
// living melee regiments gets rank 1 and count 3. Dead troops are left out of both, so the later
// ones move up and the arc closes over the gap.
ArcCounts count_arc_kinds(const CAiModule& module, int troop, ArcKind own) {
  ArcCounts c;
  bool seen = false;
  for (const AiTroopEntry& e : module.troops) {
    if (!troop_alive(e.troop)) continue;
    if (e.troop == troop) seen = true;
    const ArcKind k = arc_kind(e.troop);
    if (k == own && !seen) ++c.rank;
    ++c.count[k];
    ++c.total;
  }
  return c;
}

// The place of one troop on the arc: a point, and the distance at which it counts as arrived.
struct ArcPlace {
  int col, row;
  int near;
  bool inclusive;  // arrived within `near` cells (engines); else strictly closer
};

struct ArcFrame {
  int enemyX, enemyY;
  int spread;  // J, the pixel distance between the two centres
  int angle;   // O, from the enemy centre to the own centre
};

ArcFrame arc_frame(const CAiModule& m) {
  ArcFrame f;
  f.enemyX = pixel_x(m.goalCol, m.goalRow);
  f.enemyY = pixel_y(m.goalRow);
  const int ownX = pixel_x(m.ownCol, m.ownRow), ownY = pixel_y(m.ownRow);
  f.spread = static_cast<int>(std::hypot(ownX - f.enemyX, ownY - f.enemyY));
  f.angle = angle_between(f.enemyX, f.enemyY, ownX, ownY);
  return f;
}

// The angle is brought into 0..359 first, as % keeps the sign: -30 becomes 330. The sine is
// subtracted because y grows with the row, so 90 degrees lies toward row 0. The clamp keeps a
// point beyond the edge on the map.
void arc_point(const ArcFrame& f, int angle, int radius, int* col, int* row) {
  angle = ((angle % 360) + 360) % 360;
  const double rad = angle * std::numbers::pi / 180.0;
  const int x = f.enemyX + static_cast<int>(std::cos(rad) * radius);
  const int y = f.enemyY - static_cast<int>(std::sin(rad) * radius);
  int r = y / kRowPixelHeight;
  int c = (x + (r & 1 ? kCellPixelWidth / 2 : 0)) / kCellPixelWidth;
  *row = std::clamp(r, 0, std::max(mapHeight - 1, 0));
  *col = std::clamp(c, 0, std::max(mapWidth - 1, 0));
}

// Angle of a troop of rank d among n on the arc: d * share / n + O + random 0..10 - offset.
int arc_angle(const ArcFrame& f, int rank, int share, int n, int offset) {
  // Four melee regiments (share 100, offset 55) stand 25 degrees apart: rank 0 lands 55 to 45
  // below O, rank 3 lands 20 to 30 above it.
  return rank * share / std::max(n, 1) + f.angle + random_upto(10) - offset;
}

ArcPlace arc_place(int troop, ArcKind kind, const ArcCounts& c, const ArcFrame& f, int reach) {
  const Troop& t = *troops[troop];
  const int n = std::max(c.count[kind], 1);
  // Two thirds of the distance between the centres is the base radius. A spread of 900 gives 600:
  // melee stands at 600, mages at 750..850, heroes at 500..700, the others at 750..900.
  const int j = f.spread * 2 / 3;
  int radius = 0, angle = 0;
  ArcPlace p{0, 0, 10, false};
  switch (kind) {
    case kArcMelee:
      radius = j;
      angle = arc_angle(f, c.rank, 100, n, 55);
      p.near = 6;
      break;
    case kArcEngine:
      // A shooting engine stands within its own reach when that is shorter than the spread: reach
      // 12 makes 456 pixels, so at a spread of 900 the radius is 342 to 456. Otherwise it stays
      // 350 pixels outside the melee line.
      if (t.rangedKind != 0 && reach > 9 && reach * 38 < f.spread)
        radius = (random_upto(3) + reach - 3) * 38;
      else
        radius = j + 350;
      angle = arc_angle(f, c.rank, 90, n, 50);
      p.near = 6;
      p.inclusive = true;
      break;
    case kArcMage:
      radius = j + random_upto(100) + 150;
      angle = arc_angle(f, c.rank, 110, n, 60);
      p.near = 12;
      break;
    case kArcHero:
      radius = j + random_upto(200) - 100;
      angle = arc_angle(f, c.rank, 100, n, 55);
      p.near = 11;
      break;
    default: {
      // The others divide the arc by the number of melee regiments where there are some, and the
      // half step of 50 / n2 shifts them into the gaps: with four regiments the step is 25 and the
      // shift 12.
      const int others = c.count[kArcMelee] ? c.count[kArcMelee] : c.count[kArcOther] ? c.count[kArcOther] : c.total;
      const int n2 = std::max(others, 1);
      radius = j + random_upto(150) + 150;
      angle = arc_angle(f, c.rank, 100, n2, 55) + 50 / n2;
      p.near = 10;
    }
  }
  arc_point(f, angle, radius, &p.col, &p.row);
  return p;
}

bool arrived(const AiDecision& d, const ArcPlace& p) {
  const int dc = std::abs(d.col - p.col), dr = std::abs(d.row - p.row);
  // Columns and rows are compared separately, so the area is a square. At 6 cells off an engine
  // has arrived, a melee regiment has not.
  return p.inclusive ? dc <= p.near && dr <= p.near : dc < p.near && dr < p.near;
}

int facing_to_enemy_centre(const AiDecision& d, const ArcFrame& f) {
  return direction_from_vector(pixel_x(d.col, d.row), pixel_y(d.row), f.enemyX, f.enemyY);
}

// Without an enemy at its place the troop waits; the third time it hunts instead (mode 8).
void count_idle_arrival(AiDecision& d) {
  // The old count is tested: calls at 0 and 1 only count, the call at 2 switches the stance for
  // the next decision.
  if (ai_action_count(d.t)++ > 1) d.t.aiStance = kAiModeHunt;
}

// Mode 8's attack: the nearest enemy within the radius by kind.
bool attack_within_radius(AiDecision& d) {
  const int enemy = find_nearest_enemy(d.troop, radius_by_kind(d.troop), -1);
  if (enemy < 0 || !troop_alive(enemy)) return false;
  d.t.targetTroop = enemy;
  order_attack(d.troop, enemy, attack_type_for(d.t, highest_ammo(d.t)));
  return true;
}

// Walks onto a hunted troop's leader; a refused move offers the siege routine.
void close_in_on(AiDecision& d, int enemy, int facing) {
  int col = 0, row = 0;
  if (!leader_cell(enemy, &col, &row)) return;
  // Written before the move, so that `targeted_by_module` counts the enemy as taken even when the
  // move is refused.
  d.t.targetTroop = enemy;
  if (!order_move_to(d.troop, col, row, facing, B_ATTACK)) try_siege_actions(d.troop, enemy);
}

}  // namespace

AfterMode decide_arc_attack(AiDecision& d) {
  const ArcKind kind = arc_kind(d.troop);
  const int reach = reach_by_kind(d.troop, kDefaultMageReach, kDefaultMeleeReach);
  const ArcCounts counts = count_arc_kinds(d.module, d.troop, kind);
  ArcFrame frame = arc_frame(d.module);
  const ArcPlace place = arc_place(d.troop, kind, counts, frame, reach);
  // The attack stands last in the condition because it gives the order itself. A single-figure
  // engine with a range above 34 thus attacks from where it is before it walks to its place.
  if (kind == kArcEngine && d.t.rangedKind != 0 && effective_long_range(d.troop) > 34 && troop_figure_count(d.t) == 1 &&
      attack_nearest(d.troop, reach, kAttackMove))
    return AfterMode::Cast;
  if (!arrived(d, place)) {
    order_move_to(d.troop, place.col, place.row, facing_to_enemy_centre(d, frame), B_BEWEGEN);
    return AfterMode::Cast;
  }
  if (attack_nearest(d.troop, reach, kAttackMove)) return AfterMode::Cast;
  if (kind != kArcMelee) {
    if (ai_action_count(d.t) > 1)
      count_idle_arrival(d);
    else {
      ++ai_action_count(d.t);
      d.module.UpdateFronts();
    }
    return AfterMode::Cast;
  }
  // Melee regiments without an enemy close the arc to their own reach.
  d.module.UpdateFronts();
  // The fronts have just been updated, so the frame is taken anew, while rank and count stay. The
  // radius is now the reach at 30 pixels a cell: reach 8 gives 240.
  frame = arc_frame(d.module);
  int col = 0, row = 0;
  arc_point(frame, arc_angle(frame, counts.rank, 100, std::max(counts.count[kArcMelee], 1), 55), reach * 30, &col,
            &row);
  if (!order_move_to(d.troop, col, row, facing_to_enemy_centre(d, frame), B_BEWEGEN))
    try_siege_actions(d.troop, packed_cell_target(d.module.goalCol, d.module.goalRow));
  count_idle_arrival(d);
  return AfterMode::Cast;
}

AfterMode decide_spread_attack(AiDecision& d) {
  int engaged = 0;
  int targets[kMaxListedTargets];
  int distinct = 0;
  for (const AiTroopEntry& e : d.module.troops) {
    if (!troop_alive(e.troop)) continue;
    Troop& other = *troops[e.troop];
    if (other.aiStance != 0 && other.aiStance != kAiModeSpread) continue;
    ++engaged;
    const int enemy = find_nearest_enemy(e.troop, radius_by_kind(e.troop), -1);
    if (enemy < 0) continue;
    // Refreshes the targets of the living troops with stance 0 or 2 before this one chooses, since
    // `find_untargeted_enemy` reads them. A troop that finds nobody keeps its old target.
    other.targetTroop = enemy;
    if (distinct < kMaxListedTargets && std::find(targets, targets + distinct, enemy) == targets + distinct)
      targets[distinct++] = enemy;
  }
  // Eight such troops with three targets end here without an order (6 < 8); with four targets the
  // decision goes on. From 16 distinct targets on, the share no longer matters.
  if (distinct <= 15 && distinct * 2 < engaged) return AfterMode::End;
  if (attack_within_radius(d)) return AfterMode::Cast;
  const int enemy = find_untargeted_enemy(d.module, d.troop, false);
  if (enemy < 0) return AfterMode::Cast;
  close_in_on(d, enemy, (troops[enemy]->facing + 3) % 6);
  if (d.t.rangedKind != 0) d.t.fightMode = kOrderStateShooting;
  return AfterMode::Cast;
}

AfterMode decide_flight(AiDecision& d) {
  const int lastCol = std::max(mapWidth - 1, 0), lastRow = std::max(mapHeight - 1, 0);
  int col = 0, row = 0;
  if (random_upto(10) < 10) {
    row = random_upto(lastRow);
  } else if (random_upto(7) < 7) {
    col = lastCol;
    row = random_upto(lastRow);
  } else if (random_upto(4) < 4) {
    col = random_upto(lastCol);
  } else {
    col = random_upto(lastCol);
    row = lastRow;
  }
  order_move_to(d.troop, col, row, (d.t.facing + 3) % 6, B_FLUCHT_2);
  return AfterMode::Cast;
}

AfterMode decide_hunt(AiDecision& d) {
  if (attack_within_radius(d)) return AfterMode::Cast;
  // Unlike the spread attack, this falls back on a random listed enemy when all are taken, so
  // several troops may hunt the same one.
  const int enemy = find_untargeted_enemy(d.module, d.troop, true);
  if (enemy < 0) return AfterMode::Cast;
  close_in_on(d, enemy, (d.t.facing + 3) % 6);
  if (d.t.rangedKind != 0 || d.t.troopClass == kMageClass) d.t.fightMode = kOrderStateShooting;
  return AfterMode::Cast;
}

AfterMode decide_wait(AiDecision& d) {
  for (const AiTroopEntry& e : d.module.troops) {
    if (troop_alive(e.troop) && troops[e.troop]->state == B_KAMPF) {
      // Only the stance changes; the decision ends without an order and the hunt starts with the
      // next one.
      d.t.aiStance = kAiModeHunt;
      return AfterMode::End;
    }
  }
  return AfterMode::Cast;
}

AfterMode decide_default(AiDecision& d) {
  attack_nearest(d.troop, reach_by_kind(d.troop, kDefaultMageReach, kDefaultMeleeReach), kAttackMove);
  return AfterMode::Cast;
}
