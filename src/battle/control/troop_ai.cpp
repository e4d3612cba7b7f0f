/*
 * Decides what one computer-led troop does next and gives the order at once. decide_troop_action
 * sorts out troops that cannot fight, members of battle groups and troops with a flying animation,
 * then lets the AI mode choose. Each helper's answer says whether the decision goes on, so a later
 * step may replace an order an earlier one gave. Modes that answer Cast end with an attempt to
 * help a friendly troop by a spell.
 */
#include "battle/control/troop_ai.h"

#include "battle/control/ai_module.h"
#include "battle/control/attack_orders.h"
#include "battle/control/gh2_schiri.h"
#include "battle/control/hooks.h"
#include "battle/control/player_table.h"
#include "battle/control/random_draw.h"
#include "battle/control/siege.h"
#include "battle/control/troop_ai_steps.h"
#include "battle/troops/battle_group.h"
#include "battle/troops/hex_geometry.h"
#include "battle/troops/map_tables.h"
#include "battle/troops/ranged_handlers.h"
#include "battle/troops/target_scan.h"
#include "battle/troops/troop_alive.h"
#include "battle/troops/troop_geometry.h"
#include "battle/troops/troop_kinds.h"
#include "battle/troops/troop_state.h"
#include "battle/troops/troop_values.h"

namespace {

constexpr int kFlyAnimSlot = 9;
constexpr int kWalkAnimSlot = 1;
constexpr int kProvokingFlyer = 154;
constexpr int kLandingFlyer = 217;
constexpr int kFlyerReach = 20;
constexpr int kFlyerNear = 10;
constexpr int kHunterShotReach = 20;
constexpr int kShyReach = 8;
constexpr int kCoverRings = 15;
constexpr int kSupportReach = 12;
constexpr int kSupportCasts = 2;

int random_facing() { return random_upto(5); }

// Flying monsters: in the air they fly toward the goal, or near an enemy land on it; on the ground
// they attack or take off. True when the decision goes on to the mode.
bool decide_flyer(AiDecision& d) {
  const int enemy = find_nearest_enemy(d.troop, kFlyerReach, -1);
  if (d.leader.figureFlags & kRaisedFlags) {
    // Too far means no enemy found or one at distance 10 or more. The troop heads for the module's
    // goal either way, but only a found enemy lets the mode decide as well.
    if (enemy < 0 || troop_distance(d.troop, enemy) >= kFlyerNear) {
      order_move_to(d.troop, d.module.goalCol, d.module.goalRow, random_facing(), B_BEWEGEN);
      return enemy >= 0;
    }
    bool land = true;
    if (d.t.unitKind == kProvokingFlyer) {
      controlHooks.provokeTroopsInRange(d.troop);
      // The provoking flyer stays up and provokes again on later decisions until its reload is
      // above 2 and the draw exceeds 48; the other flyers land at once.
      land = d.leader.reload > 2 && random_upto(50) > 48;
    }
    if (land) set_troop_state(d.troop, B_LANDE, d.troop);
    return false;
  }
  int col = 0, row = 0;
  if (enemy >= 0 && leader_cell(enemy, &col, &row))
    order_move_to(d.troop, col, row, random_facing(), B_ATTACK);
  else
    set_troop_state(d.troop, B_START, d.troop);
  return true;
}

bool is_flyer(const AiDecision& d) {
  return d.t.unitKind == kProvokingFlyer || d.t.unitKind == kLandingFlyer || d.t.troopClass == kFlyingMonsterClass;
}

// Hunters of block troops: the most valuable hostile block troop nobody hunts yet. False when
// there is none and the decision goes on.
bool hunt_block_troop(AiDecision& d) {
  int best = -1;
  int listed = 0;
  // The search stops after kMaxListedTargets hostile block troops in slot order, so a more
  // valuable one in a later slot can go unseen. Troops already hunted count toward that limit too.
  for (int e = 0; e < kRegimentSlots && listed < kMaxListedTargets; ++e) {
    if (!troop_alive(e) || !playerTable.IsHostile(d.troop, e)) continue;
    const Troop& o = *troops[e];
    if (!moves_as_block(o) || (o.mapFlags & kTroopWithdrawn)) continue;
    ++listed;
    if (targeted_by_module(d.module, e)) continue;
    // The strict comparison keeps the lower slot when two values are equal.
    if (best < 0 || o.value > troops[best]->value) best = e;
  }
  if (best < 0) return false;
  int col = 0, row = 0;
  leader_cell(best, &col, &row);
  if (d.t.rangedKind != 0 && troop_distance(d.troop, best) < kHunterShotReach) {
    // While the weapon is still reloading no order is given, yet the answer is true, so the troop
    // keeps waiting for its shot and the mode does not send it away.
    if (d.leader.reload <= 1) order_group_ranged_attack(d.troop, best, col, row);
    return true;
  }
  d.t.targetTroop = best;
  // A troop with a ranged weapon only moves closer, to shoot once the distance is below 20; one
  // without goes straight into the attack.
  order_move_to(d.troop, col, row, random_facing(), d.t.rangedKind != 0 ? B_BEWEGEN : B_ATTACK);
  return true;
}

// A cell `steps` cells from (col, row) in direction dir, stopping before the map's outer ring.
void walk_inside(int* col, int* row, int dir, int steps) {
  for (int i = 0; i < steps; ++i) {
    // The neighbour offsets depend on whether the row is odd, so they are looked up again after
    // each step.
    const HexStep& s = hexNeighbours[*row & 1][dir];
    const int c = *col + s.dx, r = *row + s.dy;
    // On a map 100 cells wide columns 1 to 98 are allowed. A step beyond leaves the last good cell
    // in place, so a walk may be shorter than asked, or not move at all.
    if (c < 1 || r < 1 || c >= mapWidth - 1 || r >= mapHeight - 1) return;
    *col = c, *row = r;
  }
}

bool on_structure(int col, int row) {
  if (col < 0 || row < 0 || col >= mapWidth || row >= mapHeight || !cellAreas) return false;
  const int s = cellAreas[row * mapWidth + col].complexRef & kComplexIndexMask;
  // Both 0 and kComplexNone stand for a cell without a structure.
  return s != 0 && s != kComplexNone;
}

// Troops that cannot fight hide in a structure, wander, or walk away from a near enemy.
void decide_non_fighter(AiDecision& d) {
  const int enemy = find_nearest_enemy(d.troop, kShyReach, -1);
  int col = d.col, row = d.row;
  if (enemy < 0) {
    if (on_structure(col, row) && find_cover_cell(&col, &row, kCoverRings)) {
      order_move_to(d.troop, col, row, random_facing(), B_BEWEGEN);
      return;
    }
    const int dir = random_upto(5);
    walk_inside(&col, &row, dir, random_upto(20) + 5);
    order_move_to(d.troop, col, row, random_facing(), B_BEWEGEN);
    return;
  }
  int ec = 0, er = 0;
  leader_cell(enemy, &ec, &er);
  // Adding 3 of 6 directions gives the opposite one: an enemy in direction 4 makes the troop walk
  // in direction 1.
  const int away = (hex_direction(d.col, d.row, ec, er) + 3) % 6;
  walk_inside(&col, &row, away, random_upto(20) + 5);
  order_move_to(d.troop, col, row, random_facing(), B_LAUFEN);
}

// A caster helps a friendly troop in melee: a hurt one first, else any that fights.
void support_casting(AiDecision& d) {
  if (d.t.abilityPoints == 0 || casting_byte(d.leader) > 1 || d.t.magic == 0) return;
  if (ai_cast_count(d.t) >= kSupportCasts) return;
  int action = controlHooks.chooseUnitAction(d.troop, -1, 1, 2);
  // The friend is looked for only when an action was found. If either is missing, the second
  // choice draws a new action, so an action picked for a wounded troop is not used on one in
  // melee.
  int friendTroop = action >= 0 ? find_friendly_near(d.troop, d.col, d.row, kSupportReach, kFriendWounded) : -1;
  if (friendTroop < 0) {
    action = controlHooks.chooseUnitAction(d.troop, -1, 2, 2);
    friendTroop = action >= 0 ? find_friendly_near(d.troop, d.col, d.row, kSupportReach, kFriendInMelee) : -1;
    if (friendTroop < 0) return;
  }
  int col = 0, row = 0;
  leader_cell(friendTroop, &col, &row);
  // useAbility is given only the action and the caster, so target, cell and ability slot are
  // stored in the troop first.
  d.t.spellTarget = static_cast<int16_t>(friendTroop);
  d.t.attackCol = static_cast<int16_t>(col);
  d.t.attackRow = static_cast<int16_t>(row);
  set_ability_slot(d.t, action);
  controlHooks.useAbility(action, d.troop);
  // Counts toward the limit of two tested above; a call that returns early uses up none.
  set_ai_cast_count(d.t, ai_cast_count(d.t) + 1);
}

AfterMode decide_by_mode(AiDecision& d, int mode) {
  switch (mode) {
    case kAiModeArc: return decide_arc_attack(d);
    case kAiModeSpread: return decide_spread_attack(d);
    // These modes give no order of their own and go straight on to support casting.
    case 3:
    case 7:
    case 10:
    case 11:
    case 12:
    case 13:
    case 14: return AfterMode::Cast;
    case kAiModeFlee: return decide_flight(d);
    case kAiModeHold: return decide_hold_structures(d);
    case kAiModeSiege: return decide_siege(d);
    case kAiModeHunt: return decide_hunt(d);
    case kAiModeWait: return decide_wait(d);
    case kAiModeGuard:
    case kAiModeDefend:
    case kAiModeAmbush: ai_react_to_enemy(d.troop); return AfterMode::Cast;
    default: return decide_default(d);
  }
}

// The leader's troop index is the upper half of the link: 0x00050002 gives 5. The unsigned cast
// keeps the shift from dragging a sign bit along.
int group_leader(const Troop& t) { return (static_cast<uint32_t>(t.groupLink) >> 16) & 0xffff; }

}  // namespace

int decide_troop_action(CAiModule* module, int troop) {
  // A missing module or a dead troop answers 0; the other exits return the troop's state after any
  // order given here.
  if (!module || !troop_alive(troop)) return 0;
  Troop& t = *troops[troop];
  const Figure* leader = leader_of(t);
  if (!leader) return t.state;
  AiDecision d{*module, troop, t, *leader, leader->col, leader->row};
  const int mode = effective_ai_mode(*module, t);
  if (!can_fight(t)) {
    decide_non_fighter(d);
    return t.state;
  }
  // A member leaves decisions to its group's leader. In hunt mode it breaks up the whole group
  // instead and carries on for itself.
  if (t.groupLink != 0 && group_leader(t) != troop) {
    if (mode != kAiModeHunt) return t.state;
    dissolve_battle_group(group_leader(t));
  }
  if (animation_loaded(*leader, kFlyAnimSlot)) {
    if (is_flyer(d)) {
      // Tested before the mode, so that a flyer that is landing, or has no enemy in reach, keeps
      // the order just given.
      if (!decide_flyer(d)) return t.state;
    } else if (!animation_loaded(*leader, kWalkAnimSlot) && hunt_block_troop(d)) {
      return t.state;
    }
  }
  if (decide_by_mode(d, mode) == AfterMode::Cast) support_casting(d);
  return t.state;
}
