/*
 * Raises or lowers stamina for a whole troop or a single figure, clamped to 16 bits. With a
 * nonzero now, each figure's own stamp decides whether a nonzero amount is due, and applying it
 * renews the stamp, so repeated calls within one second count once. With now 0 the stamps are
 * neither read nor written.
 */
#include "battle/troops/troop_stamina.h"

#include <cstdint>

#include "battle/troops/troop_tables.h"

namespace {

FigureMotion* motion_of(int figure) {
  return figure >= 1 && figure < kLastAccessibleFigure ? figureMotions[figure] : nullptr;
}

// Seconds from a 16-bit stamp to now, in 16-bit arithmetic so that the stamp may wrap; 0 when the
// stamp is not before now.
int elapsed_since(const FigureMotion& m, int now) {
  // A stamp of 65530 and a now of 5 give 11; a gap of 32768 seconds turns negative and counts as
  // 0.
  const int d = static_cast<int16_t>(static_cast<uint16_t>(now - m.staminaTime.get()));
  return d > 0 ? d : 0;
}

int16_t clamp16(int v) { return static_cast<int16_t>(v < -32768 ? -32768 : v > 32767 ? 32767 : v); }

void recover(FigureMotion& m, int amount, int elapsed, int full) {
  int s = m.stamina + (amount >= kOnceAmount ? amount : amount * elapsed);
  // With full at 100, stamina 95 plus 2 a second for 4 seconds makes 103, cut to 100; a one-off
  // amount may go past full.
  if (amount < kOnceAmount && s > full) s = full;
  m.stamina = clamp16(s);
}

void tire(FigureMotion& m, int amount) {
  int s = m.stamina + amount;
  // With -3, stamina 20 drops to 17, which is above 3, and so on to 14; stamina 5 stops at 2.
  if (s > -amount) s += amount;
  m.stamina = clamp16(s);
}

}  // namespace

void adjust_troop_stamina(int troop, int amount, int now) {
  if (troop < 0 || troop >= kTroopSlots || !troops[troop]) return;
  const Troop& t = *troops[troop];
  const int count = troop_figure_count(t);
  if (now == 0) {
    FigureMotion* members[kMaxTroopFigures];
    int n = 0;
    for (int i = 0; i < count; ++i)
      if (FigureMotion* m = motion_of(troop_member(t, i))) members[n++] = m;
    if (n == 0) return;
    int sum = amount;
    for (int i = 0; i < n; ++i) sum += members[i]->stamina;
    for (int i = 0; i < n; ++i) members[i]->stamina = clamp16(sum / n);
    return;
  }
  // Each member on its own: most ticks find every stamp already at this second.
  const int full = kFullStaminaFactor * t.staminaValue;
  for (int i = 0; i < count; ++i) {
    FigureMotion* m = motion_of(troop_member(t, i));
    if (!m) continue;
    if (amount != 0) {
      const int elapsed = elapsed_since(*m, now);
      if (elapsed == 0) continue;
      if (amount > 0)
        recover(*m, amount, elapsed, full);
      else
        tire(*m, amount);
    }
    m->staminaTime = static_cast<uint16_t>(now);
  }
}

void adjust_figure_stamina(int figure, int troop, int amount, int now) {
  FigureMotion* m = motion_of(figure);
  if (!m || troop < 0 || troop >= kTroopSlots || !troops[troop]) return;
  if (now == 0) {
    m->stamina = clamp16(m->stamina + amount);
    return;
  }
  if (amount != 0) {
    const int elapsed = elapsed_since(*m, now);
    if (elapsed == 0) return;
    // Negative amounts take this path too, so unlike in tire they scale with time: -2 over 3
    // seconds takes 6.
    recover(*m, amount, elapsed, kFullStaminaFactor * troops[troop]->staminaValue);
    if (m->stamina < 0) m->stamina = int16_t{0};
  }
  m->staminaTime = static_cast<uint16_t>(now);
}
