#include "battle/troops/effect_slot.h"

#include <atomic>
#include <cstring>

EffectSlot effectSlots[kEffectSlots];

namespace {

// The kind's low byte decides ownership: kinds stay below 256, so the high bytes of a used slot
// are 0 and a slot is free exactly when its low byte is.
std::atomic_ref<uint8_t> kind_byte(int slot) { return std::atomic_ref<uint8_t>(effectSlots[slot].kind.bytes[0]); }

bool in_table(int slot) { return slot >= 0 && slot < kEffectSlots; }

}  // namespace

int claim_effect_slot(int first) {
  for (int i = first < 0 ? 0 : first; i < kEffectSlots; ++i) {
    uint8_t expected = 0;
    if (!kind_byte(i).compare_exchange_strong(expected, kEffectBuilding, std::memory_order_acq_rel)) continue;
    EffectSlot& s = effectSlots[i];
    if (s.kind.bytes[1] | s.kind.bytes[2] | s.kind.bytes[3]) {
      // A stray kind above 255 (a damaged save game): not free after all.
      kind_byte(i).store(0, std::memory_order_release);
      continue;
    }
    std::memset(reinterpret_cast<uint8_t*>(&s) + sizeof s.kind, 0, sizeof s - sizeof s.kind);
    return i;
  }
  return -1;
}

int effect_slot_kind(int slot) {
  if (!in_table(slot)) return 0;
  const EffectSlot& s = effectSlots[slot];
  const int low = kind_byte(slot).load(std::memory_order_acquire);
  return low | s.kind.bytes[1] << 8 | s.kind.bytes[2] << 16 | s.kind.bytes[3] << 24;
}

void set_effect_slot_kind(int slot, int kind) {
  if (!in_table(slot) || kind < 0 || kind > 255) return;
  kind_byte(slot).store(static_cast<uint8_t>(kind), std::memory_order_release);
}

void release_effect_slot(int slot) {
  if (!in_table(slot)) return;
  uint8_t expected = kEffectBuilding;
  kind_byte(slot).compare_exchange_strong(expected, 0, std::memory_order_acq_rel);
}

void reset_effect_slots() { std::memset(effectSlots, 0, sizeof effectSlots); }

bool effect_keeps_particles(int kind) {
  switch (kind) {
    case 7:
    case 13:
    case 14:
    case 16:
    case 17:
    case 20:
    case 23:
    case 24:
    case 25:
    case 27:
    case 29:
    case 31:
    case 37:
    case 38:
    case 42:
    case 44:
    case 51: return true;
    default: return false;
  }
}
