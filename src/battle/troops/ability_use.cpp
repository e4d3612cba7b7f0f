/*
 * Runs a casting as a small state machine kept in the troop itself. `use_ability` reads the marks
 * on the first figure: without them `start_casting` throws the dice and starts the effect; with
 * them `resolve_casting` checks blockers and target items, takes the points and hands over to
 * `apply_ability`. The start call has to come first, since it settles the fail bit that the
 * resolving call reads. Item numbers from 6 up leave this path before the marks are looked at.
 */
#include "battle/troops/ability_use.h"

#include <algorithm>

#include "base/world_lock.h"
#include "battle/troops/ability_apply.h"
#include "battle/troops/ability_table.h"
#include "battle/troops/cast_spell.h"
#include "battle/troops/hex_cell.h"
#include "battle/troops/hooks.h"
#include "battle/troops/item_table.h"
#include "battle/troops/map_objects.h"
#include "battle/troops/move_cells.h"
#include "battle/troops/troop_alive.h"

namespace {

constexpr int kRemoteController = 5;
constexpr int kItemAbilityFirst = 6;
constexpr int kKindInstant = 17;
constexpr int kKindTwoPhase = 33;
constexpr int kTwoPhaseAbility = 2;

int roll() { return troopsHooks.random(); }

struct CastingEffect {
  int unitKind;
  int creator;  // effect kind, 0 none
  int value;
  int sound;
};

// Kind 17 has no row because its casting resolves inside the start call and waits for no effect.
constexpr CastingEffect kCastingEffects[] = {
    {33, 42, 300, 54010},  {34, 20, 750, 54000},  {35, 20, 750, 54000}, {37, 38, 15, 54020},
    {45, 23, 100, 54030},  {46, 23, 100, 54050},  {47, 23, 100, 54040}, {131, 23, 100, 54050},
    {213, 23, 100, 54080}, {211, 24, 325, 54070}, {212, 32, 0, 54060},
};

const CastingEffect* casting_effect(int unitKind) {
  for (const CastingEffect& e : kCastingEffects)
    if (e.unitKind == unitKind) return &e;
  return nullptr;
}

// These kinds lose the points even when the casting fails; the others, free casters aside, pay
// only when it succeeds.
bool pays_before_outcome(int unitKind) { return unitKind >= 211 && unitKind <= 213; }
bool refunds_with_thrift(int unitKind) {
  return unitKind == 17 || unitKind == 33 || unitKind == 34 || unitKind == 35 || unitKind == 37 || unitKind == 131;
}
bool free_caster(const Troop& t) { return (t.unitKind == 34 || t.unitKind == 35) && t.unitTypeId == kFreeCasterType; }

int failure_variant(int unitKind) {
  if (unitKind >= 45 && unitKind <= 47) return -239;
  if (unitKind >= 211) return -251;
  return -227;
}

// Stops at 0, since the uint8_t would wrap: 3 points less a cost of 20 leave 0, not 239.
void pay(Troop& t, int cost) { t.abilityPoints = static_cast<uint8_t>(std::max(t.abilityPoints - cost, 0)); }

void sound_at(const Figure& f, int troop, int sound) {
  troopsHooks.playEventSound(f.col, f.row, f.cell, kSoundKindEffect, troop, sound, 0);
}

// A troop standing with item 25 on the main place of a cell within 8 cells of (col, row).
bool casting_blocked(HexCell centre) {
  // The search covers a square of 17 by 17 cells around the centre. A cell enters the queue at
  // most once, so the queue cannot overflow.
  constexpr int kSide = 2 * kBlockingRange + 1;
  int dist[kSide][kSide];
  for (auto& row : dist) std::fill(std::begin(row), std::end(row), -1);
  HexCell queue[kSide * kSide];
  int head = 0, tail = 0;
  const auto at = [&](HexCell c) -> int& {
    return dist[c.row - centre.row + kBlockingRange][c.col - centre.col + kBlockingRange];
  };
  at(centre) = 0;
  queue[tail++] = centre;
  while (head < tail) {
    const HexCell c = queue[head++];
    // The caster's own cell at distance 0 is not examined. Elsewhere the carrier's side is not
    // asked, so a friendly carrier blocks too.
    if (at(c) > 0) {
      const MapCell* m = map_cell_at(c.col, c.row);
      const Figure* f = m ? figure_at(m->figureSlots[0]) : nullptr;
      if (f && find_item_slot(f->troop, kBlockingItem) >= 0) return true;
    }
    if (at(c) == kBlockingRange) continue;
    for (int d = 0; d < 6; ++d) {
      const HexCell n = hex_neighbour(c, d);
      // Keeps the index into `dist` inside the square, so it has to come before `at(n)`.
      if (std::abs(n.row - centre.row) > kBlockingRange || std::abs(n.col - centre.col) > kBlockingRange) continue;
      if (at(n) >= 0) continue;
      at(n) = at(c) + 1;
      queue[tail++] = n;
    }
  }
  return false;
}

// Items on the target turn the spell back on the caster or make it fizzle; false when it fizzles.
bool survives_target_items(int troop, Troop& t, const Figure& first) {
  const int target = t.spellTarget;
  bool turned = false;
  // The first matching item decides alone. A living target with item 26 gets one coin flip, and
  // when that misses, the spell goes on without a look at item 27, item 28 or the class.
  if (troop_alive(target) && find_item_slot(target, kMirrorItem) >= 0) {
    turned = roll() % 2 == 0;
  } else if (const int slot = find_item_slot(target, kReflectItem); slot >= 0) {
    troops[target]->itemCooldown[slot] = kItemUsedUp;
    turned = true;
  } else if (find_item_slot(target, kAntiMagicItem) >= 0 ||
             (troop_at(target) && troops[target]->troopClass == kClassMagicResistant && roll() % 3 < 2)) {
    return false;
  }
  if (turned) {
    // A turned spell is aimed by overwriting the target fields, so `apply_ability` later receives
    // the caster as its target.
    t.spellTarget = static_cast<int16_t>(troop);
    t.attackCol = first.col;
    t.attackRow = first.row;
  }
  return true;
}

int start_casting(int ability, int troop, bool remote, Troop& t, Figure& first) {
  // A peer's casting was paid for on its owner's copy, whose count of points decides.
  if (!remote && t.abilityPoints < 1) {
    t.abilityPoints = 0;
    return 0;
  }
  if (!remote) {
    // A free caster's chance comes from the ability stored in `attackFlags`, not from the
    // argument: 0x30 gives ability 2.
    const int thrown = free_caster(t) ? (t.attackFlags >> 4) - 1 : ability;
    t.castFails &= static_cast<uint16_t>(~1u);
    if (ability_fails(troop, thrown)) t.castFails |= 1;
    // Sent after the throw, so that the outcome is settled before the peers hear of the casting.
    if (troopsHooks.multiplayerOn() && t.controller < kRemoteController) send_cast_spell(troop);
  }
  first.figureMarks |= kCastingStarted;
  // The mark set above takes this nested call straight to `resolve_casting`. It takes `worldLock`
  // a second time on the same thread, so the lock must allow that.
  if (t.unitKind == kKindInstant) return use_ability(ability, remote ? ~troop : troop);
  if (const CastingEffect* e = casting_effect(t.unitKind)) {
    create_effect(e->creator, {troop, first.col, first.row, e->value});
    sound_at(first, troop, e->sound);
  }
  return 1;
}

int resolve_casting(int ability, int troop, bool remote, Troop& t, Figure& first) {
  if (casting_blocked({first.col, first.row}) || !survives_target_items(troop, t, first)) {
    // A blocked casting costs no points, and clearing the marks lets the next call start afresh.
    first.figureMarks &= static_cast<uint8_t>(~(kCastingStarted | kCastingSecondPhase));
    return 0;
  }
  const int recovery = t.castTime;
  // The pause falls between half and all of `castTime`: 60 gives 30 plus 0..30. The + 1 also keeps
  // the divisor at 1 when `castTime` is 0.
  first.actionTimer = static_cast<uint8_t>(recovery / 2 + roll() % (recovery - recovery / 2 + 1));
  first.figureMarks &= static_cast<uint8_t>(~(kCastingStarted | kCastingSecondPhase));

  const int level = std::clamp(troopsHooks.heroMagicLevel(troop), 1, kMagicLevels);
  const int cost = ability_cost(t.unitKind, ability, level);
  if (pays_before_outcome(t.unitKind)) pay(t, cost);
  if (t.castFails & 1) {
    const int x = (first.col + 7) * kCellPixelWidth + 21 - ((first.row & 1) ? 21 : 0);
    const int y = (first.row + 7) * kRowPixelHeight;
    troopsHooks.spawnAnimationEffect(troop, x, y, failure_variant(t.unitKind), 12, 180, kFailSound);
    return 1;
  }
  if (free_caster(t)) {
    first.actionTimer = kFreeCasterRecovery;
  } else if (!pays_before_outcome(t.unitKind)) {
    // Kind 33 with ability 2 pays 5 and gets 2 back with the thrift item. The refund follows the
    // payment, so a troop holding 3 points falls to 0 and ends with 2.
    pay(t, cost);
    if (refunds_with_thrift(t.unitKind) && find_item_slot(troop, kThriftItem) >= 0)
      t.abilityPoints = static_cast<uint8_t>(std::min(t.abilityPoints + cost / 2, 255));
  }
  if (troopsHooks.tutorialGoals())
    troopsHooks.refereeEvent(kAbilityRefereeEvent, troop, (ability + 1) | ability_referee_code(t.unitKind));
  apply_ability({troop, ability, level, t.spellTarget, t.attackCol, t.attackRow, remote});
  return 1;
}

}  // namespace

int use_ability(int ability, int troopArg) {
  WorldLockGuard lock(worldLock);
  const bool remote = troopArg < 0;
  const int troop = remote ? ~troopArg : troopArg;
  if (!troop_alive(troop)) return 0;
  if (ability >= kItemAbilityFirst) return use_item_ability(ability, troop);
  Troop& t = *troops[troop];
  Figure* first = member_figure(t, 0);
  if (ability < 0 || !first || !has_abilities(t.unitKind)) return 0;
  if (!(first->figureMarks & (kCastingStarted | kCastingSecondPhase)))
    return start_casting(ability, troop, remote, t, *first);
  if (t.unitKind == kKindTwoPhase && ability == kTwoPhaseAbility && !(first->figureMarks & kCastingSecondPhase)) {
    first->figureMarks |= kCastingSecondPhase;
    sound_at(*first, troop, kSecondPhaseSound);
  }
  return resolve_casting(ability, troop, remote, t, *first);
}
