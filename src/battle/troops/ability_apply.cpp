/*
 * Carries out a troop's ability once it has been cast. apply_ability finds the caster and checks
 * the ability number; ability 0 is a magic attack for most unit kinds, and everything else goes to
 * a table keyed by unit kind and ability. The entries there create an effect at the target cell or
 * on the target troop, attach a timed effect to the target, or call a hook that summons troops.
 * Strengths grow with the cast's level or with the caster's magic. Entries that need a target
 * troop do nothing when it is no longer alive.
 */
#include "battle/troops/ability_apply.h"

#include <algorithm>

#include "battle/troops/burn_marks.h"
#include "battle/troops/figure_damage.h"
#include "battle/troops/hooks.h"
#include "battle/troops/morale.h"
#include "battle/troops/move_cells.h"
#include "battle/troops/structure_damage.h"
#include "battle/troops/troop_alive.h"
#include "battle/troops/troop_effects.h"
#include "battle/troops/troop_state.h"

namespace {

constexpr int kAttackRecovery = 2;
constexpr int kFireRainSound = 54042;
constexpr int kLongSpell = 300;   // seconds
constexpr int kShortSpell = 100;  // seconds
constexpr int kHealByLevel[] = {25, 35, 50};
constexpr int kShieldByLevel[] = {1000, 1500, 2000};
constexpr int kStrengthByLevel[] = {3, 5, 8};
constexpr int kRallyByLevel[] = {2, 3, 5};
constexpr int kBarrierByLevel[] = {1500, 1850, 2250};

int roll() { return troopsHooks.random(); }
// The level counts from 1, so it must be 1..3 to stay within the tables.
int by_level(const int (&values)[3], int level) { return values[level - 1]; }

// The effect number is split into its upper part and its low four bits: 131 is passed as 8 and 3.
// A cast on a dead target is dropped silently.
void add_effect(const AbilityCast& c, int id, int seconds, int value) {
  if (troop_alive(c.target)) add_troop_effect(c.troop, c.target, id >> 4, id & 15, seconds, value);
}

// Has to be asked before troops[c.target] is dereferenced, as the functions below do.
bool has_target(const AbilityCast& c) { return troop_alive(c.target); }

// Effect at the spell target cell with one strength argument.
void at_cell(const AbilityCast& c, int kind, int value) { create_effect(kind, {c.troop, c.col, c.row, value}); }
// Effect on the spell target troop.
void on_target(const AbilityCast& c, int kind, int a, int b) {
  if (has_target(c)) create_effect(kind, {c.troop, c.target, a, b});
}

// A swarm of 1..12 small effects, more at higher levels.
void swarm(const AbilityCast& c) {
  // First value and spread per level: 1..5 effects at level 1, 5..9 at level 2 and 9..12 at level
  // 3.
  static constexpr int kFirst[] = {1, 5, 9}, kSpread[] = {5, 5, 4};
  const int variant = roll() % 6 + 1;
  const int flag = roll() % 2;
  const int count = kFirst[c.level - 1] + roll() % kSpread[c.level - 1];
  create_effect(14, {c.troop, variant, flag, c.col, c.row, count});
}

// The caster turns its magic on the target troop.
void magic_attack(const AbilityCast& c, Troop& t) {
  // Only the first figure gets the recovery time and the sound; a troop without one still changes
  // its state.
  if (Figure* first = member_figure(t, 0)) {
    first->actionTimer = kAttackRecovery;
    troopsHooks.playEventSound(first->col, first->row, first->cell, 7, c.troop, 54011, 0);
  }
  // These three kinds change state through set_troop_state, the others by writing the field. A
  // remote cast passes the complement of the troop number, which is negative even for troop 0 (~0
  // is -1), so the two cases stay distinct.
  if (t.unitKind == 17 || t.unitKind == 33 || t.unitKind == 131)
    set_troop_state(c.remote ? ~c.troop : c.troop, B_MAGIE, c.target);
  else
    t.state = B_MAGIE;
  t.targetTroop = c.target;
}

// Drops 5, 10 or 15 impacts around the target cell. Each one shows its animation, but only about
// half of them burn the ground and do damage.
void fire_rain(const AbilityCast& c) {
  const int l = c.level;
  for (int i = 0; i < 5 * l; ++i) {
    int col = c.col, row = c.row;
    // Two independent shifts, the first with a chance of 1 in 2, the second of 2 in 3. Each moves
    // at most one cell per axis, so an impact lands no more than two cells from the target.
    for (int chance : {2, 3}) {
      const bool shift = chance == 2 ? roll() % 2 == 0 : roll() % 3 < 2;
      if (!shift) continue;
      col += roll() % 3 - 1;
      row += roll() % 3 - 1;
    }
    // The inner max keeps the upper bound from falling below 0 on an empty map, where std::clamp
    // would be undefined.
    col = std::clamp(col, 0, std::max(mapWidth - 1, 0));
    row = std::clamp(row, 0, std::max(mapHeight - 1, 0));
    troopsHooks.spawnAnimationEffect(c.troop, col * 42 + 336, row * 34 + 238, -239, 12, 180, kFireRainSound);
    if (roll() % 2 != 0) continue;
    make_burn_mark(c.troop, col, row, roll() % 4 + 1, 1, 0);
    // Figures take 15..30 at level 1 and 15..60 at level 3.
    hit_cell_figures(c.troop, 0, col, row, 15 + roll() % (15 * l + 1));
    // The clamp yields cell 0,0 even for an empty map, so the index is checked before use. Objects
    // take 25..75 at level 1, 40..125 at level 2 and 55..175 at level 3.
    if (cell_on_map(col, row))
      damage_cell_objects(c.troop, row * mapWidth + col, 25 + 15 * (l - 1) + roll() % (35 * (l - 1) + 51));
  }
}

// The caster's copy heals and tells the others (a heal applied on each copy on its own would land
// before or after a peer's blow, and the copies would end apart).
void heal_casters(int troop, Troop& t, int amount) {
  // Each figure is healed separately and capped at the troop's full hit points: 90 + 35 with a
  // maximum of 100 gives 100. Empty member slots are skipped.
  for (int i = 0; i < troop_figure_count(t); ++i)
    if (const Figure* f = member_figure(t, i))
      heal_figure(troop, troop_member(t, i), std::min<int>(f->hp + amount, t.hitPoints));
}

// The target runs faster while effect 131 lasts; a refresh does not add again.
void haste(const AbilityCast& c) {
  if (!has_target(c)) return;
  Troop& u = *troops[c.target];
  // Must be looked up before add_effect, which would make the effect present and the bonus would
  // never be given.
  const bool fresh = find_troop_effect(c.target, kEffectSpeed) < 0;
  add_effect(c, kEffectSpeed, kShortSpell, 1000);
  if (fresh) {
    u.speed = static_cast<uint8_t>(u.speed + 5);
    u.speed2 = static_cast<uint8_t>(u.speed2 + 8);
  }
}

// Spirit fire at the cell of a random figure of the target.
void spirit_fire(const AbilityCast& c, int magic) {
  if (!has_target(c)) return;
  const Troop& u = *troops[c.target];
  // With fewer than two figures no number is drawn, which also avoids a remainder by zero.
  const int member = u.figureCount < 2 ? 0 : roll() % u.figureCount;
  if (const Figure* f = member_figure(u, member)) create_effect(25, {c.troop, f->col, f->row, magic * 50 + 100});
}

void rally_or_scare(const AbilityCast& c) {
  if (!has_target(c)) return;
  const int strength = by_level(kRallyByLevel, c.level);
  // A target already in this state gets the rally call at once; any other receives effect 147 for
  // 60 seconds with the same strength.
  if (troops[c.target]->state == B_FLUCHT_2)
    rally_or_leave_map(c.target, true, strength);
  else
    add_effect(c, 147, 60, strength);
}

// With a magic of 2 this gives 1 + 0..5, so 1..6.
int summon_count(int magic) { return 1 + roll() % (magic * 2 + 2); }
int cell_of(const AbilityCast& c) { return c.row * mapWidth + c.col; }

// The key is unique because the ability is at most 4 and each unit kind has eight numbers: kind 33
// with ability 2 is 266. Combinations without a case do nothing.
void apply_kind(const AbilityCast& c, Troop& t) {
  const int l = c.level, magic = t.magic;
  switch (t.unitKind * 8 + c.ability) {
    case 17 * 8 + 1: return swarm(c);
    case 33 * 8 + 1:
      // One effect per level, so level 3 creates three on the same target.
      for (int i = 0; i < l; ++i) on_target(c, 29, 60, 10);
      return;
    case 33 * 8 + 2: return add_effect(c, 19, kLongSpell, by_level(kShieldByLevel, l));
    case 33 * 8 + 3: return at_cell(c, 33, by_level(kStrengthByLevel, l));
    case 33 * 8 + 4: return add_effect(c, kEffectFlying, 10 * l, 1000);
    case 34 * 8 + 0:
    case 35 * 8 + 0:
      // Needs a chosen target but not a living one, as the effect goes to the cell. The strength
      // is 5, 9 or 13.
      if (c.target != -1) at_cell(c, 15, 4 * l + 1);
      return;
    case 34 * 8 + 1:
    case 35 * 8 + 1: return at_cell(c, 22, 5);
    case 34 * 8 + 2:
    case 35 * 8 + 2: return swarm(c);
    case 34 * 8 + 3:
    case 35 * 8 + 3: return at_cell(c, 34, 1);
    case 34 * 8 + 4:
    case 35 * 8 + 4: return add_effect(c, 37, kLongSpell, by_level(kShieldByLevel, l));
    case 37 * 8 + 1: return on_target(c, 43, 0, 0);
    case 37 * 8 + 2: return at_cell(c, 50, magic * 2 + 4);
    case 37 * 8 + 3: return on_target(c, 30, 0, 50 * l);
    case 37 * 8 + 4: return at_cell(c, 49, 10);
    case 45 * 8 + 1: return at_cell(c, kEffectCreator51b, magic * 5 + 5);
    case 45 * 8 + 2: return at_cell(c, 40, 1);
    case 45 * 8 + 3: return add_effect(c, 84, kLongSpell, by_level(kBarrierByLevel, l));
    case 45 * 8 + 4: return at_cell(c, 39, 1);
    case 46 * 8 + 1: return at_cell(c, 26, 1);
    case 46 * 8 + 2: return spirit_fire(c, magic);
    case 46 * 8 + 3: return add_effect(c, 68, kLongSpell, magic + 3);
    case 46 * 8 + 4: return at_cell(c, 46, 0);
    case 47 * 8 + 0: return on_target(c, 28, -1, 15);
    case 47 * 8 + 1: return fire_rain(c);
    case 47 * 8 + 2: return at_cell(c, 57, magic + 3);
    case 47 * 8 + 3: return at_cell(c, 34, 1);
    case 47 * 8 + 4: return add_effect(c, kEffectFireProtection, kShortSpell, 1000);
    case 131 * 8 + 1: return at_cell(c, 50, 0);
    case 211 * 8 + 1: return at_cell(c, 22, 5);
    case 211 * 8 + 2: return swarm(c);
    case 211 * 8 + 3: return on_target(c, 55, 0, 0);
    case 211 * 8 + 4:
      add_effect(c, 117, kShortSpell, 1000);
      if (has_target(c)) create_effect(13, {c.target});
      // The healing goes to the caster's own troop, while the two effects before it go to the
      // target. It happens even if the target is dead.
      return heal_casters(c.troop, t, by_level(kHealByLevel, l));
    case 212 * 8 + 1: create_effect(31, {c.troop, c.col, c.row, 250, 300, l}); return;
    case 212 * 8 + 2: return haste(c);
    case 212 * 8 + 3: return at_cell(c, 33, by_level(kStrengthByLevel, l));
    case 212 * 8 + 4: return on_target(c, 54, 0, 0);
    case 213 * 8 + 1: return troopsHooks.summonSpiritTroop(c.troop, cell_of(c), summon_count(magic));
    case 213 * 8 + 2: return rally_or_scare(c);
    case 213 * 8 + 3: return add_effect(c, 148, kLongSpell, by_level(kShieldByLevel, l));
    // The same hook as ability 1, with the count negated to mark the other kind of call.
    case 213 * 8 + 4: return troopsHooks.summonSpiritTroop(c.troop, cell_of(c), -summon_count(magic));
    default: return;
  }
}

// The three exceptions have their own case for ability 0 in apply_kind; the two lists must agree.
bool attacks_with_ability_0(int unitKind) { return unitKind != 34 && unitKind != 35 && unitKind != 47; }

}  // namespace

int create_effect(int kind, std::initializer_list<int> args) {
  // The array behind the list lives only until the caller's statement ends, so the pointer is
  // valid just for the duration of the hook.
  return troopsHooks.createEffect(kind, args.begin(), static_cast<int>(args.size()));
}

void apply_ability(const AbilityCast& c) {
  Troop* t = troop_at(c.troop);
  // The range check also protects the key in apply_kind: ability 8 of kind 33 would be taken for
  // ability 0 of kind 34.
  if (!t || c.ability < 0 || c.ability > 4) return;
  if (c.ability == 0 && attacks_with_ability_0(t->unitKind)) return magic_attack(c, *t);
  apply_kind(c, *t);
}
