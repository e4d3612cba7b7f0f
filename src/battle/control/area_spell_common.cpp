/*
 * Prepares effect slots for the area spells and deals their damage. A launcher claims a slot for a
 * line or a list, and later passes read the listed figures with `victim` and hand them to `hurt`.
 * A slot stays claimed when `take_level_list` fails, so the launcher has to release it.
 */
#include "battle/control/area_spell_common.h"
#include "battle/control/narrow_fields.h"

#include <cstring>

#include "battle/troops/figure_damage.h"
#include "battle/troops/troop_tables.h"
#include "platform/sys/byte_order.h"

namespace area_spell {

bool caster_centre(int caster, int* x, int* y) {
  const Troop* t = troop_at(caster);
  const Figure* f = t ? figure_at(t->figureList[0]) : nullptr;
  if (!f) return false;
  *x = raised_anchor_x(f->col, f->row) + 21;
  *y = raised_anchor_y(f->row) + 21;
  return true;
}

int claim_line_slot(int caster, int n, int x0, int y0, int x1, int y1) {
  const int slot = claim_effect_slot(0);
  if (slot < 0) return -1;
  EffectSlot& s = effectSlots[slot];
  s.owner = i16(caster);
  s.launchHeight = i16(n);
  // The distances are kept without sign, the direction apart: (100, 50) to (40, 80) gives distX
  // 60, distY 30, signX -1, signY 1.
  s.distX = i16(x1 > x0 ? x1 - x0 : x0 - x1);
  s.distY = i16(y1 > y0 ? y1 - y0 : y0 - y1);
  s.signY = i16(y0 <= y1 ? 1 : -1);
  s.signX = i16(x0 <= x1 ? 1 : -1);
  s.accumulator = 0;
  s.x = i16(x0);
  s.y = i16(y0);
  s.step = 0;
  s.arcA = 0;
  return slot;
}

bool take_level_list(EffectSlot& s, int n, int fill) {
  if (!levelHeap || n < 0) return false;
  const size_t entries = n > 0 ? static_cast<size_t>(n) : 1;
  auto* list = static_cast<uint8_t*>(plat::heap_alloc(levelHeap, 2 * entries, true));
  if (!list) return false;
  for (size_t i = 0; i < entries; ++i) store_le<uint16_t>(list + 2 * i, static_cast<uint16_t>(fill));
  set_slot_particles(s, list);
  return true;
}

uint16_t victim(const EffectSlot& s, int i) {
  // `picture` holds the list's address in 32 bits. The index is not checked, so `i` must stay
  // within the list.
  const auto* list = plat::from_addr32<uint8_t>(static_cast<uint32_t>(static_cast<int32_t>(s.picture)));
  return list ? load_le<uint16_t>(list + 2 * i) : 0;
}

void hurt(int actor, int figure, int damage) {
  // An index whose figure no longer exists is skipped.
  if (!figure_at(figure)) return;
  if (damage_figure(actor, figure, damage) < 1) kill_figure(actor, figure, -1);
}

}  // namespace area_spell
