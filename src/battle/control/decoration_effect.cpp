/*
 * Places looping level decorations in effect slots and advances their animation phase.
 */
#include "battle/control/decoration_effect.h"

#include "battle/control/effect_geometry.h"
#include "battle/control/effect_types.h"

namespace {

constexpr int kPhases = 100;

}  // namespace

int start_decoration_loop(int, int col, int row, int graphicId) {
  const int slot = claim_effect_slot(0);
  if (slot < 0) return -1;
  EffectSlot& s = effectSlots[slot];
  // A random first phase keeps decorations placed together from moving in step.
  s.step = static_cast<int16_t>(effect_rand() % (kPhases + 1));
  s.arcA = static_cast<int16_t>(graphicId);
  s.x = static_cast<int16_t>(42 * (col + 7) + 42 - (((row + 6) & 1) ? 21 : 0));
  s.y = static_cast<int16_t>(34 * (row + 6) + 42);
  set_effect_slot_kind(slot, kEffectDecoration);
  return slot;
}

void tick_decoration_loop(int ticks, int, int slot) {
  EffectSlot& s = effectSlots[slot];
  int phase = s.step + ticks;
  // Phase 95 plus 10 ticks gives 5, while exactly 100 stays; one subtraction is enough for up to
  // 100 ticks.
  if (phase > kPhases) phase -= kPhases;
  s.step = static_cast<int16_t>(phase);
}
