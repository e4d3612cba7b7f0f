/*
 * Turns an attack order into a troop state, a target and, where needed, a spell or fresh figure
 * motion. `order_attack` looks up both troops and their leaders, then picks one of three ways by
 * type: fight by ability, attack move or charge. The first two try shooting, then casting, then
 * closing in, and stop at the first that applies. Spells go through `cast_at_troop`, and melee
 * through `start_melee`, which resets the motion. The hero magic functions stand apart and work
 * out a caster's strength from its level and items.
 */
#include "battle/control/attack_orders.h"

#include <algorithm>
#include <array>

#include "battle/control/ai_troop_fields.h"
#include "battle/control/hooks.h"
#include "battle/troops/item_table.h"
#include "battle/troops/ranged_handlers.h"
#include "battle/troops/troop_alive.h"
#include "battle/troops/troop_geometry.h"
#include "battle/troops/troop_kinds.h"

namespace {

constexpr int kIgnoredModifier = 3;

bool may_close_in(int troop, const Troop& t) { return !is_engine_troop(troop) && t.troopClass != kMageClass; }

// State and target are set first, then the motion of the figures is reset, which drops the route
// they were following.
void start_melee(int troop, Troop& t, int target) {
  t.state = B_ATTACK;
  t.targetTroop = target;
  start_attack_motion(troop);
}

void start_shooting(Troop& t, int target) {
  t.state = B_FERNKAMP;
  t.targetTroop = target;
  t.fightMode = 0;
}

bool may_cast(const Troop& t) { return t.magic != 0 && t.abilityPoints != 0; }

// Type 1: shoot, cast or close in, whichever the troop can first.
int attack_by_kind(int a, Troop& t, const Figure& leader, int b) {
  if (t.rangedKind != 0 && leader.ammo != 0) {
    start_shooting(t, b);
    return 1;
  }
  if (may_cast(t) && casting_byte(leader) == 0) {
    const int action = controlHooks.chooseUnitAction(a, b, 0, kAttackByKind);
    // A negative action means no spell was chosen, and the troop goes on to close in.
    if (action >= 0) return cast_at_troop(a, b, action);
  }
  if (may_close_in(a, t)) start_melee(a, t, b);
  return 1;
}

// Types 2, 0 and 5 on: an attack move; a block troop walks onto the target's leader.
int attack_move(int a, Troop& t, const Figure& leader, int b, const Figure& target, int type) {
  // Either condition is enough: with 9 shots the troop shoots at any distance, with 5 it shoots
  // when the distance is 15 or more.
  if (t.rangedKind != 0 && (leader.ammo > kShotsForRangedMove || troop_distance(a, b) > kRangedMoveDistance)) {
    start_shooting(t, b);
    return 1;
  }
  if (may_cast(t) && !figure_busy(leader) && casting_byte(leader) == 0) {
    const int action = controlHooks.chooseUnitAction(a, b, 0, type);
    if (action >= 0) return cast_at_troop(a, b, action);
  }
  if (!may_close_in(a, t)) return 1;
  if (moves_as_block(t)) {
    const int col = target.col, row = target.row;
    // The block is to face against the target troop's own direction: facing 1 gives 4, facing 5
    // gives 2. A result below 1 means the move was refused, and a troop with a ranged weapon then
    // gets a ranged group order on the same cell.
    const int refused = controlHooks.setMoveTarget(a, col, row, (t.facing + 3) % 6, B_ATTACK) < 1;
    if (refused && t.rangedKind != 0) order_group_ranged_attack(a, b, col, row);
  } else {
    start_melee(a, t, b);
  }
  return 1;
}

}  // namespace

int order_attack(int a, int b, int type) {
  Troop* t = troop_record(a);
  const Troop* other = troop_record(b);
  const Figure* leader = t ? leader_of(*t) : nullptr;
  const Figure* target = other ? leader_of(*other) : nullptr;
  if (!leader || !target) return 0;
  if (type == kAttackByKind) return attack_by_kind(a, *t, *leader, b);
  if (type == kAttackCharge || type == kAttackChargeQuiet) {
    if (is_engine_troop(a)) return 1;
    start_melee(a, *t, b);
    // Set after `start_melee`, and for the plain charge alone; the quiet charge leaves `fightMode`
    // as it was.
    if (type == kAttackCharge && (t->rangedKind != 0 || t->troopClass == kMageClass))
      t->fightMode = kOrderStateShooting;
    return 1;
  }
  return attack_move(a, *t, *leader, b, *target, type);
}

int cast_at_troop(int a, int b, int ability) {
  Troop* t = troop_record(a);
  const Troop* other = troop_record(b);
  const Figure* target = other ? leader_of(*other) : nullptr;
  if (!t || !target) return 0;
  // `useAbility` receives just the ability and the caster, so the target and its cell are stored
  // on the troop beforehand.
  t->spellTarget = static_cast<int16_t>(b);
  t->attackCol = target->col;
  t->attackRow = target->row;
  set_ability_slot(*t, ability);
  return controlHooks.useAbility(ability, a);
}

void start_attack_motion(int troop) {
  const Troop* t = troop_record(troop);
  if (!t) return;
  for (int i = 0; i < troop_figure_count(*t); ++i) {
    const int f = troop_member(*t, i);
    FigureMotion* m = f >= 1 && f < kFigureSlots ? figureMotions[f] : nullptr;
    if (!m) continue;
    // The target and slot cells are saved because the fill below clears everything in front of
    // `pathDirs`. They are put back afterwards, so the figure keeps its place and goal.
    const int16_t targetCol = m->targetCol, targetRow = m->targetRow;
    const int16_t slotCol = m->slotCol, slotRow = m->slotRow;
    std::fill(reinterpret_cast<uint8_t*>(m), reinterpret_cast<uint8_t*>(m) + offsetof(FigureMotion, pathDirs), 0);
    m->targetCol = targetCol, m->targetRow = targetRow;
    m->slotCol = slotCol, m->slotRow = slotRow;
    m->isLeader = i == 0 ? 1 : 0;
    m->pathStatus = 0;
    m->pathStep = 1;
    m->pathDirs[0] = 0;
    m->speed = 128;
  }
}

int hero_magic_sum(int magic, std::span<const int> modifiers) {
  int sum = magic;
  // Level 2 with modifiers 1, -1 and 3 gives 2 + 1 - 1 = 2, as the 3 is passed over; level 1 with
  // -2 gives -1, raised to 1.
  for (int m : modifiers)
    if (m != 0 && m < kIgnoredModifier) sum += m;
  return std::clamp(sum, 1, kMaxHeroMagicLevel);
}

int get_hero_magic_level(int troop) {
  if (!troop_alive(troop)) return 0;
  const Troop& t = *troops[troop];
  if (t.fullStrength != 1 || (t.troopClass != kMageClass && t.unitKind != kMageUnitKind) || t.magic == 0) return 0;
  std::array<int, kTroopItemSlots> modifiers{};
  for (int slot = 0; slot < kTroopItemSlots; ++slot) {
    // The top bit is masked off and the remaining code counts from 1, so code 5 reads
    // `itemTypes[4]`. Empty slots and codes beyond the table leave their modifier at 0.
    const int code = t.items[slot] & 0x7f;
    if (code != 0 && code - 1 < kItemTypes) modifiers[static_cast<size_t>(slot)] = itemTypes[code - 1].magic;
  }
  return hero_magic_sum(t.magic, modifiers);
}
