/*
 * Moves a cloud along a line and hurts figures near its head until its steps or its hit budget run
 * out. `launch_swarm` fills the slot's line state, which `tick_swarm` advances. A pass first lists
 * the victims around the head, then hits them if the step clock has run far enough, and walks
 * last.
 */
#include "battle/control/area_spell_common.h"
#include "battle/control/area_spell_kinds.h"
#include "battle/control/effect_types.h"
#include "platform/sys/byte_order.h"

using namespace area_spell;

namespace {

constexpr int kKindSwarm = 49;
constexpr int kSwarmReach = 7;
constexpr int kSwarmBudget = 500;
constexpr int kSwarmSteps = 1000;
constexpr int kHitEvery = 10;  // hits when the step clock exceeds this

}  // namespace

int launch_swarm(int caster, int col, int row, int n) {
  int sx = 0, sy = 0;
  if (!caster_centre(caster, &sx, &sy)) return -1;
  const int tx = raised_anchor_x(col, row) + 21, ty = raised_anchor_y(row) + 21;
  const int slot = claim_line_slot(caster, n, sx, sy, tx, ty);
  if (slot < 0) return -1;
  EffectSlot& s = effectSlots[slot];
  s.arcB = kSwarmBudget;
  s.length = 0;
  // n = 100 asks for 200 / 21 + 1 = 10 particles; the added one keeps the request above zero for n
  // = 0.
  Particle* list = n >= 0 ? take_particles(2 * n / 21 + 1) : nullptr;
  if (!list) {
    release_effect_slot(slot);
    return -1;
  }
  auto* bytes = reinterpret_cast<uint8_t*>(list);
  for (int i = 0; i < n; ++i) store_le<uint16_t>(bytes + 2 * i, 0xffff);
  set_slot_particles(s, list);
  set_effect_slot_kind(slot, kKindSwarm);
  return slot;
}

void tick_swarm(int ticks, int, int slot) {
  EffectSlot& s = effectSlots[slot];
  const HexCell centre = swarmCell(s.x, s.y);
  const int counted = gatherVictims(slot, centre, kSwarmReach, nullptr, true);
  // Tested once per pass, so a pass of many ticks still deals at most one round.
  if (s.arcA > kHitEvery) {
    s.arcA = 0;
    for (int i = 0; i < counted; ++i) {
      hurt(s.owner, victim(s, i), 1);
      s.arcB = i16(s.arcB - 1);
    }
  }
  for (int i = 0; i < ticks; ++i) {
    // Both limits are tested before a step is taken, and the return keeps an ended slot from
    // walking on.
    if (s.arcB < 1 || s.step >= kSwarmSteps) return end_particle_effect(slot);
    s.step = i16(s.step + 1);
    s.arcA = i16(s.arcA + 1);
    walkLine(s);
  }
}
