/*
 * Works out a single blow: its damage, the pause after it, the swing shown and the turn toward the
 * enemy. Damage is reckoned in eighths of a hit point through the draws, bonuses and item factor,
 * and rounded once at the end. Reckoning a blow also changes state, because it uses up killing
 * blows and the struck troop's vulnerability, so melee_damage must be called once per blow and not
 * as a preview.
 */
#include "battle/troops/melee_blow.h"

#include <algorithm>

#include "battle/troops/hooks.h"
#include "battle/troops/item_table.h"
#include "battle/troops/move_cells.h"
#include "battle/troops/troop_alive.h"
#include "battle/troops/troop_effects.h"
#include "battle/troops/troop_stamina.h"
#include "battle/troops/troop_values.h"

// An entry lies at most one step from the facing. The opposite direction has a fixed side: facing
// 0 toward 3 gives 1, facing 3 toward 0 gives 2.
const uint8_t meleeTurnTable[6][6] = {
    {0, 1, 1, 1, 5, 5}, {0, 1, 2, 2, 2, 0}, {1, 1, 2, 3, 3, 3},
    {2, 2, 2, 3, 4, 4}, {5, 3, 3, 3, 4, 5}, {0, 0, 0, 4, 4, 5},
};

namespace {

constexpr int kVulnerableStep = 5;
constexpr int kStrengthBonus = 16;
constexpr int kMaxTroopForBlow = 809;

int roll() { return troopsHooks.random(); }

// 8 x a draw uniform in value/2 .. value (integer halves).
int draw_eighths(int value) {
  // For 7 the half is 3 and the span 5, giving 3 to 7 points or 24 to 56 eighths. A negative value
  // can make the span 0 or less, which must not reach the modulo.
  const int span = value - value / 2 + 1;
  return 8 * (value / 2 + (span > 0 ? roll() % span : 0));
}

bool troop_for_blow(int troop) { return troop >= 0 && troop <= kMaxTroopForBlow && troops[troop]; }

// The struck troop's effect 116 gives up to 5 points of what it has left.
int take_vulnerability(int troop) {
  const int entry = find_troop_effect(troop, kEffectVulnerable);
  if (entry < 0) return 0;
  SpellEffect& e = troopEffects[entry];
  const int left = e.effectValue;
  // An entry of 12 gives 5, 5 and 2 over three blows, and the last one removes it. An entry of
  // exactly 5 stays behind at 0 until the next blow.
  if (left < kVulnerableStep) {
    remove_troop_effect(troop, kEffectVulnerable);
    return std::max(left, 0);
  }
  e.effectValue = static_cast<int16_t>(left - kVulnerableStep);
  return kVulnerableStep;
}

bool has_anim(const Figure& f, int kind) { return f.anims[kind].value() >= 10000; }

}  // namespace

int melee_turn(int facing, int direction) { return meleeTurnTable[((facing % 6) + 6) % 6][((direction % 6) + 6) % 6]; }

int melee_damage(int a, int b) {
  if (a < 1 || a > kMaxMeleeFigure || b < 1 || b > kMaxMeleeFigure) return 0;
  const Figure* fa = figure_at(a);
  const Figure* fb = figure_at(b);
  if (!fa || !fb || !troop_for_blow(fa->troop) || !troop_for_blow(fb->troop)) return 0;
  const int ta = fa->troop, tb = fb->troop;
  Troop& attacker = *troops[ta];

  // A killing blow is spent only on a troop that is not a block; against a block the blow is plain.
  if (attacker.troopFlags & kFlagKillingBlows) {
    if (attacker.killingBlows < 1) {
      attacker.troopFlags &= static_cast<uint8_t>(~kFlagKillingBlows);
    } else if (troops[tb]->moveFlags == 0) {
      if (--attacker.killingBlows < 1) attacker.troopFlags &= static_cast<uint8_t>(~kFlagKillingBlows);
      return kKillingBlowDamage;
    }
  }

  int damage = static_cast<int16_t>(draw_eighths(effective_melee(ta) + melee_bonus(ta)));
  const int armour = effective_armour(tb);
  if (armour > 0) damage -= draw_eighths(armour);
  damage = std::max(damage, 1);
  // A miss clears only the drawn damage; vulnerability and strength are still added below, and the
  // vulnerability is used up all the same.
  if ((fb->figureFlags & kFlagHovering) && roll() % 4 != 0) damage = 0;
  damage += take_vulnerability(tb);
  if (find_troop_effect(ta, kEffectStrength) >= 0) damage += kStrengthBonus;
  // Multiplying before rounding keeps the fractions: 12 eighths times 3 is 36, the set bit lifts
  // it to 44, and the shift gives 5 for 4.5 points.
  damage *= item_damage_factor(ta);
  if (damage & 4) damage += 8;
  return damage >> 3;
}

int strike_cooldown(int troop, int figure) {
  if (!troop_alive(troop)) return kDeadTroopPause;
  const Troop& t = *troops[troop];
  const FigureMotion* m = figure >= 1 && figure < kFigureSlots ? figureMotions[figure] : nullptr;
  const int full = t.staminaValue ? t.staminaValue : 1;
  const int rest = std::min(full, (m ? m->stamina.get() : 0) / kFullStaminaFactor);
  int initiative = std::clamp(t.initiative + ((t.troopFlags & 0x40) ? 1 : 0), 1, 5);
  // Added after the clamp, so an item can carry the initiative past 5; the final max then keeps
  // the pause from going below 0.
  initiative += item_initiative(troop);
  if (find_troop_effect(troop, kEffectShaken) >= 0) --initiative;
  const int pause = (55 + roll() % 11 - 25 * rest / full - 4 * initiative) / 3;
  return std::max(pause, 0);
}

int stamina_percent(int troop, int figure) {
  if (!troop_alive(troop)) return 0;
  const Troop& t = *troops[troop];
  const FigureMotion* m = figure >= 1 && figure < kFigureSlots ? figureMotions[figure] : nullptr;
  const int full = t.staminaValue ? t.staminaValue : 1;
  // With a staminaValue of 8, full stamina is 40, so a stamina of 30 gives 30 * 20 / 8 = 75.
  return std::min(100, (m ? m->stamina.get() : 0) * 20 / full);
}

void start_strike_animation(int troop, int figure) {
  const Troop* t = troop_at(troop);
  Figure* f = figure_at(figure);
  if (!t || !f) return;
  if (f->facing > 5) f->facing %= 6;
  if (figure_airborne(*f)) return;
  if (t->strikeCount != 0 && has_anim(*f, kAnimSecondStrike)) {
    // An animation already running is left alone, so a further blow does not throw it back to
    // another random frame.
    if (f->animKind != kAnimSecondStrike) {
      f->animKind = kAnimSecondStrike;
      f->animFrame = static_cast<uint8_t>(roll() % 6);
    }
  } else if (f->animKind != kAnimStrike && has_anim(*f, kAnimStrike)) {
    f->animKind = kAnimStrike;
    f->animFrame = static_cast<uint8_t>(roll() % 6);
  }
  if (t->moveFlags == 0) return;
  for (int i = 0; i < troop_figure_count(*t); ++i) {
    Figure* g = member_figure(*t, i);
    if (g && (g->animKind == kAnimStand || g->animKind == kAnimWalk) && has_anim(*g, kAnimStrike)) {
      g->animKind = kAnimStrike;
      g->animFrame = 0;
    }
  }
}
